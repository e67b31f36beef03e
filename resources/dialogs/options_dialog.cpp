// "OPTIONS": the two repeat counts, the speed limit, the stall time-out, the folder depth, long file
// names, TLS for ftp:// when offered, new SSH host keys and the server's file times, opened from the
// settings dialog. One row per setting, its label on the left and its field in one column on the
// right; a new setting is one more row, and the rule and buttons move down by one.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/options_ids.h"

namespace {

constexpr int MARGIN = 7;
constexpr int LABEL_WIDTH = 220;
constexpr int FIELD_X = MARGIN + LABEL_WIDTH + 5;
constexpr int FIELD_WIDTH = 50;
constexpr int DIALOG_WIDTH = FIELD_X + FIELD_WIDTH + MARGIN;
constexpr int ROW_HEIGHT = 18;
constexpr int ROWS = 9;
constexpr int RULE_Y = MARGIN + ROWS * ROW_HEIGHT + 2;
constexpr int BUTTON_Y = RULE_Y + 8;
constexpr int BUTTON_WIDTH = 50;
constexpr int BUTTON_HEIGHT = 14;
constexpr int DIALOG_HEIGHT = BUTTON_Y + BUTTON_HEIGHT + MARGIN;

constexpr int row_y(int row) {
    return MARGIN + row * ROW_HEIGHT;
}

// Buttons from the right edge, as the desktop puts them.
constexpr int button_x(int fromRight) {
    return DIALOG_WIDTH - MARGIN - (fromRight + 1) * BUTTON_WIDTH - fromRight * 6;
}

constexpr DWORD NUMBER_FIELD = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

const DialogControlTemplate OPTIONS_CONTROLS[] = {
    {"STATIC", "Max. number times to cycle to complete download", -1, SS_LEFT, MARGIN, row_y(0) + 2,
     LABEL_WIDTH, 10},
    {"EDIT", nullptr, IDC_OPTIONS_CYCLE_DOWNLOAD, NUMBER_FIELD, FIELD_X, row_y(0), FIELD_WIDTH, 12},
    {"STATIC", "Max. number times to cycle to complete upload", -1, SS_LEFT, MARGIN, row_y(1) + 2,
     LABEL_WIDTH, 10},
    {"EDIT", nullptr, IDC_OPTIONS_CYCLE_UPLOAD, NUMBER_FIELD, FIELD_X, row_y(1), FIELD_WIDTH, 12},
    {"STATIC", "Speed limit in KiB/s (0 = none)", -1, SS_LEFT, MARGIN, row_y(2) + 2, LABEL_WIDTH, 10},
    {"EDIT", nullptr, IDC_OPTIONS_SPEED_LIMIT, NUMBER_FIELD, FIELD_X, row_y(2), FIELD_WIDTH, 12},
    {"STATIC", "Seconds without data before a transfer fails (0 = never)", -1, SS_LEFT, MARGIN, row_y(3) + 2,
     LABEL_WIDTH, 10},
    {"EDIT", nullptr, IDC_OPTIONS_STALL_TIMEOUT, NUMBER_FIELD, FIELD_X, row_y(3), FIELD_WIDTH, 12},
    {"STATIC", "Folder levels to walk below a folder that is sent", -1, SS_LEFT, MARGIN, row_y(4) + 2,
     LABEL_WIDTH, 10},
    {"EDIT", nullptr, IDC_OPTIONS_FOLDER_DEPTH, NUMBER_FIELD, FIELD_X, row_y(4), FIELD_WIDTH, 12},
    {"BUTTON", "Keep long file names", IDC_OPTIONS_LONG_NAMES, BS_AUTOCHECKBOX | WS_TABSTOP, MARGIN, row_y(5),
     LABEL_WIDTH, 12},
    {"BUTTON", "Use TLS when the server offers it", IDC_OPTIONS_FTP_TLS, BS_AUTOCHECKBOX | WS_TABSTOP, MARGIN,
     row_y(6), LABEL_WIDTH, 12},
    {"BUTTON", "Accept new host keys", IDC_OPTIONS_ACCEPT_HOST_KEYS, BS_AUTOCHECKBOX | WS_TABSTOP, MARGIN,
     row_y(7), LABEL_WIDTH, 12},
    {"BUTTON", "Keep the server's file times", IDC_OPTIONS_KEEP_SERVER_TIMES, BS_AUTOCHECKBOX | WS_TABSTOP,
     MARGIN, row_y(8), LABEL_WIDTH, 12},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 0, RULE_Y, DIALOG_WIDTH, 1},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, button_x(2), BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, button_x(1), BUTTON_Y, BUTTON_WIDTH,
     BUTTON_HEIGHT},
    {"BUTTON", "Help", IDC_OPTIONS_HELP, BS_PUSHBUTTON | WS_TABSTOP, button_x(0), BUTTON_Y, BUTTON_WIDTH,
     BUTTON_HEIGHT},
};

}  // namespace

const DialogTemplate OPTIONS_DIALOG = {
    "OPTIONS",
    "Options..",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    6,
    15,
    DIALOG_WIDTH,
    DIALOG_HEIGHT,
    "MS Sans Serif",
    8,
    OPTIONS_CONTROLS,
    static_cast<int>(sizeof OPTIONS_CONTROLS / sizeof OPTIONS_CONTROLS[0]),
};
