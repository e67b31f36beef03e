// TLS on the FTP control connection and its data connections. ftps:// has TLS from the first byte;
// ftpes:// asks for it with AUTH TLS and fails when refused; ftp:// asks only with the setting
// "Use TLS when the server offers it", and goes on in the clear when the server says it has none.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"

// Before USER: go on when the control connection is as it should be (in TLS, or plain as allowed).
StepResult SecureFtpControl(Transfer& transfer);

// After the login on a control connection in TLS: PBSZ 0 and PROT P, after which every data
// connection goes in TLS too (protectedData); a refusal fails the connect.
StepResult ProtectFtpData(Transfer& transfer);
