/*
 * Carries OpenSSL's traffic over a socket descriptor through a custom BIO. socket_bio builds it
 * from one method table shared by the process and hangs a heap record, the descriptor and an
 * end-of-stream flag, on the BIO's data pointer. Reads, writes and control queries find that
 * record through the pointer, so it must be attached before the first of them runs. A call that
 * could not proceed returns 0 with a retry flag set, which OpenSSL reports as want-read or
 * want-write. Freeing the BIO deletes the record but leaves the descriptor open.
 */
#include "platform/tls/socket_bio.h"

#include <sys/socket.h>

#include <cerrno>

namespace {

struct SocketTransport {
    int fd;
    bool ended = false;  // the peer's end of the stream has been read
};

SocketTransport& transport_of(BIO* bio) {
    return *static_cast<SocketTransport*>(BIO_get_data(bio));
}

int descriptor_of(BIO* bio) {
    return transport_of(bio).fd;
}

bool worth_retrying(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

int write_bytes(BIO* bio, const char* bytes, size_t length, size_t* written) {
    BIO_clear_retry_flags(bio);
    const ssize_t sent = ::send(descriptor_of(bio), bytes, length, MSG_NOSIGNAL);
    if (sent < 0) {
        if (worth_retrying(errno)) {
            BIO_set_retry_write(bio);
        }
        return 0;
    }
    *written = static_cast<size_t>(sent);
    return 1;
}

int read_bytes(BIO* bio, char* bytes, size_t length, size_t* read) {
    // Flags left from an earlier call would make a hard error or the end of the stream look like a
    // reason to try again.
    BIO_clear_retry_flags(bio);
    const ssize_t received = ::recv(descriptor_of(bio), bytes, length, 0);
    if (received < 0) {
        if (worth_retrying(errno)) {
            BIO_set_retry_read(bio);
        }
        return 0;
    }
    *read = static_cast<size_t>(received);
    // 0 bytes is the peer's end of the stream: a failed read without retry tells OpenSSL so, and the
    // end asked for afterwards lets it tell a stream cut before close_notify from a broken one.
    transport_of(bio).ended = received == 0;
    return received > 0 ? 1 : 0;
}

long control(BIO* bio, int command, long, void*) {
    switch (command) {
        // Nothing is buffered here, but OpenSSL flushes during the handshake and takes 0 as a
        // failure.
        case BIO_CTRL_FLUSH:
            return 1;
        case BIO_CTRL_EOF:
            return transport_of(bio).ended ? 1 : 0;
        default:
            return 0;
    }
}

int create(BIO* bio) {
    // OpenSSL refuses to read or write through a BIO that is not marked initialised.
    BIO_set_init(bio, 1);
    return 1;
}

int destroy(BIO* bio) {
    delete static_cast<SocketTransport*>(BIO_get_data(bio));
    BIO_set_data(bio, nullptr);
    return 1;
}

BIO_METHOD* socket_method() {
    static BIO_METHOD* method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "non-signalling socket");
        if (made != nullptr) {
            BIO_meth_set_write_ex(made, write_bytes);
            BIO_meth_set_read_ex(made, read_bytes);
            BIO_meth_set_ctrl(made, control);
            BIO_meth_set_create(made, create);
            BIO_meth_set_destroy(made, destroy);
        }
        return made;
    }();
    return method;
}

}  // namespace

BIO* socket_bio(int fd) {
    BIO_METHOD* method = socket_method();
    BIO* bio = method != nullptr ? BIO_new(method) : nullptr;
    if (bio != nullptr) {
        BIO_set_data(bio, new SocketTransport{fd});
    }
    return bio;
}
