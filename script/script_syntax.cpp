#include "script/script_syntax.h"

#include "platform/core/user.h"
#include "script/script_file.h"
#include "script/script_line.h"

namespace {

constexpr int MIN_TIMEOUT = 1;
constexpr int MAX_TIMEOUT = 60;

enum class LineVerdict { Next, Passed, Failed };

void beep_and_show(HWND window, const std::string& text, const char* caption, UINT flags) {
    MessageBeep(0);
    MessageBox(window, text.c_str(), caption, flags);
}

void show_illegal(HWND window, int lineNumber) {
    beep_and_show(window, " Illegal " + std::to_string(lineNumber) + " in script file", "Error",
                  MB_TASKMODAL);
}

LineVerdict check_timeout(HWND window, const std::string& line, int lineNumber) {
    int seconds = 0;
    if (!ReadTimeoutNumber(line, seconds)) {
        show_illegal(window, lineNumber);
        return LineVerdict::Failed;
    }
    if (seconds < MIN_TIMEOUT || seconds > MAX_TIMEOUT) {
        beep_and_show(window, "Invalid timeout value", nullptr, MB_TASKMODAL | MB_ICONEXCLAMATION);
        return LineVerdict::Failed;
    }
    return LineVerdict::Next;
}

LineVerdict check_line(HWND window, const std::string& line, int lineNumber, BOOL showCompletion) {
    std::string text;
    switch (ClassifyScriptLine(line)) {
        case ScriptStatement::Empty:
        case ScriptStatement::Comment:
            return LineVerdict::Next;
        case ScriptStatement::Exit:
            if (showCompletion) {
                beep_and_show(window, "Script check complete", nullptr, MB_TASKMODAL);
            }
            return LineVerdict::Passed;
        case ScriptStatement::Timeout:
            return check_timeout(window, line, lineNumber);
        case ScriptStatement::WaitString:
        case ScriptStatement::Send:
            return ParseQuotedArgument(window, line, lineNumber, text) < 0 ? LineVerdict::Failed
                                                                           : LineVerdict::Next;
        case ScriptStatement::Unknown:
            break;
    }
    show_illegal(window, lineNumber);
    return LineVerdict::Failed;
}

}  // namespace

int CheckScriptSyntax(HWND window, const std::string& folderPrefix, int16_t protocol, BOOL showCompletion) {
    ScriptReader reader = StartScript(window, folderPrefix, protocol);
    std::string line;
    while (ReadScriptLine(reader, line) >= 0) {
        switch (check_line(window, line, reader.lineNumber, showCompletion)) {
            case LineVerdict::Next:
                continue;
            case LineVerdict::Passed:
                return 0;
            case LineVerdict::Failed:
                return -1;
        }
    }
    beep_and_show(window, "No exit found", nullptr, MB_TASKMODAL);
    return -1;
}
