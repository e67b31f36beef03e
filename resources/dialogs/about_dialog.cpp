// "ABOUT": the program's name and version, and three lines the box fills in when it opens.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/about_ids.h"
#include "resources/dialogs/dialog_list.h"

namespace {

// The last four numbers of a row are x, y, width and height. Rows with an IDC_ABOUT_ number have
// no text here and get it on opening; -1 is shared by several rows, so it cannot single one out.
const DialogControlTemplate ABOUT_CONTROLS[] = {
    {"STATIC", "down", -1, SS_ICON, 5, 3, 18, 20},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 12, 25, 142, 34},
    {"STATIC", "Quorbel Version 1.3.1", -1, SS_CENTER, 22, 34, 118, 20},
    {"STATIC", nullptr, IDC_ABOUT_MODE, SS_LEFT, 13, 64, 111, 7},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 6, 73, 153, 27},
    {"STATIC", "Memory:", -1, SS_LEFT, 10, 75, 64, 8},
    {"STATIC", nullptr, IDC_ABOUT_MEMORY, SS_LEFT, 70, 75, 73, 8},
    {"STATIC", "System Resource:", -1, SS_LEFT, 10, 85, 64, 8},
    {"STATIC", nullptr, IDC_ABOUT_RESOURCES, SS_LEFT, 70, 85, 73, 8},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 108, 49, 16},
};

}  // namespace

// The extern declaration in dialog_list.h gives this const object external linkage; without that
// include, dialogs.cpp could not refer to it.
const DialogTemplate ABOUT_DIALOG = {
    "ABOUT",
    " About Quorbel",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    84,
    37,
    165,
    133,
    "MS Sans Serif",
    8,
    ABOUT_CONTROLS,
    static_cast<int>(sizeof ABOUT_CONTROLS / sizeof ABOUT_CONTROLS[0]),
};
