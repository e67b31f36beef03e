// Places in the questions about trust ("Unknown host key", "Untrusted certificate"), one template
// in dialog units: a window's size in pixels over these gives the scale.
#pragma once

constexpr int TRUST_DIALOG_WIDTH_DU = 320;
constexpr int TRUST_DIALOG_HEIGHT_DU = 83;
constexpr int TRUST_TEXT_BOTTOM_DU = 55;
constexpr int TRUST_BUTTONS_Y_DU = 62 + 7;  // the middle of the buttons' row
// The middle of each button.
constexpr int TRUST_ONCE_X_DU = 77 + 30;
constexpr int TRUST_ALWAYS_X_DU = 143 + 30;
constexpr int TRUST_NO_X_DU = 209 + 30;
