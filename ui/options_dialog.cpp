/*
 * Edits the transfer settings in a modal dialog. Opening it loads the values from the profile into
 * the global settings object and from there into the controls. OK reads the controls back,
 * replaces unusable input with a fallback, and updates both settings and profile. Cancel stores
 * nothing that was typed, though settings keep the values loaded at opening.
 */
#include "ui/options_dialog.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "settings/settings.h"
#include "windows/main_windows.h"

namespace {

// Ties a dialog field to its profile key and its Settings member. `value` is a pointer to member,
// so init_options_dialog and confirm can handle a row added to REPEAT_COUNTS without a change of
// their own.
struct RepeatCount {
    int field;
    const char* key;
    int Settings::*value;
};

const RepeatCount REPEAT_COUNTS[] = {
    {IDC_OPTIONS_CYCLE_DOWNLOAD, "CycleDownload", &Settings::CycleDownload},
    {IDC_OPTIONS_CYCLE_UPLOAD, "CycleUpload", &Settings::CycleUpload},
};

void init_options_dialog(HWND dialog) {
    for (const RepeatCount& count : REPEAT_COUNTS) {
        settings.*count.value = GetProfileInt(PROFILE_SECTION, count.key, 0);
        // A negative count makes no repeat pass, and the field shows it so.
        SetDlgItemInt(dialog, count.field, static_cast<UINT>(std::max(0, settings.*count.value)), FALSE);
    }
    // Here the clamped value goes into settings as well: -5 in the profile becomes 0 in both
    // places. The repeat counts above are clamped for display only.
    settings.SpeedLimit = std::max(0, GetProfileInt(PROFILE_SECTION, "SpeedLimit", 0));
    SetDlgItemInt(dialog, IDC_OPTIONS_SPEED_LIMIT, static_cast<UINT>(settings.SpeedLimit), FALSE);
    settings.LongNames = GetProfileInt(PROFILE_SECTION, "LongNames", 0) != 0;
    CheckDlgButton(dialog, IDC_OPTIONS_LONG_NAMES, settings.LongNames ? BST_CHECKED : BST_UNCHECKED);
    settings.StallTimeout = ReadStallTimeout();
    SetDlgItemInt(dialog, IDC_OPTIONS_STALL_TIMEOUT, static_cast<UINT>(settings.StallTimeout), FALSE);
}

// A limit that is no number, or too large for the setting, means none.
int read_speed_limit(HWND dialog) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, IDC_OPTIONS_SPEED_LIMIT, &translated, FALSE);
    // The bound keeps the cast to int in range: 2147483647 is kept, 2147483648 gives 0.
    return translated && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

// Seconds up to a 16-bit number, 0 for never; what is no such number keeps the default.
int read_stall_timeout(HWND dialog) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, IDC_OPTIONS_STALL_TIMEOUT, &translated, FALSE);
    // A typed 0 is kept as "never", while an emptied field holds no number and gets the default.
    // 32767 is kept, 32768 gives the default.
    return translated && value <= INT16_MAX ? static_cast<int>(value) : DEFAULT_STALL_TIMEOUT;
}

// A count must be a positive 16-bit number; a sign, other text or a larger value give 0.
int read_count(HWND dialog, int field) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, field, &translated, FALSE);
    // A value that is too large is not cut to the limit: 32767 is kept, 40000 gives 0.
    return translated && value <= INT16_MAX ? static_cast<int>(value) : 0;
}

// The profile receives the value as corrected, not the typed text, so it agrees with settings:
// 40000 in a count field is stored as "0".
void confirm(HWND dialog) {
    for (const RepeatCount& count : REPEAT_COUNTS) {
        settings.*count.value = read_count(dialog, count.field);
        WriteProfileString(PROFILE_SECTION, count.key, std::to_string(settings.*count.value).c_str());
    }
    settings.SpeedLimit = read_speed_limit(dialog);
    WriteProfileString(PROFILE_SECTION, "SpeedLimit", std::to_string(settings.SpeedLimit).c_str());
    settings.LongNames = IsDlgButtonChecked(dialog, IDC_OPTIONS_LONG_NAMES) == BST_CHECKED;
    WriteProfileString(PROFILE_SECTION, "LongNames", settings.LongNames ? "1" : "0");
    settings.StallTimeout = read_stall_timeout(dialog);
    WriteProfileString(PROFILE_SECTION, "StallTimeout", std::to_string(settings.StallTimeout).c_str());
    EndDialog(dialog, 1);
}

}  // namespace

BOOL OPTIONSDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        init_options_dialog(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
        case IDOK:
            confirm(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_OPTIONS_HELP:
            WinHelp(dialog, settings.HelpFile.c_str(), HELP_CONTEXT, OPTIONS_DIALOG_HELP_CONTEXT);
            return TRUE;
        default:
            return FALSE;
    }
}

int ShowOptionsDialog(HWND owner) {
    return DialogBox(appInstance, "OPTIONS", owner, OPTIONSDLGFUNC);
}
