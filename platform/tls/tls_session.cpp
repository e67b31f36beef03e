// The only file that includes OpenSSL's headers.
#include "platform/tls/tls_session.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/tls/socket_bio.h"

struct TlsSession {
    SSL* ssl = nullptr;
    std::string failure;
    bool certificateRefused = false;
    bool broken = false;          // after a fatal error OpenSSL must not be asked to say goodbye
    std::string untrustedIssuer;  // the store's only objection to the peer's certificate
};

namespace {

constexpr size_t TLS_READ_BUFFER_SIZE = 256 * 1024;

SSL_CTX*& shared_context() {
    static SSL_CTX* context = nullptr;
    return context;
}

int session_index() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

bool issuer_alone(int error) {
    switch (error) {
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
            return true;
        default:
            return false;
    }
}

// The store's verdict stands, except that a certificate it rejects for its issuer alone (unknown,
// or the certificate signed itself) goes on to the other checks (dates, name), and then to the
// application's trust. Any other fault ends the handshake.
int verify_peer(int ok, X509_STORE_CTX* store) {
    if (ok == 1) {
        return 1;
    }
    const int error = X509_STORE_CTX_get_error(store);
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* session =
        ssl != nullptr ? static_cast<TlsSession*>(SSL_get_ex_data(ssl, session_index())) : nullptr;
    if (session == nullptr || !issuer_alone(error)) {
        return 0;
    }
    if (session->untrustedIssuer.empty()) {
        session->untrustedIssuer = X509_verify_cert_error_string(error);
    }
    return 1;
}

// Built on first use, so that the trust store named in the environment at that time is the one read.
SSL_CTX* client_context() {
    SSL_CTX*& context = shared_context();
    if (context != nullptr) {
        return context;
    }
    context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr) {
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, verify_peer);
    SSL_CTX_set_default_verify_paths(context);
    // A server that closes without close_notify is common, but its stream may have been cut short:
    // the protocols above judge that by their lengths (TlsStep::cut).
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // Many records a read instead of two reads a record (header, then body); what is read ahead
    // counts as held input (tls_holds_data).
    SSL_CTX_set_read_ahead(context, 1);
    SSL_CTX_set_default_read_buffer_len(context, TLS_READ_BUFFER_SIZE);
    return context;
}

bool is_numeric_address(const std::string& host) {
    unsigned char bytes[16];
    return ::inet_pton(AF_INET, host.c_str(), bytes) == 1 || ::inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

// Names are checked against the certificate's DNS names, addresses against its IP addresses.
bool expect_peer(SSL* ssl, const std::string& host) {
    if (is_numeric_address(host)) {
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
    }
    return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 && SSL_set1_host(ssl, host.c_str()) == 1;
}

void close_session(TlsSession* session) {
    if (session->ssl != nullptr) {
        if (!session->broken && SSL_is_init_finished(session->ssl)) {
            SSL_shutdown(session->ssl);  // one try at close_notify; the descriptor is closed next anyway
        }
        SSL_free(session->ssl);
    }
    delete session;
}

std::string library_reason() {
    const unsigned long error = ERR_get_error();
    ERR_clear_error();
    const char* reason = error != 0 ? ERR_reason_error_string(error) : nullptr;
    return reason != nullptr ? reason : "the connection was lost";
}

TlsStep failed(TlsSession& session) {
    session.broken = true;
    const long verified = SSL_get_verify_result(session.ssl);
    if (verified != X509_V_OK) {
        session.certificateRefused = true;
        session.failure = std::string("Certificate not trusted: ") + X509_verify_cert_error_string(verified);
    } else if (session.failure.empty()) {
        session.failure = "Secure connection failed: " + library_reason();
    }
    ERR_clear_error();
    return TlsStep::failed;
}

TlsStep step_of(TlsSession& session, int result) {
    if (result > 0) {
        return TlsStep::done;
    }
    switch (SSL_get_error(session.ssl, result)) {
        case SSL_ERROR_WANT_READ:
            return TlsStep::want_read;
        case SSL_ERROR_WANT_WRITE:
            return TlsStep::want_write;
        case SSL_ERROR_ZERO_RETURN:
            return TlsStep::closed;
        case SSL_ERROR_SSL:
            if (ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
                session.broken = true;  // no close_notify goes to a peer that has gone
                ERR_clear_error();
                return TlsStep::cut;
            }
            return failed(session);
        default:
            return failed(session);
    }
}

}  // namespace

