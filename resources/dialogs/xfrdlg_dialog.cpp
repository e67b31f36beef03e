// "XFRDLG": the progress window of a run. Modeless and not visible at creation: the run shows it.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/progress_ids.h"

namespace {

// The status field is wide: a failure keeps its own words and adds the reason after them.

const DialogControlTemplate XFRDLG_CONTROLS[] = {
    {"STATIC", "Remaining time:", -1, SS_LEFT, 7, 7, 59, 9},
    {"STATIC", nullptr, IDC_PROGRESS_REMAINING, SS_LEFT, 68, 7, 73, 8},
    {"STATIC", "Filename:", -1, SS_LEFT, 7, 21, 54, 8},
    {"STATIC", nullptr, IDC_PROGRESS_FILE_NAME, SS_LEFT, 68, 22, 60, 8},
    {"STATIC", "Filesize:", -1, SS_LEFT, 7, 35, 33, 8},
    {"STATIC", nullptr, IDC_PROGRESS_FILE_SIZE, SS_LEFT, 68, 35, 60, 8},
    {"STATIC", "Byte Count:", -1, SS_LEFT, 7, 50, 40, 8},
    {"STATIC", nullptr, IDC_PROGRESS_BYTE_COUNT, SS_LEFT, 68, 50, 60, 8},
    {"STATIC", "Elapsed time:", -1, SS_LEFT, 7, 65, 55, 8},
    {"STATIC", nullptr, IDC_PROGRESS_ELAPSED, SS_LEFT, 68, 66, 60, 8},
    {"STATIC", "Char/Sec:", -1, SS_LEFT, 7, 78, 43, 8},
    {"STATIC", nullptr, IDC_PROGRESS_RATE, SS_LEFT, 68, 78, 60, 8},
    {"STATIC", "Status:", -1, SS_LEFT, 7, 91, 33, 8},
    {"STATIC", nullptr, IDC_PROGRESS_STATUS, SS_LEFT, 68, 91, 146, 9},
    {"BUTTON", nullptr, IDC_PROGRESS_BAR, BS_OWNERDRAW, 17, 109, 110, 9},
    {"STATIC", nullptr, IDC_PROGRESS_PERCENT, SS_LEFT, 129, 109, 20, 8},
    {"STATIC", nullptr, IDC_PROGRESS_SUMMARY, SS_LEFT, 7, 121, 207, 9},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, -1, 133, 222, 1},
    {"BUTTON", "Cancel", IDC_PROGRESS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, 84, 144, 54, 18},
};

}  // namespace

const DialogTemplate XFRDLG_DIALOG = {
    "XFRDLG",
    "Receiving..",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    103,
    58,
    221,
    169,
    "MS Sans Serif",
    8,
    XFRDLG_CONTROLS,
    static_cast<int>(sizeof XFRDLG_CONTROLS / sizeof XFRDLG_CONTROLS[0]),
};
