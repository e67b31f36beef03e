/*
 * Gives OpenSSL a custom BIO whose writes use send() with MSG_NOSIGNAL. The method table is built
 * once and shared, while each BIO carries its own descriptor. Failed calls return 0, and the retry
 * flags tell OpenSSL whether to wait or give up.
 */
#include "platform/tls/socket_bio.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>

namespace {

// The number itself is stored in the data pointer, so there is nothing to free.
int descriptor_of(BIO* bio) {
    return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
}

bool worth_retrying(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

int write_bytes(BIO* bio, const char* bytes, size_t length, size_t* written) {
    // A flag left from an earlier call would make a fatal error look like a wait.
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
    BIO_clear_retry_flags(bio);
    const ssize_t received = ::recv(descriptor_of(bio), bytes, length, 0);
    if (received < 0) {
        if (worth_retrying(errno)) {
            BIO_set_retry_read(bio);
        }
        return 0;
    }
    *read = static_cast<size_t>(received);
    // 0 bytes is the peer's end of the stream: a failed read without retry tells OpenSSL so.
    return received > 0 ? 1 : 0;
}

long control(BIO*, int command, long, void*) {
    // Nothing is buffered here, but OpenSSL flushes during the handshake and needs a success.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int create(BIO* bio) {
    // OpenSSL refuses to read or write through a BIO not marked as initialised.
    BIO_set_init(bio, 1);
    return 1;
}

BIO_METHOD* socket_method() {
    // Runs once; a null result is kept too.
    static BIO_METHOD* method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "non-signalling socket");
        if (made != nullptr) {
            BIO_meth_set_write_ex(made, write_bytes);
            BIO_meth_set_read_ex(made, read_bytes);
            BIO_meth_set_ctrl(made, control);
            BIO_meth_set_create(made, create);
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
        BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
    }
    return bio;
}
