/*
 * Runs a modal box that shows the processor mode, the free memory and the free system resources.
 * ShowAboutDialog returns once ABOUTDLGFUNC, which fills the fields at WM_INITDIALOG, has ended
 * the box on OK or on its close command.
 */
#include "ui/about_dialog.h"

#include <string>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "resources/dialogs/about_ids.h"
#include "windows/main_windows.h"

namespace {

// Several flags can be set together and the first match wins: WF_PMODE with WF_ENHANCED gives "386
// Enhanced mode". With none of the three the field is left blank.
const char* mode_text(DWORD flags) {
    if (flags & WF_ENHANCED) {
        return "386 Enhanced mode";
    }
    if (flags & WF_STANDARD) {
        return "Standard mode";
    }
    if (flags & WF_PMODE) {
        return "Protected mode";
    }
    return "";
}

// Taken once: the box is not refreshed while it stays open.
void fill_system_facts(HWND dialog) {
    SetWindowText(GetDlgItem(dialog, IDC_ABOUT_MODE), mode_text(GetWinFlags()));
    const std::string memory = std::to_string(GetFreeSpace(0)) + " bytes total";
    SetWindowText(GetDlgItem(dialog, IDC_ABOUT_MEMORY), memory.c_str());
    const std::string resources = std::to_string(GetFreeSystemResources(GFSR_SYSTEMRESOURCES)) + " % free";
    SetWindowText(GetDlgItem(dialog, IDC_ABOUT_RESOURCES), resources.c_str());
}

}  // namespace

BOOL ABOUTDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            fill_system_facts(dialog);
            // TRUE lets the system give the focus to the box's default control.
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                EndDialog(dialog, 0);
            }
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
    }
    return FALSE;
}

int ShowAboutDialog() {
    return DialogBox(appInstance, "ABOUT", mainWindow, ABOUTDLGFUNC);
}
