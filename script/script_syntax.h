// The "Check Syntax" of the settings dialog: one pass over a login script that stops at the first
// faulty line with one message box.
#pragma once

#include <string>

#include "platform/types.h"

// Checks the script of `protocol` ("pxhttp.txt" for HTTP, "pxftp.txt" otherwise) in
// `folderPrefix`, the program directory with its trailing '\'. 0 when it reaches an EXIT line (then
// "Script check complete" if `showCompletion`), -1 after the message for the first fault. `window`
// owns the message boxes.
int CheckScriptSyntax(HWND window, const std::string& folderPrefix, int16_t protocol, BOOL showCompletion);
