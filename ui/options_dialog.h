// The "OPTIONS" dialog: how many repeat passes a receive run and a send run may make over the
// entries still in the list ("CycleDownload", "CycleUpload"), the speed limit of a transfer
// ("SpeedLimit", KiB/s, 0 for none), how long a transfer may go without a byte moving before it
// fails ("StallTimeout", seconds, 0 for never), whether downloads keep long file names
// ("LongNames") and whether ftp:// asks for TLS, going on in the clear only when the server has none
// ("FtpTlsWhenOffered") and whether an SSH server not yet in known_hosts is trusted and added to it
// ("AcceptNewHostKeys").
#pragma once

#include "platform/types.h"

constexpr unsigned OPTIONS_DIALOG_HELP_CONTEXT = 40;  // the help on scheduling covers repeat passes

BOOL OPTIONSDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog, modal and owned by `owner` (the settings dialog): 1 after OK, 0 after Cancel.
int ShowOptionsDialog(HWND owner);
