// TLS on the FTP control connection and its data connections. ftps:// has TLS from the first byte;
// ftpes:// asks for it with AUTH TLS and fails when refused; ftp:// asks only with the setting
// "Use TLS when the server offers it", and goes on in the clear when the server says it has none.
#pragma once

#include "entry/transfer.h"

// Before USER: 0 when the control connection is as it should be (in TLS, or plain as allowed),
// -1 with the entry's cause noted, or -16.
int SecureFtpControl(Transfer& transfer);

// After the login on a control connection in TLS: PBSZ 0 and PROT P, after which every data
// connection goes in TLS too (protectedData). 0, -1 with the refusal noted, or -16.
int ProtectFtpData(Transfer& transfer);
