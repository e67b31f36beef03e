#include "sftp/ssh_wait.h"

#include "net/socket_api.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "windows/main_windows.h"

int DriveSsh(Transfer& transfer, const std::function<int()>& call) {
    for (;;) {
        const int result = call();
        if (result != SOCKET_ERROR || socketApi.WSAGetLastError() != WSAEWOULDBLOCK) {
            return result;
        }
        PumpOneMessage(transfer);
        if (WaitAbandoned(transfer)) {
            return SSH_ABANDONED;
        }
    }
}

std::string SshFailureText(HSSH session) {
    char text[512];
    const int length = session != nullptr ? SSHGetFailure(session, text, sizeof text) : 0;
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

void WatchSshSocket(const Transfer& transfer, bool watching) {
    socketApi.WSAAsyncSelect(transfer.controlSocket, mainWindow, watching ? UM_CTRL_EVENT : 0,
                             watching ? FD_READ | FD_WRITE | FD_CLOSE : 0);
}
