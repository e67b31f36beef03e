// Where the keyboard goes inside a window: the first control a dialog gives the focus to, and Tab
// and Shift+Tab. A display backend reports these through the entry points below; the focus moves
// with SetFocus, so the backend follows it.
#pragma once

#include "platform/types.h"

// A dialog's first visible, enabled edit field, combo box or list box; else its first tab stop.
HWND first_input_control(HWND dialog);
// Tab in `top`: the next (or previous) tab stop of a dialog, the next control that takes typing
// in a plain window, in creation order and round.
void user_tab(HWND top, bool backwards);
// The focus follows the user's click into a control of a top-level window.
void user_focused(HWND control);
