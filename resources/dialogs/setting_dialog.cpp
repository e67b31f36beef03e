// "setting": the settings dialog. Everything below rule 10 is the proxy half, cut off while the
// Firewall box is clear.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/setting_ids.h"

namespace {

// ES_AUTOHSCROLL lets an entry grow longer than its field is wide, which the narrow fields for
// addresses and directories rely on.
constexpr DWORD FIELD = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// The auto style toggles the box on a click, without help from the dialog procedure.
constexpr DWORD CHECK_BOX = BS_AUTOCHECKBOX | WS_TABSTOP;
// Has no WS_TABSTOP of its own: the first button of each group adds it together with WS_GROUP, so
// Tab enters the group once and the arrow keys move within it.
constexpr DWORD RADIO = BS_AUTORADIOBUTTON;
// OK spells out its style instead, because BS_DEFPUSHBUTTON takes the place of BS_PUSHBUTTON.
constexpr DWORD BUTTON = BS_PUSHBUTTON | WS_TABSTOP;

// The order of the rows matters: it is the tab order, and a group runs from one WS_GROUP to the
// next. Selecting a radio button clears the others of its group, so the resume pair and the three
// file types must stay separated; WS_GROUP on the drop window box ends the second group. The rule
// at y 121 divides the form: the Firewall box above it ends at 105 + 12 = 117, and the proxy
// frames start at 127 and 188. A new general setting has to fit above the rule, or it disappears
// with the proxy half.
const DialogControlTemplate SETTING_CONTROLS[] = {
    {"STATIC", "Email Address", -1, SS_LEFT, 5, 10, 46, 13},
    {"EDIT", nullptr, IDC_SETTING_EMAIL, FIELD, 72, 8, 120, 12},
    {"STATIC", "Download Dir", -1, SS_LEFT, 5, 27, 48, 12},
    {"EDIT", nullptr, IDC_SETTING_DOWNLOAD, FIELD, 72, 23, 86, 12},
    {"BUTTON", "Browse..", IDC_SETTING_BROWSE, BUTTON, 160, 22, 32, 14},
    {"STATIC", "Resume option", -1, SS_LEFT, 5, 49, 60, 8},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 72, 43, 120, 19},
    {"BUTTON", "Auto Resume", IDC_SETTING_AUTO_RESUME, RADIO | WS_GROUP | WS_TABSTOP, 73, 47, 53, 12},
    {"BUTTON", "Overwrite", IDC_SETTING_OVERWRITE, RADIO, 128, 47, 60, 12},
    {"STATIC", "File type option", -1, SS_LEFT | WS_GROUP, 5, 71, 60, 8},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 72, 67, 120, 19},
    {"BUTTON", "Auto", IDC_SETTING_TYPE_AUTO, RADIO | WS_GROUP | WS_TABSTOP, 73, 69, 32, 12},
    {"BUTTON", "Binary", IDC_SETTING_TYPE_BINARY, RADIO, 109, 69, 32, 12},
    {"BUTTON", "ASCII", IDC_SETTING_TYPE_ASCII, RADIO, 155, 69, 33, 12},
    {"BUTTON", "Start with drop window", IDC_SETTING_DROP_WINDOW, CHECK_BOX | WS_GROUP, 73, 90, 120, 12},
    {"BUTTON", "Firewall", IDC_SETTING_FIREWALL, CHECK_BOX, 73, 105, 60, 12},
    {"BUTTON", "Passive Mode", IDC_SETTING_PASSIVE, CHECK_BOX, 141, 105, 60, 12},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 206, 8, 41, 16},
    {"BUTTON", "Cancel", IDCANCEL, BUTTON, 206, 27, 41, 16},
    {"BUTTON", "Help", IDC_SETTING_HELP, BUTTON, 206, 46, 41, 16},
    {"BUTTON", "Options..", IDC_SETTING_OPTIONS, BUTTON, 207, 90, 41, 16},
    {"STATIC", nullptr, IDC_SETTING_RULE, SS_GRAYFRAME, 2, 121, 251, 1},
    {"BUTTON", "Proxy Server HTTP ", -1, BS_GROUPBOX, 2, 127, 247, 57},
    {"STATIC", "Address", -1, SS_LEFT, 8, 146, 63, 11},
    {"EDIT", nullptr, IDC_SETTING_HTTP_ADDRESS, FIELD, 73, 146, 112, 12},
    {"STATIC", "Port", -1, SS_LEFT, 8, 161, 54, 10},
    {"EDIT", nullptr, IDC_SETTING_HTTP_PORT, FIELD, 73, 161, 34, 12},
    {"BUTTON", "Use Script", IDC_SETTING_HTTP_SCRIPT, CHECK_BOX, 194, 131, 53, 12},
    {"BUTTON", "Edit Script", IDC_SETTING_HTTP_EDIT, BUTTON, 195, 144, 50, 14},
    {"BUTTON", "Check Syntax", IDC_SETTING_HTTP_CHECK, BUTTON, 195, 163, 50, 14},
    {"BUTTON", "Proxy Server FTP", -1, BS_GROUPBOX, 3, 188, 247, 56},
    {"STATIC", "Address", -1, SS_LEFT, 8, 209, 51, 13},
    {"EDIT", nullptr, IDC_SETTING_FTP_ADDRESS, FIELD, 73, 209, 112, 12},
    {"STATIC", "Port", -1, SS_LEFT, 8, 225, 31, 12},
    {"EDIT", nullptr, IDC_SETTING_FTP_PORT, FIELD, 73, 225, 34, 12},
    {"BUTTON", "Use Script", IDC_SETTING_FTP_SCRIPT, CHECK_BOX, 195, 194, 53, 12},
    {"BUTTON", "Edit Script", IDC_SETTING_FTP_EDIT, BUTTON, 196, 207, 50, 14},
    {"BUTTON", "Check Syntax", IDC_SETTING_FTP_CHECK, BUTTON, 196, 224, 50, 14},
};

}  // namespace

// The height of 256 is that of the full form, whose last frame ends at 188 + 56 = 244; the shorter
// form is not described here.
const DialogTemplate SETTING_DIALOG = {
    "setting",
    "Setting",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    80,
    37,
    254,
    256,
    "MS Sans Serif",
    8,
    SETTING_CONTROLS,
    static_cast<int>(sizeof SETTING_CONTROLS / sizeof SETTING_CONTROLS[0]),
};
