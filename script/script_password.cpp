#include "script/script_password.h"

namespace {

ScriptPasswordQuestion scriptPasswordQuestion = nullptr;

}  // namespace

void SetScriptPasswordQuestion(ScriptPasswordQuestion question) {
    scriptPasswordQuestion = question;
}

int AskScriptPassword(HWND owner, std::string& password) {
    return scriptPasswordQuestion ? scriptPasswordQuestion(owner, password) : 0;
}
