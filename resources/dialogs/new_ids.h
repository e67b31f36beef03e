// The controls of "NEW": the edit field of the receive variant, the combo box of the send variant.
#pragma once

constexpr int IDC_NEW_URL_COMBO = 101;
constexpr int IDC_NEW_URL_EDIT = 102;
constexpr int IDC_NEW_HELP = 998;
