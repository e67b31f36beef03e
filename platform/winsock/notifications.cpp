#include "platform/winsock/notifications.h"

#include <cstddef>  // before input_sources.h, which uses size_t without it
#include <vector>

#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/winsock/address_connect.h"
#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/errors.h"
#include "platform/winsock/secure_channel.h"

namespace {

bool selected(const SocketRecord& s, LONG event) {
    return (s.events & event) != 0;
}

void post(SOCKET handle, const SocketRecord& s, LONG event, int error) {
    post_socket_event(handle, s, event, error);
}

// Once the peer has closed, the descriptor stays readable for good; it is polled only while a
// notification is due, and then it comes back at once.
bool receive_notification_due(const SocketRecord& s) {
    if (bsd_bytes_pending(s.fd) > 0) {
        return selected(s, FD_READ) && s.readEnabled;
    }
    return selected(s, FD_CLOSE) && !s.closePosted;
}

short notification_events(const SocketRecord& s) {
    if (s.window == nullptr) {
        return 0;
    }
    if (s.connecting) {
        return POLLOUT;
    }
    if (s.tlsPhase == TlsPhase::awaiting_trust) {
        return 0;  // nothing moves until the application has decided
    }
    if (s.tlsPhase == TlsPhase::handshaking || s.tlsPhase == TlsPhase::established) {
        return tls_poll_events(s);
    }
    if (s.listening) {
        return selected(s, FD_ACCEPT) && s.acceptEnabled ? POLLIN : 0;
    }
    if (!s.connected) {
        return 0;
    }
    short events = 0;
    if (s.peerClosed) {
        events |= receive_notification_due(s) ? POLLIN : 0;
    } else {
        events |= selected(s, FD_READ) && s.readEnabled ? POLLIN : 0;
        events |= selected(s, FD_CLOSE) && !s.closePosted ? POLLRDHUP : 0;
    }
    events |= selected(s, FD_WRITE) && s.writeEnabled ? POLLOUT : 0;
    return events;
}

short poll_events(const SocketRecord& s) {
    const bool awaited = s.inputAwaited && (s.connected || s.listening) && in_polling_wait();
    return static_cast<short>(notification_events(s) | (awaited ? POLLIN : 0));
}

// A failed try goes on to the next address of WSAConnectAddresses, while there is one.
void finish_connect(SOCKET handle, SocketRecord& s) {
    const int error = bsd_take_error(s.fd);
    s.connecting = false;
    if (error != 0) {
        s.lastConnectError = wsa_error_from_errno(error);
        if (!connect_next_address(s, false)) {
            finish_socket_connect(handle, s, s.lastConnectError);
        }
        return;
    }
    note_socket_activity();
    if (s.tlsPhase == TlsPhase::awaiting_connect) {
        s.connected = true;
        tls_begin_handshake(handle, s);
        return;
    }
    finish_socket_connect(handle, s, 0);
}

void note_peer_state(SocketRecord& s, short revents) {
    if (revents & (POLLERR | POLLHUP)) {
        // Reading the error clears it, so later calls report it from the record instead.
        const int error = bsd_take_error(s.fd);
        s.lostError = error != 0 ? wsa_error_from_errno(error) : s.lostError;
        s.peerClosed = true;
    }
    if (revents & POLLRDHUP) {
        s.peerClosed = true;
    }
}

void post_receive_events(SOCKET handle, SocketRecord& s, short revents) {
    const int pending = bsd_bytes_pending(s.fd);
    if (pending > 0 && selected(s, FD_READ) && s.readEnabled) {
        post(handle, s, FD_READ, 0);
        s.readEnabled = false;
    }
    if (pending == 0 && (revents & POLLIN)) {
        s.peerClosed = true;  // readable with nothing to read: the end of the stream
    }
    if (pending == 0 && s.peerClosed && selected(s, FD_CLOSE) && !s.closePosted) {
        post(handle, s, FD_CLOSE, s.lostError);
        s.closePosted = true;
    }
}

void on_ready(SOCKET handle, SocketRecord& s, short revents) {
    if (s.connecting) {
        finish_connect(handle, s);
        if (!s.connected || s.tlsPhase != TlsPhase::none) {
            return;
        }
    }
    if (s.tlsPhase == TlsPhase::awaiting_trust) {
        return;
    }
    if (s.tlsPhase == TlsPhase::handshaking || s.tlsPhase == TlsPhase::established) {
        tls_on_ready(handle, s, revents);
        return;
    }
    if (s.listening) {
        if ((revents & POLLIN) && selected(s, FD_ACCEPT) && s.acceptEnabled) {
            post(handle, s, FD_ACCEPT, 0);
            s.acceptEnabled = false;
        }
        return;
    }
    note_peer_state(s, revents);
    // A send waiting for room hears of a reset too, or it would wait for good: the error comes along.
    if ((revents & (POLLOUT | POLLERR | POLLHUP)) && selected(s, FD_WRITE) && s.writeEnabled) {
        post(handle, s, FD_WRITE, s.lostError);
        s.writeEnabled = false;
    }
    post_receive_events(handle, s, revents);
}

class SocketNotifications final : public InputSource {
  public:
    void add_poll_fds(std::vector<pollfd>& fds) override {
        polled_.clear();
        for (auto& [handle, record] : open_sockets()) {
            const short events = poll_events(record);
            if (events != 0) {
                fds.push_back(pollfd{record.fd, events, 0});
                polled_.push_back(handle);
            }
        }
    }

    // A socket closed since add_poll_fds (by the display's handlers) is no longer in the table.
    void handle_poll_fds(const pollfd* fds, size_t count) override {
        for (size_t i = 0; i < count && i < polled_.size(); ++i) {
            auto found = open_sockets().find(polled_[i]);
            if (fds[i].revents != 0 && found != open_sockets().end()) {
                // Once: input nobody reads must not keep every later wait awake.
                if (in_polling_wait() && (fds[i].revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) {
                    found->second.inputAwaited = false;
                }
                on_ready(polled_[i], found->second, fds[i].revents);
            }
        }
    }

  private:
    std::vector<SOCKET> polled_;
};

SocketNotifications notifications;

}  // namespace

void post_socket_event(SOCKET handle, const SocketRecord& s, LONG event, int error) {
    if (s.window != nullptr && selected(s, event)) {
        PostMessage(s.window, s.message, handle, WSAMAKESELECTREPLY(event, error));
    }
}

void finish_socket_connect(SOCKET handle, SocketRecord& s, int error) {
    s.connected = error == 0;
    s.writeEnabled = s.connected;
    s.untriedAddresses.clear();
    post(handle, s, FD_CONNECT, error);
}

void start_socket_notifications() {
    register_input_source(&notifications);
}

void stop_socket_notifications() {
    unregister_input_source(&notifications);
}

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, LONG events) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (events != 0 && !IsWindow(window)) {
        return fail(WSAEINVAL);
    }
    // The program selects anew at every step of a transfer; the descriptor needs telling once.
    const int done = record->nonBlocking ? 0 : bsd_set_nonblocking(record->fd, true);
    if (done < 0) {
        return fail_with_errno(done);
    }
    record->nonBlocking = true;
    record->window = events != 0 ? window : nullptr;
    record->message = events != 0 ? message : 0;
    record->events = events;
    record->readEnabled = true;
    record->acceptEnabled = true;
    record->writeEnabled = record->connected;
    record->closePosted = false;
    return 0;
}
