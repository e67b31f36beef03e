// Sessions: their bytes through the socket layer, the key exchange, the host key, the failures.
#include "platform/ssh/ssh_session.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/ssh/fingerprint.h"
#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/notifications.h"

namespace {

// The library hands its callbacks the address of the pointer that SSHOpenSession gave to
// libssh2_session_init_ex, which is the session itself.
SSHSESSION& owner(void** abstract) {
    return *static_cast<SSHSESSION*>(*abstract);
}

// The agent's socket goes through the same callbacks; it is a local one of the library's own.
ssize_t agent_io(ssize_t done) {
    // The library expects a failed callback to return the negated errno, so that -EAGAIN reads as
    // "try later" and not as a broken socket.
    return done >= 0 ? done : -errno;
}

// The library's socket I/O goes through the socket layer, so that its recv and send re-enable
// FD_READ and FD_WRITE as the caller's own would.
ssize_t receive(libssh2_socket_t fd, void* buffer, size_t length, int, void** abstract) {
    SSHSESSION& session = owner(abstract);
    if (fd != session.fd) {
        return agent_io(::read(fd, buffer, length));
    }
    // Reporting a reset makes the library give up on replies during SSHCloseSession, where nobody
    // would come back to wait for them.
    if (session.closing) {
        return -ECONNRESET;
    }
    const int received = ws_recv(session.socket, static_cast<char*>(buffer), static_cast<int>(length), 0);
    if (received >= 0) {
        return received;
    }
    if (WSAGetLastError() == WSAEWOULDBLOCK) {
        // Tells run_step to stop retrying and would_block that a real notification will follow, so
        // none has to be posted.
        session.socketBlocked = true;
        return -EAGAIN;
    }
    return -ECONNRESET;
}

// While closing, what the socket does not take at once is dropped: the session ends either way.
ssize_t transmit(libssh2_socket_t fd, const void* buffer, size_t length, int, void** abstract) {
    SSHSESSION& session = owner(abstract);
    if (fd != session.fd) {
        return agent_io(::write(fd, buffer, length));
    }
    const int sent = ws_send(session.socket, static_cast<const char*>(buffer), static_cast<int>(length), 0);
    // Claiming the full length, whatever was sent, keeps the library from holding the rest back
    // for another try.
    if (session.closing) {
        return static_cast<ssize_t>(length);
    }
    if (sent >= 0) {
        return sent;
    }
    if (WSAGetLastError() == WSAEWOULDBLOCK) {
        session.socketBlocked = true;
        return -EAGAIN;
    }
    return -ECONNRESET;
}

struct SftpStatus {
    unsigned long code;
    int wsaError;
    const char* text;
};

// Rows pair a server status with the error code and the text shown to the user. Several statuses
// may share both; one without a row gets the general text of sftp_failure.
constexpr SftpStatus kSftpStatuses[] = {
    {LIBSSH2_FX_NO_SUCH_FILE, WSAESFTPNOSUCHFILE, "No such file"},
    {LIBSSH2_FX_NO_SUCH_PATH, WSAESFTPNOSUCHFILE, "No such file"},
    {LIBSSH2_FX_PERMISSION_DENIED, WSAESFTPPERMISSION, "Permission denied"},
    {LIBSSH2_FX_WRITE_PROTECT, WSAESFTPPERMISSION, "Permission denied"},
    {LIBSSH2_FX_NO_SPACE_ON_FILESYSTEM, WSAESFTPDISKFULL, "Disk full"},
    {LIBSSH2_FX_QUOTA_EXCEEDED, WSAESFTPDISKFULL, "Disk full"},
    {LIBSSH2_FX_FAILURE, WSAESFTPFAILURE, "Failure"},
    {LIBSSH2_FX_FILE_ALREADY_EXISTS, WSAESFTPFAILURE, "File already exists"},
    {LIBSSH2_FX_NOT_A_DIRECTORY, WSAESFTPFAILURE, "Not a folder"},
    {LIBSSH2_FX_OP_UNSUPPORTED, WSAESFTPFAILURE, "Operation unsupported"},
    {LIBSSH2_FX_NO_CONNECTION, WSAECONNRESET, "Connection lost"},
    {LIBSSH2_FX_CONNECTION_LOST, WSAECONNRESET, "Connection lost"},
};

// Looks up the status of the last SFTP reply, so it must run before another SFTP call replaces it.
// Status 3 gives "Permission denied" with WSAESFTPPERMISSION; status 9 has no row and gives
// "Refused by the server (status 9)".
int sftp_failure(SSHSESSION& session) {
    const unsigned long code = session.sftp != nullptr ? libssh2_sftp_last_error(session.sftp) : 0;
    for (const auto& status : kSftpStatuses) {
        if (status.code == code) {
            return session_fail(session, status.wsaError, status.text);
        }
    }
    return session_fail(session, WSAESFTPFAILURE,
                        "Refused by the server (status " + std::to_string(code) + ")");
}

// The library keeps ownership of the message because no buffer is asked for (the 0), so the text
// is copied into the returned string before a later call can change it.
std::string library_message(SSHSESSION& session) {
    char* message = nullptr;
    libssh2_session_last_error(session.ssh, &message, nullptr, 0);
    return message != nullptr && *message != '\0' ? message : "SSH failure";
}

// Results that mean the connection is gone. SSHHandshake and step_result both ask here, so a line
// lost during the key exchange is WSAECONNRESET and not WSAESSHHANDSHAKE.
bool connection_error(int result) {
    return result == LIBSSH2_ERROR_SOCKET_SEND || result == LIBSSH2_ERROR_SOCKET_RECV ||
           result == LIBSSH2_ERROR_SOCKET_DISCONNECT || result == LIBSSH2_ERROR_SOCKET_TIMEOUT ||
           result == LIBSSH2_ERROR_TIMEOUT || result == LIBSSH2_ERROR_CHANNEL_CLOSED ||
           result == LIBSSH2_ERROR_CHANNEL_EOF_SENT;
}

// Without a recv or send that would have blocked, no notification is due: one is posted instead,
// so that the caller comes back.
int would_block(SSHSESSION& session) {
    SocketRecord* record = socket_for_handle(session.socket);
    // This case arises when run_step used up its 64 tries with the library still answering EAGAIN
    // and the socket never blocking.
    if (!session.socketBlocked && record != nullptr) {
        post_socket_event(session.socket, *record, FD_READ, 0);
    }
    return fail(WSAEWOULDBLOCK);
}

struct KeyType {
    int hostKeyType;
    const char* name;
};

constexpr KeyType kKeyTypes[] = {
    {LIBSSH2_HOSTKEY_TYPE_RSA, "ssh-rsa"},
    {LIBSSH2_HOSTKEY_TYPE_DSS, "ssh-dss"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_256, "ecdsa-sha2-nistp256"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_384, "ecdsa-sha2-nistp384"},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_521, "ecdsa-sha2-nistp521"},
    {LIBSSH2_HOSTKEY_TYPE_ED25519, "ssh-ed25519"},
};

