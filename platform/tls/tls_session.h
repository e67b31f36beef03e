// TLS client sessions over a connected descriptor, for the socket layer. Plain types, so that the
// socket layer never sees OpenSSL's headers (nor OpenSSL the interface's).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct TlsSession;

enum class TlsStep {
    done,        // the step finished; for a read, bytes were taken or application data waits
    want_read,   // try again once the descriptor is readable
    want_write,  // ... or writable
    closed,      // the peer ended the stream with close_notify
    cut,         // the peer's stream ended without close_notify: what came may be cut short
    failed,      // the session is broken; tls_failure says why
};

// A session that verifies the peer against the system's trust store (SSL_CERT_FILE and SSL_CERT_DIR
// honoured) for `hostName`, a name or a numeric address, which goes by SNI when it is a name. Null
// when OpenSSL cannot even set one up. `resume`, when given, is the session offered for resumption.
std::shared_ptr<TlsSession> tls_open(int fd, const std::string& hostName, const TlsSession* resume = nullptr);

TlsStep tls_handshake(TlsSession& session);
TlsStep tls_read(TlsSession& session, void* buffer, size_t length, size_t* count);
TlsStep tls_write(TlsSession& session, const void* buffer, size_t length, size_t* count);
// Processes what the descriptor holds without taking application data: done when some is waiting.
TlsStep tls_poll_data(TlsSession& session);
// Bytes the session holds already, decrypted or read ahead: the descriptor may be quiet while they
// wait.
bool tls_holds_data(const TlsSession& session);

// Sends close_notify: want_write while the descriptor has no room for it yet, else done.
TlsStep tls_say_goodbye(TlsSession& session);

// After a handshake that went through because the store's only objection to the peer's certificate
// was its issuer (unknown, or the certificate signed itself): the store's reason ("self-signed
// certificate"), for the application to weigh. Empty when the store trusted the peer.
std::string tls_untrusted_issuer(const TlsSession& session);
// The SHA-256 of the peer's certificate in lower-case hexadecimal, and its subject; empty without one.
std::string tls_peer_fingerprint(const TlsSession& session);
std::string tls_peer_subject(const TlsSession& session);

// Why the session failed, as the user is shown it; whether that was the peer's certificate.
std::string tls_failure(const TlsSession& session);
bool tls_certificate_refused(const TlsSession& session);

// Drops the shared configuration; the next session reads the trust store again.
void tls_release_configuration();
