#include "app/batch/batch_run.h"

#include <functional>
#include <map>

#include "app/batch/add_hand_over.h"
#include "app/batch/run_watcher.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "entry/transfer.h"
#include "net/server_trust.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/headless/scripted_user.h"
#include "platform/headless/terminal.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"
#include "platform/shell/shell.h"
#include "resources/dialogs/new_ids.h"
#include "resources/dialogs/username_ids.h"
#include "sftp/ssh_questions.h"
#include "transfer/run_commands.h"
#include "ui/folder_entries.h"
#include "ui/password_dialog.h"
#include "url/url.h"

namespace {

// A handler returns 0 when its command did its work, 2 when it could not be done at all.
using Handler = std::function<int(const BatchCommand&)>;

int list_count() {
    return static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
}

int add_url(const BatchCommand& command) {
    if (CurrentMode() != MODE_RECEIVE) {
        SwitchMode(MODE_RECEIVE);
    }
    const int before = list_count();
    headless::script_dialog(
        "NEW", {headless::set_item_text(IDC_NEW_URL_EDIT, command.args[0]), headless::press(IDOK)});
    SendMessage(mainWindow, WM_COMMAND, CMD_NEW, 0);
    if (list_count() == before) {
        PrintRefusedUrl(command.args[0]);
        return 2;
    }
    return 0;
}

int print_list(const BatchCommand& command) {
    const int mode = !command.args.empty() && command.args[0] == "send" ? MODE_SEND : MODE_RECEIVE;
    if (CurrentMode() != mode) {
        SwitchMode(mode);
    }
    for (int i = 0; i < list_count(); ++i) {
        PrintLine(list_box_text(queueList, i));
    }
    return 0;
}

Verbosity verbosity = Verbosity::normal;

int run_list(int mode) {
    WatchRun(mode, verbosity);
    if (CurrentMode() != mode) {
        SwitchMode(mode);
    }
    return list_count() == 0 ? 0 : 1;
}

std::string absolute_path(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    return dos_to_native("C:\\" + GetCurrentDirectoryOfDefaultDrive()) + "/" + path;
}

// The files are dropped on the main window as a file manager would, after the target URL has been
// given to the New dialog that the drop opens.
int send_to(const BatchCommand& command) {
    if (CurrentMode() != MODE_SEND) {
        SwitchMode(MODE_SEND);
    }
    const int before = list_count();
    headless::script_dialog(
        "NEW", {headless::set_item_text(IDC_NEW_URL_COMBO, command.args[0]), headless::press(IDOK)});
    std::vector<std::string> paths;
    int expected = 0;
    for (size_t i = 1; i < command.args.size(); ++i) {
        paths.push_back(absolute_path(command.args[i]));
        expected += IsDirectory(paths.back().c_str()) ? FolderEntryCount(paths.back()) : 1;
    }
    drop_files_on(mainWindow, paths);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
    }
    if (list_count() - before != expected) {
        PrintErrorLine("quorbel: not every file could be added for " + MaskedUrlText(command.args[0]));
        return 2;
    }
    return 0;
}

// The command line parser lets only these names through.
const std::map<std::string, Handler>& handlers() {
    static const std::map<std::string, Handler> table{
        {"add", add_url},
        {"list", print_list},
        {"send-to", send_to},
        {"receive", [](const BatchCommand&) { return run_list(MODE_RECEIVE); }},
        {"send", [](const BatchCommand&) { return run_list(MODE_SEND); }},
    };
    return table;
}

// "Message" and "Info" boxes only inform; a quiet run leaves them out.
bool informs(const headless::RecordedMessageBox& box) {
    return box.caption == "Message" || box.caption == "Info";
}

void print_message_boxes_to_stderr() {
    headless::set_message_box_listener([](const headless::RecordedMessageBox& box) {
        if (verbosity != Verbosity::quiet || !informs(box)) {
            PrintErrorLine(box.caption + ": " + box.text);
        }
        NoteRunMessageBox(box);
    });
}

// The password question of a URL with a user and no password is asked on the terminal.
void ask_passwords_on_the_terminal() {
    headless::set_unscripted_dialog_handler([](HWND dialog, const std::string& name) {
        std::string password;
        if (!equal_ignoring_case(name, "USERNAME") ||
            !AskPasswordOnTerminal(PasswordQuestionHost(), password)) {
            return false;
        }
        SetDlgItemText(dialog, IDC_PASSWORD, password.c_str());
        SendMessage(dialog, WM_COMMAND, IDC_PASSWORD_OK, 0);
        return true;
    });
}

}  // namespace

int RunBatch(const CommandLine& line) {
    if (!line.profile.empty()) {
        set_profile_path(line.profile);
    }
    verbosity = line.verbosity;
    OpenBatchTerminal();
    print_message_boxes_to_stderr();
    ask_passwords_on_the_terminal();
    if (const std::optional<int> handed = HandAddsToRunningWindow(line)) {
        return *handed;
    }
    int exitCode = 0;
    // Nobody sees the window of a batch run: hidden, it is never painted.
    HWND main = StartProgram(handle_from_index<HINSTANCE>(1), nullptr, SW_HIDE, &exitCode);
    if (!main) {
        terminal_error("quorbel: start-up failed\n");
        return 2;
    }
    // Nobody is there to judge a server's key or certificate: an unknown one is refused (a key
    // unless AcceptNewHostKeys), the certificate's fingerprint in the reason.
    SetHostKeyQuestion(nullptr);
    SetServerTrustQuestion(nullptr);
    SetPassphraseQuestion(AskPassphraseOnTerminal);
    // The exit status tells about the last run: 1 when it left entries in its list.
    int result = 0;
    for (const BatchCommand& command : line.commands) {
        const int commandResult = handlers().at(command.name)(command);
        if (commandResult == 2 || command.name == "receive" || command.name == "send") {
            result = commandResult;
        }
        if (result == 2) {
            break;
        }
    }
    PostMessage(main, WM_CLOSE, 0, 0);
    RunMessageLoop();
    return result;
}
