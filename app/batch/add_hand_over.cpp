#include "app/batch/add_hand_over.h"

#include <algorithm>
#include <vector>

#include "app/batch/batch_terminal.h"
#include "app/command_line_urls.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/hand_over.h"
#include "settings/settings.h"
#include "url/url.h"

namespace {

bool only_adds(const CommandLine& line) {
    return std::all_of(line.commands.begin(), line.commands.end(),
                       [](const BatchCommand& command) { return command.name == "add"; });
}

// As the batch run's own `add` asks, so that the window gets a URL it need not ask about.
int ask_on_the_terminal(const std::string& host, std::string& password) {
    return AskPasswordOnTerminal(host, password) ? 1 : 0;
}

bool held_by_another_program() {
    if (LockProgramDirectory(settings.INSTALLDIR.c_str()) == DirectoryLock::HeldByOther) {
        return true;
    }
    UnlockProgramDirectory();  // the batch run's start takes it again
    return false;
}

// The URLs in the form the window takes them, up to the first one refused; `status` 2 then.
std::vector<std::string> checked_urls(const CommandLine& line, int& status) {
    std::vector<std::string> urls;
    SetPasswordQuestion(ask_on_the_terminal);
    for (const BatchCommand& command : line.commands) {
        std::string text = command.args[0];
        ParsedUrl url;
        if (ParseUrl(text, url, false) != 0) {
            PrintRefusedUrl(command.args[0]);
            status = 2;
            break;
        }
        urls.push_back(url.storedForm.substr(0, url.storedForm.size() - 2));  // without its "\r\n"
    }
    SetPasswordQuestion(nullptr);
    return urls;
}

}  // namespace

std::optional<int> HandAddsToRunningWindow(const CommandLine& line) {
    if (!only_adds(line)) {
        return std::nullopt;
    }
    const std::string directory = HandOverDirectory();
    if (!held_by_another_program()) {
        return std::nullopt;
    }
    int status = 0;
    const std::vector<std::string> urls = checked_urls(line, status);
    if (urls.empty()) {
        return status;
    }
    std::string error;
    switch (HandOverToRunningWindow(directory, urls, error)) {
        case HandOverResult::HANDED_OVER:
            return status;
        case HandOverResult::FAILED:
            PrintErrorLine("quorbel: " + error);
            return 2;
        default:
            return std::nullopt;
    }
}

void PrintRefusedUrl(const std::string& url) {
    PrintErrorLine("quorbel: not a URL that can be received: " + MaskedUrlText(url));
}
