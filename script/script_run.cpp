#include "script/script_run.h"

#include <algorithm>
#include <optional>
#include <string>

#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "entry/user_question_hold.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "script/script_file.h"
#include "script/script_line.h"
#include "script/script_placeholders.h"
#include "script/script_wait.h"
#include "settings/settings.h"

namespace {

constexpr int DEFAULT_TIMEOUT = 10;
// The range the syntax check allows; the run keeps any other value inside it.
constexpr int MIN_TIMEOUT = 1;
constexpr int MAX_TIMEOUT = 60;
// Characters go out as if typed: some proxies drop what arrives faster.
constexpr UINT TYPING_PAUSE = 100;

enum class Step { Next, Exit, Failed };

bool stopped(Transfer& transfer) {
    return !transfer.script.running || transfer.cancelRequested;
}

// One character per pause while connected: 0, or -1 when stopped or the connection is gone.
int type_text(Transfer& transfer, HWND window, const std::string& text) {
    for (const char c : text) {
        if (!ControlConnected(transfer)) {
            break;
        }
        // A Cancel pressed before the pause (before the script, or at the password question) ends it
        // without waiting.
        if (stopped(transfer)) {
            return -1;
        }
        TimedWait(transfer, window, TYPING_PAUSE);
        if (stopped(transfer) || !SendAll(transfer, &c, 1, 0).ok()) {
            return -1;
        }
    }
    return ControlConnected(transfer) ? 0 : -1;
}

// The password question holds the stall watch while it is open.
bool fill_placeholders(Transfer& transfer, HWND window, std::string& text) {
    std::optional<UserQuestionHold> hold;
    if (AsksScriptPassword(text)) {
        hold.emplace(transfer);
    }
    return FillScriptPlaceholders(window, text, transfer.url) == 0;
}

Step run_send(Transfer& transfer, HWND window, const std::string& line, int lineNumber) {
    std::string text;
    if (ParseQuotedArgument(window, line, lineNumber, text) < 0 ||
        !fill_placeholders(transfer, window, text) || type_text(transfer, window, text) < 0) {
        return Step::Failed;
    }
    return Step::Next;
}

Step run_wait(Transfer& transfer, HWND window, const std::string& line, int lineNumber, int timeout) {
    std::string awaited;
    if (ParseQuotedArgument(window, line, lineNumber, awaited) < 0 ||
        WaitForString(transfer, window, awaited, timeout) < 0) {
        return Step::Failed;
    }
    return Step::Next;
}

Step run_line(Transfer& transfer, HWND window, const std::string& line, int lineNumber, int& timeout) {
    int seconds = 0;
    switch (ClassifyScriptLine(line)) {
        case ScriptStatement::Empty:
        case ScriptStatement::Comment:
            return Step::Next;
        case ScriptStatement::Exit:
            return Step::Exit;
        case ScriptStatement::Timeout:
            if (ReadTimeoutNumber(line, seconds)) {
                timeout = std::clamp(seconds, MIN_TIMEOUT, MAX_TIMEOUT);
            }
            return Step::Next;
        case ScriptStatement::WaitString:
            return run_wait(transfer, window, line, lineNumber, timeout);
        case ScriptStatement::Send:
            return run_send(transfer, window, line, lineNumber);
        case ScriptStatement::Unknown:
            break;
    }
    const std::string text = "illegal line number " + std::to_string(lineNumber) + " in script file";
    MessageBox(window, text.c_str(), "error", MB_TASKMODAL);
    return Step::Failed;
}

int run_lines(Transfer& transfer, HWND window) {
    ScriptReader reader = StartScript(window, settings.InstallPrefix, transfer.protocol);
    int timeout = DEFAULT_TIMEOUT;
    std::string line;
    while (ReadScriptLine(reader, line) >= 0) {
        switch (run_line(transfer, window, line, reader.lineNumber, timeout)) {
            case Step::Next:
                continue;
            case Step::Exit:
                return 1;
            case Step::Failed:
                return 0;
        }
    }
    MessageBeep(0);
    MessageBox(window, "No exit found", nullptr, MB_TASKMODAL);
    return -1;
}

}  // namespace

int RunLoginScript(Transfer& transfer, HWND window) {
    transfer.script.running = 1;
    const int result = run_lines(transfer, window);
    transfer.script.running = 0;
    return result;
}
