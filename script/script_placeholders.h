// The placeholders of a SEND text: "$PASS" (asked for), "$SITE" and "$PORT" of the URL being fetched.
#pragma once

#include <string>

#include "platform/types.h"
#include "url/url.h"

// Whether filling in `text` asks the user for the password.
bool AsksScriptPassword(const std::string& text);

// Fills in the first "$PASS", "$SITE" and "$PORT" of `text` as written (upper case), so a value
// filled in is never searched for another placeholder. The password is asked for with `owner` only
// when the text holds "$PASS". 0, or -1 when the user cancels the password question.
int FillScriptPlaceholders(HWND owner, std::string& text, const ParsedUrl& url);
