/*
 * Loads winsock.dll at run time and fills the global table socketApi, through which socket
 * functions are then called. LoadSocketLibrary clears the table, loads the library, has
 * bind_entries look the functions up by name and calls WSAStartup last; the first step that fails
 * shows a message and ends the load with -1. ReleaseSocketLibrary cleans up, frees the library and
 * empties the table, so calls through it belong between the two.
 */
#include "net/socket_api.h"

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"

SocketApi socketApi;

namespace {

// The entries in the order they are looked up, with the message shown when one is missing.
struct EntrySpec {
    const char* name;
    // Points at a member of socketApi, so storing through it sets that member.
    void** slot;
    const char* missing;
};

// The members have different function pointer types; viewing their addresses as void** lets one
// array hold them all. The compiler no longer checks the pairing, so a name put beside the wrong
// member would bind without complaint.
template <typename Proc>
void** slot_of(Proc& proc) {
    return reinterpret_cast<void**>(&proc);
}

void complain(const char* text, UINT flags) {
    MessageBox(nullptr, text, "Error", flags);
}

bool bind_entries() {
    SocketApi& api = socketApi;
    const EntrySpec entries[] = {
        {"recv", slot_of(api.recv), "Failed to get recv address"},
        {"WSAStartup", slot_of(api.WSAStartup), "Failed to get WSAStartup address"},
        {"send", slot_of(api.send), "Failed to get send address"},
        {"socket", slot_of(api.socket), "Failed to load socket Address"},
        {"ioctlsocket", slot_of(api.ioctlsocket), "Failed to load ioctlsocket address"},
        {"getsockopt", slot_of(api.getsockopt), "Failed to getsockopt address"},
        {"setsockopt", slot_of(api.setsockopt), "Failed to setsockopt address"},
        {"WSACleanup", slot_of(api.WSACleanup), "Failed to get WSACleanup address"},
        {"gethostbyname", slot_of(api.gethostbyname), "Failed to get gethostbynamePtr"},
        {"gethostbyaddr", slot_of(api.gethostbyaddr), "Failed to get gethostbyaddrPtr"},
        {"getservbyname", slot_of(api.getservbyname), "Failed to getservbyname address"},
        {"htons", slot_of(api.htons), "Failed to get htons address"},
        {"connect", slot_of(api.connect), "Failed to get connectPtr"},
        {"closesocket", slot_of(api.closesocket), "Failed to get closesocketPtr"},
        {"shutdown", slot_of(api.shutdown), "Failed to get shutdown address"},
        {"WSACancelASyncRequest", slot_of(api.WSACancelAsyncRequest),
         "Failed to get WSACancelAsyncRequestPtr"},
        {"inet_addr", slot_of(api.inet_addr), "Failed to get inet_addrPtr"},
        {"WSAAsyncGetHostByName", slot_of(api.WSAAsyncGetHostByName),
         "Failed to get WSAAsyncGetHostByNamePtr address"},
        {"WSAAsyncGetHostByAddr", slot_of(api.WSAAsyncGetHostByAddr),
         "Failed to WSAAsyncGetHostByAddr address"},
        {"WSAAsyncGetServByName", slot_of(api.WSAAsyncGetServByName),
         "Failed to WSAAsyncGetServByName address"},
        {"WSAAsyncSelect", slot_of(api.WSAAsyncSelect), "Failed to get WSAAsyncSelectPtr"},
        {"WSAGetLastError", slot_of(api.WSAGetLastError), "Failed to WSAGetLastError address"},
        {"bind", slot_of(api.bind), "Failed to bind address"},
        {"listen", slot_of(api.listen), "Failed to listen address"},
        {"getsockname", slot_of(api.getsockname), "Failed to getsockname address"},
        {"accept", slot_of(api.accept), "Failed to accept address"},
        {"WSATextToAddress", slot_of(api.WSATextToAddress), "Failed to get WSATextToAddress address"},
        {"WSAAddressToText", slot_of(api.WSAAddressToText), "Failed to get WSAAddressToText address"},
        {"WSAAsyncGetHostAddresses", slot_of(api.WSAAsyncGetHostAddresses),
         "Failed to get WSAAsyncGetHostAddresses address"},
        {"WSAConnectAddresses", slot_of(api.WSAConnectAddresses),
         "Failed to get WSAConnectAddresses address"},
        {"WSABindAddress", slot_of(api.WSABindAddress), "Failed to get WSABindAddress address"},
        {"WSAGetLocalAddress", slot_of(api.WSAGetLocalAddress), "Failed to get WSAGetLocalAddress address"},
        {"WSAGetPeerAddress", slot_of(api.WSAGetPeerAddress), "Failed to get WSAGetPeerAddress address"},
        {"WSAStartTls", slot_of(api.WSAStartTls), "Failed to get WSAStartTls address"},
        {"WSAGetTlsFailure", slot_of(api.WSAGetTlsFailure), "Failed to get WSAGetTlsFailure address"},
        {"WSAStartTlsResuming", slot_of(api.WSAStartTlsResuming),
         "Failed to get WSAStartTlsResuming address"},
        {"WSAGetTlsPeer", slot_of(api.WSAGetTlsPeer), "Failed to get WSAGetTlsPeer address"},
        {"WSATrustTlsPeer", slot_of(api.WSATrustTlsPeer), "Failed to get WSATrustTlsPeer address"},
    };
    for (const EntrySpec& entry : entries) {
        // The result is stored before it is tested: were "send" missing, recv and WSAStartup would
        // be set, send null, and the later members still null from the clearing in
        // LoadSocketLibrary.
        FARPROC proc = GetProcAddress(api.library, entry.name);
        *entry.slot = reinterpret_cast<void*>(proc);
        if (!proc) {
            complain(entry.missing, MB_TASKMODAL | MB_ICONSTOP);
            return false;
        }
    }
    return true;
}

}  // namespace

int LoadSocketLibrary() {
    socketApi = SocketApi{};
    HINSTANCE library = LoadLibrary("winsock.dll");
    // By the 16-bit Windows convention LoadLibrary reports failure as a value below 32, so a test
    // for null alone would take an error code for a library.
    if (index_from_handle(library) < 32) {
        complain("Failed to load winsock library", MB_TASKMODAL | MB_ICONSTOP);
        return -1;
    }
    // bind_entries reads the handle from the table, so it must be stored first. After a failed
    // bind it stays there, where ReleaseSocketLibrary finds it to free.
    socketApi.library = library;
    if (!bind_entries()) {
        return -1;
    }
    WSADATA data{};
    // 0x0101 asks for Winsock 1.1, one byte each for the major and minor version.
    if (socketApi.WSAStartup(0x0101, &data) != 0) {
        complain("Could not initialize socket start up", MB_ICONSTOP);
        return -1;
    }
    return 0;
}

void ReleaseSocketLibrary() {
    if (!socketApi.library) {
        return;
    }
    // The pointer is null when binding stopped before this entry. The call has to precede
    // FreeLibrary, because its code lives in the library.
    if (socketApi.WSACleanup) {
        socketApi.WSACleanup();
    }
    FreeLibrary(socketApi.library);
    // No pointer into the freed library remains, and the null handle makes a second call return at
    // once.
    socketApi = SocketApi{};
}
