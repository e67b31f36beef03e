// The extension's addresses of either family: text, naming, and the connect that tries a list.
#include "platform/winsock/address_connect.h"

#include <cerrno>

#include "platform/winsock/addresses.h"
#include "platform/winsock/errors.h"

namespace {

// The bsd_ calls return a negative errno. fail_with_errno() takes it as it is, while
// wsa_error_from_errno() is given the positive number.
int result_of(int done) {
    return done < 0 ? fail_with_errno(done) : 0;
}

// Before anything else, so that no step works on the descriptor's old family.
bool renew_descriptor(SocketRecord& s, bool ipv6) {
    const int done = bsd_renew_tcp_socket(s.fd, ipv6, s.nonBlocking);
    if (done < 0) {
        s.lastConnectError = wsa_error_from_errno(-done);
        return false;
    }
    // Changed only after success, because connect_next_address() compares it with the family of
    // the next address.
    s.ipv6 = ipv6;
    return true;
}

using EndpointCall = int (*)(int, IpEndpoint*);

// Shared body of the local and peer queries, which differ only in `call`. The caller's address is
// written only on success.
int report_endpoint(SOCKET s, NETADDRESS* address, EndpointCall call) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (address == nullptr) {
        return fail(WSAEFAULT);
    }
    IpEndpoint endpoint;
    const int done = call(record->fd, &endpoint);
    if (done < 0) {
        return fail_with_errno(done);
    }
    *address = net_address_from_endpoint(endpoint);
    return 0;
}

}  // namespace

// True means that an attempt is under way or already through, not that the peer has accepted.
// False means the list ran out, with the last failure in lastConnectError.
bool connect_next_address(SocketRecord& s, bool firstTry) {
    while (!s.untriedAddresses.empty()) {
        const IpEndpoint next = s.untriedAddresses.front();
        // Removed before the attempt, so a later call goes on with the address after it.
        s.untriedAddresses.erase(s.untriedAddresses.begin());
        // After a failed connect each further address gets a new descriptor; the first needs one
        // only if its family differs. An IPv4 socket given an IPv6 and then an IPv4 address is
        // renewed for the first, and again for the second if the first fails.
        if ((!firstTry || next.ipv6 != s.ipv6) && !renew_descriptor(s, next.ipv6)) {
            continue;
        }
        // Cleared only once a connect is about to use the descriptor; a failed renewal leaves it
        // as it was.
        firstTry = false;
        const int done = bsd_connect_ip(s.fd, next);
        if (done == 0 || done == -EINPROGRESS) {
            // Settled by the next poll, as ws_connect does, so that FD_CONNECT follows either way.
            s.connecting = true;
            return true;
        }
        s.lastConnectError = wsa_error_from_errno(-done);
    }
    return false;
}

int WSAConnectAddresses(SOCKET s, const NETADDRESS* list, int count) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (list == nullptr || count <= 0) {
        return fail(WSAEFAULT);
    }
    if (record->connected || record->connecting || record->listening) {
        // A listening socket also gets WSAEISCONN; only a pending connect gets WSAEALREADY.
        return fail(record->connecting ? WSAEALREADY : WSAEISCONN);
    }
    // The whole list is converted before the record is touched, so one bad address fails the call
    // and leaves the socket as it was.
    std::vector<IpEndpoint> endpoints;
    for (int i = 0; i < count; ++i) {
        IpEndpoint endpoint;
        const int error = endpoint_from_net_address(&list[i], &endpoint);
        if (error != 0) {
            return fail(error);
        }
        endpoints.push_back(endpoint);
    }
    record->untriedAddresses = std::move(endpoints);
    // Replaces any error of an earlier connect; each address that fails then overwrites it.
    record->lastConnectError = WSAECONNREFUSED;
    if (!connect_next_address(*record, true)) {
        return fail(record->lastConnectError);
    }
    // A non-blocking caller gets WSAEWOULDBLOCK even if the connect finished at once, since the
    // outcome is settled by a later poll.
    return record->nonBlocking ? fail(WSAEWOULDBLOCK) : 0;
}

int WSABindAddress(SOCKET s, const NETADDRESS* local) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    IpEndpoint endpoint;
    const int error = endpoint_from_net_address(local, &endpoint);
    if (error != 0) {
        return fail(error);
    }
    if (record->connected || record->connecting || record->listening) {
        return fail(WSAEINVAL);
    }
    // A socket's family is fixed when it is created, so binding to the other family takes a new
    // descriptor first.
    if (endpoint.ipv6 != record->ipv6) {
        const int done = bsd_renew_tcp_socket(record->fd, endpoint.ipv6, record->nonBlocking);
        if (done < 0) {
            return fail_with_errno(done);
        }
        record->ipv6 = endpoint.ipv6;
    }
    return result_of(bsd_bind_ip(record->fd, endpoint));
}

int WSAGetLocalAddress(SOCKET s, NETADDRESS* address) {
    return report_endpoint(s, address, bsd_local_ip);
}

int WSAGetPeerAddress(SOCKET s, NETADDRESS* address) {
    return report_endpoint(s, address, bsd_peer_ip);
}

int WSATextToAddress(const char* text, NETADDRESS* address) {
    IpEndpoint endpoint;
    if (address == nullptr) {
        return fail(WSAEFAULT);
    }
    // Null and unreadable text give the same error, and `address` stays unwritten.
    if (text == nullptr || !bsd_parse_ip(text, &endpoint)) {
        return fail(WSAEINVAL);
    }
    *address = net_address_from_endpoint(endpoint);
    return 0;
}

// Returns the length without the terminator, but the buffer must have room for it: a text of 8
// characters needs a `length` of at least 9 and returns 8. When the room is too small nothing is
// copied.
int WSAAddressToText(const NETADDRESS* address, char* text, int length) {
    IpEndpoint endpoint;
    const int error = endpoint_from_net_address(address, &endpoint);
    if (error != 0) {
        return fail(error);
    }
    char buffer[MAXADDRESSTEXT];
    bsd_ip_text(endpoint, buffer, sizeof buffer);
    const int needed = static_cast<int>(std::char_traits<char>::length(buffer));
    if (text == nullptr || length <= needed) {
        return fail(WSAEFAULT);
    }
    std::char_traits<char>::copy(text, buffer, static_cast<size_t>(needed) + 1);
    return needed;
}
