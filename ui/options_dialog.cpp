#include "ui/options_dialog.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "resources/dialogs/options_ids.h"
#include "settings/settings.h"
#include "ui/field_fault.h"
#include "windows/main_windows.h"

namespace {

// A field that holds a whole number from 0 up to `highest`; anything else is refused with `fault`.
struct NumberField {
    int field;
    const char* key;
    int Settings::*value;
    UINT highest;
    const char* fault;
};

// In the order of the dialog, so the first wrong field is the one the user meets first.
const NumberField NUMBER_FIELDS[] = {
    {IDC_OPTIONS_CYCLE_DOWNLOAD, "CycleDownload", &Settings::CycleDownload, INT16_MAX,
     "The number of download cycles is a number from 0 to 32767"},
    {IDC_OPTIONS_CYCLE_UPLOAD, "CycleUpload", &Settings::CycleUpload, INT16_MAX,
     "The number of upload cycles is a number from 0 to 32767"},
    {IDC_OPTIONS_SPEED_LIMIT, "SpeedLimit", &Settings::SpeedLimit, INT32_MAX,
     "The speed limit is a number of KiB/s from 0 to 2147483647"},
    {IDC_OPTIONS_STALL_TIMEOUT, "StallTimeout", &Settings::StallTimeout, INT16_MAX,
     "The seconds without data are a number from 0 to 32767"},
    {IDC_OPTIONS_FOLDER_DEPTH, "FolderDepth", &Settings::FolderDepth, MAX_FOLDER_DEPTH,
     "The folder levels are a number from 0 to 255"},
};

// A check box for a setting that is 0 or 1; `fallback` when the profile has no value.
struct CheckField {
    int field;
    const char* key;
    int Settings::*value;
    int fallback;
};

const CheckField CHECK_FIELDS[] = {
    {IDC_OPTIONS_LONG_NAMES, "LongNames", &Settings::LongNames, 0},
    {IDC_OPTIONS_FTP_TLS, "FtpTlsWhenOffered", &Settings::FtpTlsWhenOffered, 0},
    {IDC_OPTIONS_ACCEPT_HOST_KEYS, "AcceptNewHostKeys", &Settings::AcceptNewHostKeys, 0},
    {IDC_OPTIONS_KEEP_SERVER_TIMES, "KeepServerTimes", &Settings::KeepServerTimes, 1},
};

void init_options_dialog(HWND dialog) {
    settings.CycleDownload = GetProfileInt(PROFILE_SECTION, "CycleDownload", 0);
    settings.CycleUpload = GetProfileInt(PROFILE_SECTION, "CycleUpload", 0);
    settings.SpeedLimit = std::max(0, GetProfileInt(PROFILE_SECTION, "SpeedLimit", 0));
    settings.StallTimeout = ReadStallTimeout();
    settings.FolderDepth = ReadFolderDepth();
    for (const NumberField& number : NUMBER_FIELDS) {
        // A negative count makes no repeat pass, and the field shows it so.
        SetDlgItemInt(dialog, number.field, static_cast<UINT>(std::max(0, settings.*number.value)), FALSE);
    }
    for (const CheckField& check : CHECK_FIELDS) {
        settings.*check.value = GetProfileInt(PROFILE_SECTION, check.key, check.fallback) != 0;
        CheckDlgButton(dialog, check.field, settings.*check.value ? BST_CHECKED : BST_UNCHECKED);
    }
}

bool read_number(HWND dialog, const NumberField& number, int& value) {
    BOOL translated = FALSE;
    const UINT typed = GetDlgItemInt(dialog, number.field, &translated, FALSE);
    value = static_cast<int>(typed);
    return translated && typed <= number.highest;
}

// Nothing is stored until every field holds what it may hold.
void confirm(HWND dialog) {
    int values[std::size(NUMBER_FIELDS)];
    for (size_t i = 0; i < std::size(NUMBER_FIELDS); ++i) {
        if (!read_number(dialog, NUMBER_FIELDS[i], values[i])) {
            RefuseField(dialog, NUMBER_FIELDS[i].field, NUMBER_FIELDS[i].fault);
            return;
        }
    }
    for (size_t i = 0; i < std::size(NUMBER_FIELDS); ++i) {
        settings.*NUMBER_FIELDS[i].value = values[i];
        WriteProfileString(PROFILE_SECTION, NUMBER_FIELDS[i].key, std::to_string(values[i]).c_str());
    }
    for (const CheckField& check : CHECK_FIELDS) {
        settings.*check.value = IsDlgButtonChecked(dialog, check.field) == BST_CHECKED;
        WriteProfileString(PROFILE_SECTION, check.key, settings.*check.value ? "1" : "0");
    }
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