std::shared_ptr<TlsSession> tls_open(int fd, const std::string& hostName, const TlsSession* resume) {
    SSL_CTX* context = client_context();
    SSL* ssl = context != nullptr ? SSL_new(context) : nullptr;
    if (ssl == nullptr) {
        return nullptr;
    }
    std::shared_ptr<TlsSession> session(new TlsSession, close_session);
    session->ssl = ssl;
    SSL_set_ex_data(ssl, session_index(), session.get());
    BIO* transport = socket_bio(fd);
    if (transport == nullptr || !expect_peer(ssl, hostName)) {
        BIO_free(transport);
        return nullptr;
    }
    SSL_set_bio(ssl, transport, transport);
    // Under TLS 1.3 the resumable session is the one of the latest ticket, which came after the
    // handshake: taken now, not when the other connection was made.
    if (SSL_SESSION* offered = resume != nullptr ? SSL_get1_session(resume->ssl) : nullptr) {
        SSL_set_session(ssl, offered);
        SSL_SESSION_free(offered);
    }
    SSL_set_connect_state(ssl);
    return session;
}

TlsStep tls_handshake(TlsSession& session) {
    ERR_clear_error();
    const TlsStep step = step_of(session, SSL_do_handshake(session.ssl));
    if (step == TlsStep::cut) {
        session.failure = "Secure connection failed: the server closed the connection";
        return failed(session);
    }
    return step;
}

TlsStep tls_read(TlsSession& session, void* buffer, size_t length, size_t* count) {
    ERR_clear_error();
    *count = 0;
    const TlsStep step = step_of(session, SSL_read_ex(session.ssl, buffer, length, count) == 1 ? 1 : 0);
    return step;
}

TlsStep tls_write(TlsSession& session, const void* buffer, size_t length, size_t* count) {
    ERR_clear_error();
    *count = 0;
    if (length == 0) {
        return TlsStep::done;
    }
    return step_of(session, SSL_write_ex(session.ssl, buffer, length, count) == 1 ? 1 : 0);
}

TlsStep tls_poll_data(TlsSession& session) {
    ERR_clear_error();
    char byte;
    size_t count = 0;
    return step_of(session, SSL_peek_ex(session.ssl, &byte, 1, &count) == 1 ? 1 : 0);
}

bool tls_holds_data(const TlsSession& session) {
    return SSL_has_pending(session.ssl) == 1;
}

TlsStep tls_say_goodbye(TlsSession& session) {
    ERR_clear_error();
    if (session.broken || (SSL_get_shutdown(session.ssl) & SSL_SENT_SHUTDOWN) != 0) {
        return TlsStep::done;
    }
    const int result = SSL_shutdown(session.ssl);
    if (result < 0 && SSL_get_error(session.ssl, result) == SSL_ERROR_WANT_WRITE) {
        return TlsStep::want_write;
    }
    ERR_clear_error();
    return TlsStep::done;
}

std::string tls_untrusted_issuer(const TlsSession& session) {
    return session.untrustedIssuer;
}

std::string tls_peer_fingerprint(const TlsSession& session) {
    const X509* certificate = SSL_get0_peer_certificate(session.ssl);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (certificate == nullptr || X509_digest(certificate, EVP_sha256(), digest, &length) != 1) {
        return "";
    }
    static const char HEX[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 15];
    }
    return text;
}

std::string tls_peer_subject(const TlsSession& session) {
    const X509* certificate = SSL_get0_peer_certificate(session.ssl);
    char subject[256] = "";
    if (certificate != nullptr) {
        X509_NAME_oneline(X509_get_subject_name(certificate), subject, sizeof subject);
    }
    return subject;
}

std::string tls_failure(const TlsSession& session) {
    return session.failure;
}

bool tls_certificate_refused(const TlsSession& session) {
    return session.certificateRefused;
}

void tls_release_configuration() {
    SSL_CTX*& context = shared_context();
    SSL_CTX_free(context);
    context = nullptr;
}
