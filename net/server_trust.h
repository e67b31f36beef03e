// The user's own trust in TLS servers whose certificate the system's store rejects for its issuer
// alone (unknown, or the certificate signed itself): the file "trusted-servers" beside the profile,
// one line "HOST:PORT SHA256-HEX" per server (an IPv6 host in brackets). A certificate the store
// accepts never comes here; an expired one or one for another name is never the user's to trust.
#pragma once

#include <string>

#include "entry/transfer_state.h"
#include "platform/winsock/winsock.h"

// For socket `s` of `transfer`, whose FD_CONNECT came with WSAECERTIFICATE: true when the file
// trusts the certificate it shows, and the socket goes on (its FD_CONNECT comes again, without
// error). Else false, with `refusal` the entry's reason: the store's, with the fingerprint, or a
// warning naming both fingerprints when the file trusts another certificate for that server.
bool TrustServerCertificate(const TransferState& transfer, SOCKET s, std::string& refusal);
