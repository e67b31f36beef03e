// The USERNAME dialog, the one password question of the program: for a URL that names a user but
// gives none, and for "$PASS" in a login script's SEND line.
#pragma once

#include <string>

#include "platform/types.h"

// Both: 1 with the typed text in `password`; 0 when the user cancels or closes the dialog, and
// `password` is left alone. OK with an empty field beeps and keeps the dialog open.

// Owned by the main window, for the password of a user at `host`. A text with a line break, which
// no login could send, beeps too; any other is encoded into the stored URL.
int AskPassword(const std::string& host, std::string& password);

// Owned by the main window, for the passphrase of an SSH key file.
int AskKeyPassphraseInWindow(const std::string& keyFile, std::string& passphrase);

// Owned by `owner`; at most 255 characters are taken, the longest text a SEND line holds.
int AskLoginScriptPassword(HWND owner, std::string& password);

// The host whose password the open dialog asks for, so that a question on a terminal can name it;
// empty while no dialog for a URL is open.
const std::string& PasswordQuestionHost();
