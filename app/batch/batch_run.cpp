#include "app/batch/batch_run.h"

#include <functional>
#include <map>

#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/core/user.h"
#include "platform/headless/scripted_user.h"
#include "platform/headless/terminal.h"
#include "platform/kernel/kernel.h"

namespace {

using Handler = std::function<int(const BatchCommand&)>;

// Commands whose work has not been built into this program yet have no handler.
const std::map<std::string, Handler>& handlers() {
    static const std::map<std::string, Handler> table{};
    return table;
}

void print_message_boxes_to_stderr() {
    headless::set_message_box_listener([](const headless::RecordedMessageBox& box) {
        terminal_error(box.caption + ": " + box.text + "\n");
    });
}

}  // namespace

int RunBatch(const CommandLine& line) {
    for (const BatchCommand& command : line.commands) {
        if (!handlers().count(command.name)) {
            terminal_error("quorbel: the '" + command.name +
                           "' command is not available in this version yet\n");
            return 2;
        }
    }
    if (!line.profile.empty()) {
        set_profile_path(line.profile);
    }
    print_message_boxes_to_stderr();
    int exitCode = 0;
    HWND main = StartProgram(handle_from_index<HINSTANCE>(1), nullptr, SW_SHOWNORMAL, &exitCode);
    if (!main) {
        terminal_error("quorbel: start-up failed\n");
        return 2;
    }
    int result = 0;
    for (const BatchCommand& command : line.commands) {
        result = handlers().at(command.name)(command);
    }
    PostMessage(main, WM_CLOSE, 0, 0);
    RunMessageLoop();
    return result;
}
