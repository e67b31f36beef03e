// The settings dialog "setting": the profile's settings, the proxy servers and their login scripts.
#pragma once

#include "platform/types.h"

constexpr unsigned SETTING_DIALOG_HELP_CONTEXT = 10;

// The profile key of the command that Edit Script starts, "%s" standing for the script file.
constexpr const char* EDITOR_KEY = "Editor";
constexpr const char* DEFAULT_EDITOR = "xdg-open %s";

BOOL FIREWALLDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Config command: the dialog, modal and owned by the main window. Always 0.
int ShowSettingsDialog();
