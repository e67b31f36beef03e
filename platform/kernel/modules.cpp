// The module table behind LoadLibrary: the platform's own modules, found by name.
#include <cstdint>

#include "platform/kernel/ctl3d.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"
#include "platform/winsock/extensions.h"

namespace {

// Returned through the HINSTANCE itself, so a failed LoadLibrary gives a small non-null value; a
// test for null alone would miss it.
constexpr uintptr_t MODULE_NOT_FOUND = 2;
// Well above the error codes below 32, and apart from the numbers of the other handle kinds.
constexpr uintptr_t FIRST_MODULE_HANDLE = 0x4000;

// Refers to its module by position, so a record is valid only for the table it was made from.
struct LoadedModule {
    size_t tableIndex;
    // Starts at 1 and stays above 0 while the record exists; FreeLibrary removes the record on
    // reaching 0.
    int references;
};

std::vector<ModuleDefinition> builtin_modules() {
    return {
        {"CTL3DV2.DLL", ctl3d_module_entries()},
        {"winsock.dll", winsock_module_entries()},
    };
}

// The two members belong together: whoever replaces the table must also empty the loaded modules,
// as set_module_table does.
struct ModuleState {
    std::vector<ModuleDefinition> table = builtin_modules();
    HandleTable<LoadedModule> loaded{FIRST_MODULE_HANDLE, UINTPTR_MAX};
};

// Built on first use, so a call made during another file's static initialization still finds a
// complete table.
ModuleState& modules() {
    static ModuleState state;
    return state;
}

// The table index of the named module, or the table's size.
size_t module_index(const char* name) {
    // The whole name must match apart from case: "WINSOCK.DLL" finds the second built-in module,
    // but "winsock" or a name with a path finds none. The name must not be null, since it becomes
    // a string_view.
    const std::vector<ModuleDefinition>& table = modules().table;
    size_t index = 0;
    while (index < table.size() && !equal_ignoring_case(table[index].name, name)) {
        ++index;
    }
    return index;
}

// Gives the handle a module already has, so that loading it again shares one record. 0 can mean
// "not loaded" because handles start at FIRST_MODULE_HANDLE.
uintptr_t loaded_handle(size_t tableIndex) {
    for (auto& [handle, module] : modules().loaded.entries()) {
        if (module.tableIndex == tableIndex) {
            return handle;
        }
    }
    return 0;
}

// Entry names below 0x10000 would be ordinals, which no module here has.
bool is_entry_name(const char* entry) {
    // Looks at the pointer's value, not at the text. Null fails as well, so this must come before
    // anything reads the name.
    return reinterpret_cast<uintptr_t>(entry) >= 0x10000;
}

// The entry passes through its declared pointer type, so a function whose signature drifts from the
// type that the binder casts back to does not compile.
template <typename Proc>
ModuleEntry winsock_entry(const char* name, Proc proc) {
    // The cast erases the signature; a caller has to cast back to the same Proc type before
    // calling.
    return ModuleEntry{name, reinterpret_cast<FARPROC>(proc)};
}

}  // namespace

