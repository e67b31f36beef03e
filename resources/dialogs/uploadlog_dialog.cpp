// "UPLOADLOG": the upload log; it only lists and clears.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/log_ids.h"

namespace {

// Reuses the IDC_LOG_ numbers of the download log for the list, Clear and Close, so the same code
// can address them in either dialog. The check box, Execute and Help have no row here, and a
// lookup of their controls finds nothing.
const DialogControlTemplate UPLOADLOG_CONTROLS[] = {
    {"STATIC", "Following files have been uploaded successfully:", -1, SS_LEFT, 18, 7, 238, 10},
    {"LISTBOX", nullptr, IDC_LOG_LIST, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 19, 24,
     270, 119},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 1, 151, 303, 1},
    {"BUTTON", "Clear", IDC_LOG_CLEAR, BS_PUSHBUTTON | WS_TABSTOP, 84, 162, 50, 14},
    {"BUTTON", "Close", IDC_LOG_CLOSE, BS_DEFPUSHBUTTON | WS_TABSTOP, 171, 162, 50, 14},
};

}  // namespace

// Opens at the same place and width as DOWNLOG.
const DialogTemplate UPLOADLOG_DIALOG = {
    "UPLOADLOG",
    "FTP Upload Log",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    48,
    51,
    305,
    185,
    "MS Sans Serif",
    8,
    UPLOADLOG_CONTROLS,
    static_cast<int>(sizeof UPLOADLOG_CONTROLS / sizeof UPLOADLOG_CONTROLS[0]),
};
