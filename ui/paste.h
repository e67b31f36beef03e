// The Paste command: a URL to download (receive mode) or the path of a local file to send (send
// mode), taken from the clipboard's text.
#pragma once

#include "platform/types.h"

void PasteFromClipboard(HWND mainWindow);