// `size` must be at least 1, as `size - 1` would wrap around at 0. Longer text is cut to leave
// room for the NUL: 19 characters in a 32-byte field end with the NUL at index 19.
void copy_text(char* target, size_t size, const std::string& text) {
    const size_t written = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), written);
    target[written] = '\0';
}

}  // namespace

int session_fail(SSHSESSION& session, int wsaError, const std::string& failure) {
    session.failure = failure;
    return fail(wsaError);
}

// The order of the tests matters. Success clears the old failure text, and waiting leaves it alone
// because the call has not ended. Lost connections and SFTP refusals are then singled out, and
// what remains becomes WSAESSHPROTOCOL with the library's message.
int step_result(SSHSESSION& session, int result) {
    if (result >= 0) {
        session.failure.clear();
        return result;
    }
    if (result == LIBSSH2_ERROR_EAGAIN) {
        return would_block(session);
    }
    if (connection_error(result)) {
        return session_fail(session, WSAECONNRESET, "Connection lost");
    }
    if (result == LIBSSH2_ERROR_SFTP_PROTOCOL) {
        return sftp_failure(session);
    }
    return session_fail(session, WSAESSHPROTOCOL, library_message(session));
}

int last_step_error(SSHSESSION& session) {
    const int error = libssh2_session_last_errno(session.ssh);
    // A null pointer with no error recorded must not return 0, which would pass for success. It
    // counts as a disconnect, which step_result reports as WSAECONNRESET.
    return error != 0 ? error : LIBSSH2_ERROR_SOCKET_DISCONNECT;
}

int ensure_sftp(SSHSESSION& session) {
    if (session.sftp != nullptr) {
        return 0;
    }
    const int result = run_step(session, [&] {
        // The pointer stays null while the start is waiting or after it failed, so the next call
        // comes through here again instead of using a half-started subsystem.
        session.sftp = libssh2_sftp_init(session.ssh);
        return session.sftp != nullptr ? 0 : last_step_error(session);
    });
    return step_result(session, result);
}

