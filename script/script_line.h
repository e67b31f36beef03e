// The statements of a login script line: the keyword, the TIMEOUT number and the quoted text of
// WAITSTRING and SEND.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

enum class ScriptStatement { Empty, Comment, Exit, Timeout, WaitString, Send, Unknown };

// The keyword runs from the start of the line to the first blank or tab, in any case.
ScriptStatement ClassifyScriptLine(std::string_view line);

// The number after the keyword, as "%s %d" reads it; false when there is none.
bool ReadTimeoutNumber(std::string_view line, int& seconds);

// ^A..^Z (either case) give the control characters 1..26, ^[ gives ESC, ^^ one caret. A caret before
// anything else, or at the end, stands for itself.
std::string ConvertCarets(std::string_view written);

// The converted text between the quotes of a WAITSTRING or SEND line: 0, or -1 after the message
// "Missing quotes N" (no quote right after the first blank) or "Missing N" (no closing quote).
int ParseQuotedArgument(HWND window, std::string_view line, int lineNumber, std::string& text);
