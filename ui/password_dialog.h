// The USERNAME dialog: asks for the password of a URL that names a user but gives none.
#pragma once

#include <string>

#include "windows/password_dialog_ids.h"

// Opens the dialog owned by the main window. 1 with the typed text in `password`; 0 when the user
// cancels or closes it, and `password` is left alone. OK beeps and keeps the dialog open for an empty
// text and for one with '@' or '/', which the URL could not carry.
int AskPassword(std::string& password);
