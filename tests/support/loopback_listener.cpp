/*
 * Sets up and takes down what a server thread polls: a listener and a pipe whose only message is
 * that it is time to end. The two functions are a pair, and the second also clears up after a
 * first that failed halfway.
 */
#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool open_loopback_listener(int backlog, int& listener, int wake[2], int& port) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Descriptors opened before a failing step stay in the caller's variables for
    // stop_loopback_server to close.
    if (listener < 0 || ::pipe2(wake, O_CLOEXEC) != 0 ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    port = ntohs(address.sin_port);
    return true;
}

void stop_loopback_server(std::thread& thread, int& listener, int wake[2]) {
    // No thread was started if opening failed, and then there is nobody to wake.
    if (thread.joinable()) {
        [[maybe_unused]] ssize_t written = ::write(wake[1], "x", 1);
        thread.join();
    }
    // Closed only after the join, since the thread polls these descriptors until it ends.
    for (int* fd : {&listener, &wake[0], &wake[1]}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}
