// How much processor time a wait for a silent server costs: the control connection is open, the
// server says nothing, and the program waits as the reply reader does (one message step, one byte
// asked for) for the given time. Prints the processor time as a percentage of one core.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "entry/transfer_state.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "windows/main_windows.h"

namespace {

LRESULT quiet_window(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_CTRL_EVENT && WSAGETSELECTEVENT(lParam) == FD_WRITE) {
        transferState.controlWritable = 1;
    }
    return message < WM_USER ? DefWindowProc(hwnd, message, wParam, lParam) : 0;
}

// A listener on 127.0.0.1 that accepts and never answers; our end connected as a control socket.
bool connect_to_silent_server() {
    SOCKET listener = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ws_htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (ws_bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ws_listen(listener, 1) != 0 ||
        ws_getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    const SOCKET control = socketApi.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socketApi.connect(control, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ws_accept(listener, nullptr, nullptr) == INVALID_SOCKET) {
        return false;
    }
    transferState.controlSocket = control;
    transferState.connected = 1;
    OpenReceiveBuffer(transferState);  // non-blocking, selected for FD_WRITE and FD_CLOSE as after a connect
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const DWORD waitMilliseconds = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 5000;
    appInstance = handle_from_index<HINSTANCE>(1);
    WNDCLASS wc{};
    wc.lpfnWndProc = quiet_window;
    wc.hInstance = appInstance;
    wc.lpszClassName = "bench";
    RegisterClass(&wc);
    mainWindow = CreateWindow("bench", "bench", 0, 0, 0, 10, 10, nullptr, nullptr, appInstance, nullptr);
    if (LoadSocketLibrary() != 0 || !connect_to_silent_server()) {
        std::fputs("idle_wait: could not set up the loopback connection\n", stderr);
        return 1;
    }
    const std::clock_t cpuStart = std::clock();
    const DWORD start = GetTickCount();
    long passes = 0;
    char byte;
    while (GetTickCount() - start < waitMilliseconds) {
        PumpOneMessage();
        if (ReadControlBytes(transferState, &byte, 1) != 0) {
            std::fputs("idle_wait: the silent server sent something or went away\n", stderr);
            return 1;
        }
        ++passes;
    }
    const double wall = (GetTickCount() - start) / 1000.0;
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("quorbel wait: %.2f s waited, %.3f s CPU = %.2f %% of one core (%ld passes)\n", wall, cpu,
                100.0 * cpu / wall, passes);
    ReleaseSocketLibrary();
    return 0;
}
