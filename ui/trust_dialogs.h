// The questions whether to trust a server that the machine's records do not vouch for, each with
// "Trust once" (this connection), "Trust always" (remembered) and "No": "HOSTKEY" for an SSH key
// that known_hosts does not hold, "CERTIFICATE" for a TLS certificate that the store rejects for
// its issuer alone. Owned by the main window; closing one answers no.
#pragma once

#include <string>

#include "net/server_trust.h"
#include "sftp/ssh_questions.h"

TrustAnswer AskHostKeyInWindow(const std::string& host, const SSHHOSTKEY& key);
TrustAnswer AskServerCertificateInWindow(const std::string& server, const TLSPEERINFO& peer);
