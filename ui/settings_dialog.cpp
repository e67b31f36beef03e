#include "ui/settings_dialog.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "resources/dialogs/setting_ids.h"
#include "script/script_file.h"
#include "script/script_syntax.h"
#include "settings/settings.h"
#include "ui/field_fault.h"
#include "ui/options_dialog.h"
#include "url/url.h"
#include "windows/main_windows.h"

namespace {

constexpr int TEXT_LIMIT = 254;
// The download directory is held whole, as start-up holds it: a cut path written back would send
// every download somewhere else.
constexpr int DIRECTORY_LIMIT = 1023;

struct ProxyServer {
    const char* portFault;
    int addressField;
    int portField;
    const char* addressKey;
    const char* portKey;
    // Pointers to members: `settings.*server.address` reaches the field of whichever protocol the
    // loop is at.
    std::string Settings::*address;
    int Settings::*port;
};

// In the order the keys are written.
const ProxyServer PROXY_SERVERS[] = {
    {"The HTTP proxy port is a number from 1 to 65535", IDC_SETTING_HTTP_ADDRESS, IDC_SETTING_HTTP_PORT,
     "FirewallAddressHTTP", "FirewallPortHTTP", &Settings::FirewallAddressHTTP, &Settings::FirewallPortHTTP},
    {"The FTP proxy port is a number from 1 to 65535", IDC_SETTING_FTP_ADDRESS, IDC_SETTING_FTP_PORT,
     "FirewallAddressFTP", "FirewallPortFTP", &Settings::FirewallAddressFTP, &Settings::FirewallPortFTP},
};

struct LoginScript {
    int useBox;
    int editButton;
    int checkButton;
    const char* key;
    int Settings::*inUse;
    int16_t protocol;
};

const LoginScript LOGIN_SCRIPTS[] = {
    {IDC_SETTING_HTTP_SCRIPT, IDC_SETTING_HTTP_EDIT, IDC_SETTING_HTTP_CHECK, "UseHTTPScript",
     &Settings::UseHTTPScript, PROTOCOL_HTTP},
    {IDC_SETTING_FTP_SCRIPT, IDC_SETTING_FTP_EDIT, IDC_SETTING_FTP_CHECK, "UseFTPScript",
     &Settings::UseFTPScript, PROTOCOL_FTP},
};

// What lives only while the dialog is open. The dialog is modal and opened from the main window
// only, so one set is enough.
struct WorkingValues {
    // Offsets from the first radio button of each group, which are also the numbers stored in the
    // profile.
    int resumeOption = 0;
    int fileType = 0;
    RECT fullRect{0, 0, 0, 0};
    int collapsedHeight = 0;
    // Matched to LOGIN_SCRIPTS by index, so a further script there needs a further element here.
    int openingScriptUse[2] = {0, 0};  // LOGIN_SCRIPTS order
};
WorkingValues working;

// The extra byte is for the terminator: with a limit of 254 the buffer has 255 bytes and at most
// 254 characters come back. The returned length then cuts off the unused zeros.
std::string profile_text(const char* key, const std::string& fallback, int limit) {
    std::string buffer(static_cast<size_t>(limit) + 1, '\0');
    const int length = GetProfileString(PROFILE_SECTION, key, fallback.c_str(), buffer.data(),
                                        static_cast<int>(buffer.size()));
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

int profile_int(const char* key, int fallback) {
    return GetProfileInt(PROFILE_SECTION, key, fallback);
}

void write_text(const char* key, const std::string& value) {
    WriteProfileString(PROFILE_SECTION, key, value.c_str());
}

// Numbers are stored as decimal text, the form GetProfileInt reads back.
void write_int(const char* key, int value) {
    write_text(key, std::to_string(value));
}

// EM_LIMITTEXT holds back only what the user enters, not text set by the program, so callers pass
// text already read under the same limit.
void set_field(HWND dialog, int id, const std::string& text, int limit) {
    SendDlgItemMessage(dialog, id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    SetDlgItemText(dialog, id, text.c_str());
}

// A field keeps at most its limit, as a fixed buffer would.
std::string field_text(HWND dialog, int id, int limit) {
    return dialog_item_text(dialog, id).substr(0, static_cast<size_t>(limit));
}

int checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

// Any nonzero value shows as checked, and `checked` reads it back as 1, so a 5 in the profile
// becomes 1 after OK.
void set_check(HWND dialog, int id, int value) {
    CheckDlgButton(dialog, id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// A port is 1 to 65535; a field that holds no number is stored as 0, which stands for none.
int port_from_field(HWND dialog, int id) {
    BOOL translated = FALSE;
    // The last FALSE asks for an unsigned reading. An empty field leaves `translated` FALSE and
    // gives 0; "80" gives 80.
    const UINT port = GetDlgItemInt(dialog, id, &translated, FALSE);
    return translated && port >= 1 && port <= HIGHEST_PROXY_PORT ? static_cast<int>(port) : 0;
}

// A number above 65535 is refused rather than stored: the connection would wrap round to another
// port.
bool port_too_high(HWND dialog, int id) {
    const std::string text = dialog_item_text(dialog, id);
    const size_t first = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ');
    if (first == std::string::npos) {
        return false;
    }
    const std::string digits = text.substr(first, end - first + 1);
    // Text that is no plain number passes here, and port_from_field then stores it as 0.
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const size_t significant = digits.find_first_not_of('0');
    // Leading zeros do not count: "0070000" leaves "70000", five digits but too high, while
    // "00080" leaves "80" and passes. Testing the length first means std::stoul never sees more
    // than five digits, so it cannot overflow and throw.
    return significant != std::string::npos &&
           (digits.size() - significant > 5 || std::stoul(digits.substr(significant)) > HIGHEST_PROXY_PORT);
}

// There is no ClientToScreen here; the frame is as wide below the client area as beside it, so the
// client area's bottom on the screen follows from the two rectangles.
int client_bottom_on_screen(HWND dialog) {
    RECT window;
    RECT client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // Half of what the window is wider than its client area is one side's frame: 400 wide with a
    // client width of 392 gives 4, so a window bottom of 500 puts the client bottom at 496.
    return window.bottom - (window.right - window.left - client.right) / 2;
}

// Taken while the dialog is whole, so a second collapse cannot cut it again.
void keep_full_rect(HWND dialog) {
    GetWindowRect(dialog, &working.fullRect);
    RECT rule;
    GetWindowRect(GetDlgItem(dialog, IDC_SETTING_RULE), &rule);
    // `cut` is the client area from the rule down. With the client bottom at 496 and the rule at
    // 300 it is 196, so a dialog 400 high collapses to 204, its frame included.
    const int cut = client_bottom_on_screen(dialog) - rule.top;
    working.collapsedHeight = working.fullRect.bottom - working.fullRect.top - cut;
}

// Cut off is not enough: the keyboard would still reach the fields below the frame, and typing
// there would change what OK stores without the user seeing it.
void show_proxy_controls(HWND dialog, bool shown) {
    for (const ProxyServer& server : PROXY_SERVERS) {
        ShowWindow(GetDlgItem(dialog, server.addressField), shown ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(dialog, server.portField), shown ? SW_SHOW : SW_HIDE);
    }
    for (const LoginScript& script : LOGIN_SCRIPTS) {
        for (const int id : {script.useBox, script.editButton, script.checkButton}) {
            ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
        }
    }
}

void show_proxy_half(HWND dialog, bool shown) {
    const RECT& full = working.fullRect;
    const int height = shown ? full.bottom - full.top : working.collapsedHeight;
    MoveWindow(dialog, full.left, full.top, full.right - full.left, height, TRUE);
    show_proxy_controls(dialog, shown);
}

// Edit and Check work only while the script is in use, so this has to follow each change of the
// box.
void enable_script_buttons(HWND dialog, const LoginScript& script, int inUse) {
    EnableWindow(GetDlgItem(dialog, script.editButton), inUse != 0);
    EnableWindow(GetDlgItem(dialog, script.checkButton), inUse != 0);
}

void init_proxy_half(HWND dialog) {
    settings.Passive = profile_int("Passive", 1);
    set_check(dialog, IDC_SETTING_PASSIVE, settings.Passive);
    // Kept local: settings.Firewall stays as it was until OK, and the box alone drives the
    // dialog's height meanwhile.
    const int firewall = profile_int("Firewall", 0);
    set_check(dialog, IDC_SETTING_FIREWALL, firewall);
    if (firewall == 0) {
        show_proxy_half(dialog, false);
    }
    // The fields are filled even when the dialog is collapsed, so checking the firewall box later
    // uncovers the stored values.
    for (const ProxyServer& server : PROXY_SERVERS) {
        set_field(dialog, server.addressField, profile_text(server.addressKey, "", TEXT_LIMIT), TEXT_LIMIT);
        SendDlgItemMessage(dialog, server.portField, EM_LIMITTEXT, TEXT_LIMIT, 0);
        SetDlgItemInt(dialog, server.portField, static_cast<UINT>(profile_int(server.portKey, 23)), FALSE);
    }
}

void init_options(HWND dialog) {
    // The profile keeps the DOS-style form; the user sees and types the folder as the desktop names it.
    set_field(dialog, IDC_SETTING_DOWNLOAD,
              dos_to_native(profile_text("DOWNLOAD", settings.INSTALLDIR, DIRECTORY_LIMIT)), DIRECTORY_LIMIT);
    set_field(dialog, IDC_SETTING_EMAIL, profile_text("email", "guest", TEXT_LIMIT), TEXT_LIMIT);
    working.resumeOption = profile_int("ResumeOption", 0);
    CheckRadioButton(dialog, IDC_SETTING_AUTO_RESUME, IDC_SETTING_OVERWRITE,
                     IDC_SETTING_AUTO_RESUME + working.resumeOption);
    working.fileType = profile_int("Filetype", 0);
    CheckRadioButton(dialog, IDC_SETTING_TYPE_AUTO, IDC_SETTING_TYPE_ASCII,
                     IDC_SETTING_TYPE_AUTO + working.fileType);
    set_check(dialog, IDC_SETTING_DROP_WINDOW, profile_int("WindowMode", 0));
}

// The Use Script boxes act on the running flags at once; Cancel puts back what was read here.
void init_login_scripts(HWND dialog) {
    for (size_t i = 0; i < std::size(LOGIN_SCRIPTS); ++i) {
        const LoginScript& script = LOGIN_SCRIPTS[i];
        settings.*script.inUse = profile_int(script.key, 0);
        set_check(dialog, script.useBox, settings.*script.inUse);
        enable_script_buttons(dialog, script, settings.*script.inUse);
        working.openingScriptUse[i] = settings.*script.inUse;
    }
}

void init_settings_dialog(HWND dialog) {
    // Clears what an earlier opening left behind. The measuring comes next because init_proxy_half
    // may collapse the dialog, and the full height could no longer be read from it.
    working = WorkingValues{};
    keep_full_rect(dialog);
    init_proxy_half(dialog);
    init_options(dialog);
    init_login_scripts(dialog);
}

void save_proxy_servers(HWND dialog) {
    for (const ProxyServer& server : PROXY_SERVERS) {
        settings.*server.port = port_from_field(dialog, server.portField);
        write_int(server.portKey, settings.*server.port);
        settings.*server.address = field_text(dialog, server.addressField, TEXT_LIMIT);
        write_text(server.addressKey, settings.*server.address);
    }
}

// A file of that name is no download directory either: every download into it would fail.
bool download_directory_exists(const std::string& directory) {
    // One byte more than the text, for the terminator. Only the check uses the converted path;
    // `settings` and the profile get it as typed.
    std::string oem(directory.size() + 1, '\0');
    AnsiToOem(directory.c_str(), oem.data());
    return IsDirectory(oem.c_str());
}

void save_settings(HWND dialog) {
    // Either form is taken; what is stored is the DOS-style one the rest of the program reads.
    const std::string download =
        native_to_dos(dos_to_native(field_text(dialog, IDC_SETTING_DOWNLOAD, DIRECTORY_LIMIT)));
    if (!download_directory_exists(download)) {
        RefuseField(dialog, IDC_SETTING_DOWNLOAD, "Download dir does not exist");
        return;
    }
    for (const ProxyServer& server : PROXY_SERVERS) {
        if (checked(dialog, IDC_SETTING_FIREWALL) && port_too_high(dialog, server.portField)) {
            RefuseField(dialog, server.portField, server.portFault);
            return;
        }
    }
    settings.Firewall = checked(dialog, IDC_SETTING_FIREWALL);
    if (settings.Firewall) {
        save_proxy_servers(dialog);
    }
    settings.email = field_text(dialog, IDC_SETTING_EMAIL, TEXT_LIMIT);
    write_text("EMAIL", settings.email);
    settings.DOWNLOAD = download;
    write_text("DOWNLOAD", settings.DOWNLOAD);
    write_int("Firewall", settings.Firewall);
    settings.Filetype = working.fileType;
    write_int("Filetype", settings.Filetype);
    settings.ResumeOption = working.resumeOption;
    write_int("ResumeOption", settings.ResumeOption);
    settings.Passive = checked(dialog, IDC_SETTING_PASSIVE);
    write_int("Passive", settings.Passive);
    write_int("WindowMode", checked(dialog, IDC_SETTING_DROP_WINDOW));  // takes effect at the next start
    for (const LoginScript& script : LOGIN_SCRIPTS) {
        settings.*script.inUse = checked(dialog, script.useBox);
        write_int(script.key, settings.*script.inUse);
    }
    EndDialog(dialog, 0);
}

// Only the script flags need restoring: the radio choices are still in `working`, and the other
// boxes and fields are read on OK.
void cancel_settings(HWND dialog) {
    for (size_t i = 0; i < std::size(LOGIN_SCRIPTS); ++i) {
        settings.*LOGIN_SCRIPTS[i].inUse = working.openingScriptUse[i];
    }
    EndDialog(dialog, 0);
}

std::string script_path(const LoginScript& script) {
    return settings.InstallPrefix + ScriptFileName(script.protocol);
}

// The desktop's opener cannot open a file that is not there, so a new script starts out empty.
void edit_script(const LoginScript& script) {
    const std::string path = script_path(script);
    // _lcreat empties a file that exists, so without this test opening the editor would wipe the
    // user's script.
    if (!FileExists(path.c_str())) {
        _lclose(_lcreat(path.c_str(), ATTR_OWNER_ONLY));
    }
    // Read on each click, so a changed editor entry counts from the next Edit on.
    const std::string editor = profile_text(EDITOR_KEY, DEFAULT_EDITOR, TEXT_LIMIT);
    WinExec(editor.c_str(), path.c_str(), SW_SHOW);
}

void check_script(HWND dialog, const LoginScript& script) {
    CheckScriptSyntax(dialog, settings.InstallPrefix, script.protocol, TRUE);
}

// An identifier found in neither row does nothing, which covers notifications from the edit fields
// too.
void on_script_command(HWND dialog, int id) {
    for (const LoginScript& script : LOGIN_SCRIPTS) {
        if (id == script.useBox) {
            settings.*script.inUse = checked(dialog, script.useBox);
            enable_script_buttons(dialog, script, settings.*script.inUse);
        } else if (id == script.editButton) {
            edit_script(script);
        } else if (id == script.checkButton) {
            check_script(dialog, script);
        }
    }
}

void browse_download_directory(HWND dialog) {
    std::string folder = dialog_item_text(dialog, IDC_SETTING_DOWNLOAD);
    if (BrowseForFolder(dialog, "Download Dir", folder)) {
        SetDlgItemText(dialog, IDC_SETTING_DOWNLOAD, folder.c_str());
    }
}

void on_settings_command(HWND dialog, int id) {
    if (id >= IDC_SETTING_AUTO_RESUME && id <= IDC_SETTING_OVERWRITE) {
        working.resumeOption = id - IDC_SETTING_AUTO_RESUME;
        CheckRadioButton(dialog, IDC_SETTING_AUTO_RESUME, IDC_SETTING_OVERWRITE, id);
    } else if (id >= IDC_SETTING_TYPE_AUTO && id <= IDC_SETTING_TYPE_ASCII) {
        working.fileType = id - IDC_SETTING_TYPE_AUTO;
        CheckRadioButton(dialog, IDC_SETTING_TYPE_AUTO, IDC_SETTING_TYPE_ASCII, id);
    } else if (id == IDC_SETTING_FIREWALL) {
        show_proxy_half(dialog, checked(dialog, IDC_SETTING_FIREWALL) != 0);
    } else if (id == IDOK) {
        save_settings(dialog);
    } else if (id == IDCANCEL) {
        cancel_settings(dialog);
    } else if (id == IDC_SETTING_BROWSE) {
        browse_download_directory(dialog);
    } else if (id == IDC_SETTING_OPTIONS) {
        ShowOptionsDialog(dialog);
    } else if (id == IDC_SETTING_HELP) {
        WinHelp(dialog, settings.HelpFile.c_str(), HELP_CONTEXT, SETTING_DIALOG_HELP_CONTEXT);
    } else {
        on_script_command(dialog, id);
    }
}

}  // namespace

// Closing the window takes the same way as Cancel, so the script flags are restored there too.
// Only the low word of wParam, the control's identifier, is passed on; the notification code is
// dropped.
BOOL FIREWALLDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            init_settings_dialog(dialog);
            return TRUE;
        case WM_COMMAND:
            on_settings_command(dialog, LOWORD(wParam));
            return TRUE;
        case WM_CLOSE:
            cancel_settings(dialog);
            return TRUE;
    }
    return FALSE;
}

// OK and Cancel both end the dialog with 0, so the result does not tell a caller whether anything
// was saved.
int ShowSettingsDialog() {
    return DialogBox(appInstance, "setting", mainWindow, FIREWALLDLGFUNC);
}
