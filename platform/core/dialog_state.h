// What the dialog manager keeps for a dialog window.
#pragma once

#include <string>

#include "platform/core/messages.h"

struct DialogState {
    std::string templateName;
    DLGPROC proc = nullptr;
    bool modal = false;
    bool ended = false;
    int result = 0;
    int cancelAttempts = 0;  // used by the headless user to stop a dialog that will not close
};

// The window procedure of every dialog: the dialog procedure first, then the default handling.
LRESULT dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
const char* const DIALOG_CLASS_NAME = "#32770";