HSSH SSHOpenSession(SOCKET s, const char* hostName, int port) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return nullptr;
    }
    // SSH carries its own encryption over the plain byte stream, so the socket must be connected
    // and have no TLS begun on it.
    if (!record->connected || record->tlsPhase != TlsPhase::none) {
        fail(WSAENOTCONN);
        return nullptr;
    }
    // A static local is initialised once, so the library is started by the first call that gets
    // here and the outcome holds for the whole process, a failure included.
    static const bool started = libssh2_init(0) == 0;
    if (!started || hostName == nullptr) {
        fail(started ? WSAEFAULT : WSAENOBUFS);
        return nullptr;
    }
    auto* session = new SSHSESSION;
    session->socket = s;
    session->fd = record->fd;
    session->host = hostName;
    session->port = port;
    // The last argument is what owner() later gets back in the callbacks; the nulls choose the
    // library's default allocator.
    session->ssh = libssh2_session_init_ex(nullptr, nullptr, nullptr, session);
    if (session->ssh == nullptr) {
        delete session;
        fail(WSAENOBUFS);
        return nullptr;
    }
    // The SFTP requests are small packets that must not wait for the acknowledgement of the last
    // one, or the server's delayed acknowledgements drain the pipeline of reads for 40 ms at a time.
    bsd_send_at_once(session->fd);
    // run_step depends on this: the library answers LIBSSH2_ERROR_EAGAIN instead of waiting inside
    // a call.
    libssh2_session_set_blocking(session->ssh, 0);
    // Both callbacks must be in place before the handshake, or the library would use the
    // descriptor directly and bypass the socket layer's notifications.
    libssh2_session_callback_set(session->ssh, LIBSSH2_CALLBACK_RECV, reinterpret_cast<void*>(&receive));
    libssh2_session_callback_set(session->ssh, LIBSSH2_CALLBACK_SEND, reinterpret_cast<void*>(&transmit));
    return session;
}

void SSHCloseSession(HSSH session) {
    if (session == nullptr) {
        return;
    }
    // Nothing below may wait: sends go out if they can, and every answer counts as lost.
    session->closing = true;
    // Teardown goes from the inside out: file handles need the SFTP subsystem, which needs the
    // session. Files are deleted directly because SFTPClose would erase entries from the very list
    // being walked.
    for (SFTPFILE* file : session->files) {
        libssh2_sftp_close_handle(file->handle);
        delete file;
    }
    if (session->sftp != nullptr) {
        libssh2_sftp_shutdown(session->sftp);
    }
    if (session->agent != nullptr) {
        libssh2_agent_disconnect(session->agent);
        libssh2_agent_free(session->agent);
    }
    libssh2_session_disconnect(session->ssh, "Closed by the user");
    libssh2_session_free(session->ssh);
    // Comes last, since the library's final sends still reach this object through the callbacks.
    delete session;
}

int SSHHandshake(HSSH session) {
    if (session == nullptr) {
        return fail(WSAEFAULT);
    }
    const int result =
        run_step(*session, [&] { return libssh2_session_handshake(session->ssh, session->fd); });
    // Only failures of the exchange itself get WSAESSHHANDSHAKE. Waiting and lost connections fall
    // through to step_result, which has its own answers for them.
    if (result < 0 && result != LIBSSH2_ERROR_EAGAIN && !connection_error(result)) {
        return session_fail(*session, WSAESSHHANDSHAKE, "SSH handshake failed: " + library_message(*session));
    }
    return step_result(*session, result);
}

int SSHGetHostKey(HSSH session, SSHHOSTKEY* key) {
    if (session == nullptr || key == nullptr) {
        return fail(WSAEFAULT);
    }
    size_t length = 0;
    int type = 0;
    const char* blob = libssh2_session_hostkey(session->ssh, &length, &type);
    const char* hash = libssh2_hostkey_hash(session->ssh, LIBSSH2_HOSTKEY_HASH_SHA256);
    // Before the key exchange the library has neither key nor hash, which is reported as
    // WSAENOTCONN.
    if (blob == nullptr || hash == nullptr) {
        return fail(WSAENOTCONN);
    }
    // Stays in place when no row of kKeyTypes matches the library's type.
    copy_text(key->type, sizeof key->type, "unknown");
    for (const auto& known : kKeyTypes) {
        if (known.hostKeyType == type) {
            copy_text(key->type, sizeof key->type, known.name);
        }
    }
    // The hash is 32 raw bytes that may contain zeros, so its length is passed and not measured.
    const auto fingerprint = sha256_fingerprint_of_hash(reinterpret_cast<const unsigned char*>(hash), 32);
    copy_text(key->fingerprint, sizeof key->fingerprint, fingerprint);
    return 0;
}

int SSHGetFailure(HSSH session, char* text, int length) {
    if (session == nullptr || text == nullptr || length <= 0) {
        return fail(WSAEFAULT);
    }
    // Reading the failure does not clear it. The returned length is that of the text after any
    // cut: "Connection lost" with a `length` of 8 gives "Connect" and 7.
    copy_text(text, static_cast<size_t>(length), session->failure);
    return static_cast<int>(std::strlen(text));
}
