// The password question for "$PASS" in a SEND line, on the USERNAME dialog.
#pragma once

#include <string>

#include "platform/types.h"

// 1 with the typed text (at most 255 characters) in `password`; 0 when the user cancels or closes
// the dialog. The user interface supplies the question at start-up; until then it counts as
// cancelled.
using ScriptPasswordQuestion = int (*)(HWND owner, std::string& password);
void SetScriptPasswordQuestion(ScriptPasswordQuestion question);
int AskScriptPassword(HWND owner, std::string& password);
