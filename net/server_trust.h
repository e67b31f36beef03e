// The user's own trust in TLS servers whose certificate the system's store rejects for its issuer
// alone (unknown, or the certificate signed itself): the file "trusted-servers" beside the profile,
// one line "HOST:PORT SHA256-HEX" per server (an IPv6 host in brackets). A certificate the store
// accepts never comes here; an expired one or one for another name is never the user's to trust.
#pragma once

#include <string>

#include "entry/transfer.h"
#include "net/trust_answer.h"
#include "platform/winsock/extensions.h"
#include "platform/winsock/winsock.h"

// Asks the user about a certificate that the file does not name; `server` is "HOST:PORT". The
// window installs one; without one (batch runs) nobody is asked and the certificate is refused.
using ServerTrustQuestion = TrustAnswer (*)(const std::string& server, const TLSPEERINFO& peer);
void SetServerTrustQuestion(ServerTrustQuestion question);

// For socket `s` of `transfer`, whose FD_CONNECT came with WSAECERTIFICATE: true when the file
// trusts the certificate it shows, and the socket goes on (its FD_CONNECT comes again, without
// error). A certificate the file does not name is put to the question, if any; "always" adds its
// line to the file. Else false, with `refusal` the entry's reason: the store's, with the
// fingerprint, or a warning naming both fingerprints when the file trusts another certificate for
// that server (never asked: that is what a man in the middle looks like).
bool TrustServerCertificate(Transfer& transfer, SOCKET s, std::string& refusal);