std::vector<ModuleEntry> winsock_module_entries() {
    return {
        winsock_entry<RECVPROC>("recv", ws_recv),
        winsock_entry<WSASTARTUPPROC>("WSAStartup", WSAStartup),
        winsock_entry<SENDPROC>("send", ws_send),
        winsock_entry<SOCKETPROC>("socket", ws_socket),
        winsock_entry<IOCTLSOCKETPROC>("ioctlsocket", ioctlsocket),
        winsock_entry<GETSOCKOPTPROC>("getsockopt", ws_getsockopt),
        winsock_entry<SETSOCKOPTPROC>("setsockopt", ws_setsockopt),
        winsock_entry<WSACLEANUPPROC>("WSACleanup", WSACleanup),
        winsock_entry<GETHOSTBYNAMEPROC>("gethostbyname", ws_gethostbyname),
        winsock_entry<GETHOSTBYADDRPROC>("gethostbyaddr", ws_gethostbyaddr),
        winsock_entry<GETSERVBYNAMEPROC>("getservbyname", ws_getservbyname),
        winsock_entry<HTONSPROC>("htons", ws_htons),
        winsock_entry<CONNECTPROC>("connect", ws_connect),
        winsock_entry<CLOSESOCKETPROC>("closesocket", closesocket),
        // Found under "WSACancelASyncRequest" too: entry names match without regard to case.
        winsock_entry<WSACANCELASYNCREQUESTPROC>("WSACancelAsyncRequest", WSACancelAsyncRequest),
        winsock_entry<INETADDRPROC>("inet_addr", ws_inet_addr),
        winsock_entry<WSAASYNCGETHOSTBYNAMEPROC>("WSAAsyncGetHostByName", WSAAsyncGetHostByName),
        winsock_entry<WSAASYNCGETHOSTBYADDRPROC>("WSAAsyncGetHostByAddr", WSAAsyncGetHostByAddr),
        winsock_entry<WSAASYNCGETSERVBYNAMEPROC>("WSAAsyncGetServByName", WSAAsyncGetServByName),
        winsock_entry<WSAASYNCSELECTPROC>("WSAAsyncSelect", WSAAsyncSelect),
        winsock_entry<WSAGETLASTERRORPROC>("WSAGetLastError", WSAGetLastError),
        winsock_entry<BINDPROC>("bind", ws_bind),
        winsock_entry<LISTENPROC>("listen", ws_listen),
        winsock_entry<GETSOCKNAMEPROC>("getsockname", ws_getsockname),
        winsock_entry<ACCEPTPROC>("accept", ws_accept),
        winsock_entry<SHUTDOWNPROC>("shutdown", ws_shutdown),
        // The platform's own extensions.
        winsock_entry<WSATEXTTOADDRESSPROC>("WSATextToAddress", WSATextToAddress),
        winsock_entry<WSAADDRESSTOTEXTPROC>("WSAAddressToText", WSAAddressToText),
        winsock_entry<WSAASYNCGETHOSTADDRESSESPROC>("WSAAsyncGetHostAddresses", WSAAsyncGetHostAddresses),
        winsock_entry<WSACONNECTADDRESSESPROC>("WSAConnectAddresses", WSAConnectAddresses),
        winsock_entry<WSABINDADDRESSPROC>("WSABindAddress", WSABindAddress),
        winsock_entry<WSAGETLOCALADDRESSPROC>("WSAGetLocalAddress", WSAGetLocalAddress),
        winsock_entry<WSAGETPEERADDRESSPROC>("WSAGetPeerAddress", WSAGetPeerAddress),
        winsock_entry<WSASTARTTLSPROC>("WSAStartTls", WSAStartTls),
        winsock_entry<WSAGETTLSFAILUREPROC>("WSAGetTlsFailure", WSAGetTlsFailure),
        winsock_entry<WSASTARTTLSRESUMINGPROC>("WSAStartTlsResuming", WSAStartTlsResuming),
        winsock_entry<WSAGETTLSPEERPROC>("WSAGetTlsPeer", WSAGetTlsPeer),
        winsock_entry<WSATRUSTTLSPEERPROC>("WSATrustTlsPeer", WSATrustTlsPeer),
    };
}

// Loads by finding the name in the table and counting a reference; no file is opened. A null name
// takes the same way out as an unknown one.
HINSTANCE LoadLibrary(const char* name) {
    size_t index = name != nullptr ? module_index(name) : modules().table.size();
    if (index == modules().table.size()) {
        return handle_from_index<HINSTANCE>(MODULE_NOT_FOUND);
    }
    uintptr_t handle = loaded_handle(index);
    if (handle != 0) {
        // The handle was just read from the same table, so find has a record to return here.
        ++modules().loaded.find(handle)->references;
        return handle_from_index<HINSTANCE>(handle);
    }
    handle = modules().loaded.add(LoadedModule{index, 1});
    return handle_from_index<HINSTANCE>(handle != 0 ? handle : MODULE_NOT_FOUND);
}

// Resolves the handle to its record, the record to its module, and then searches that module's
// entries in order; the first match wins.
FARPROC GetProcAddress(HINSTANCE module, const char* entry) {
    LoadedModule* loaded = modules().loaded.find(index_from_handle(module));
    if (loaded == nullptr || !is_entry_name(entry)) {
        return nullptr;
    }
    for (const ModuleEntry& candidate : modules().table[loaded->tableIndex].entries) {
        // The null check comes first because a string_view cannot be made from a null pointer.
        if (candidate.name != nullptr && equal_ignoring_case(candidate.name, entry)) {
            return candidate.proc;
        }
    }
    return nullptr;
}

// Undoes one LoadLibrary: after two loads of a module, the first call leaves the handle working
// and the second removes it. An unknown handle is ignored.
void FreeLibrary(HINSTANCE module) {
    LoadedModule* loaded = modules().loaded.find(index_from_handle(module));
    if (loaded != nullptr && --loaded->references == 0) {
        // Only the record goes, and `loaded` must not be used after this.
        modules().loaded.remove(index_from_handle(module));
    }
}

// Clearing the loaded modules keeps old indexes from reaching into the new table, where they could
// name another module or lie past its end.
void set_module_table(std::vector<ModuleDefinition> table) {
    modules().table = std::move(table);
    modules().loaded.clear();
}

void reset_module_table() {
    set_module_table(builtin_modules());
}

// Counts modules, not references: one module loaded twice counts once.
int loaded_module_count() {
    return modules().loaded.size();
}
