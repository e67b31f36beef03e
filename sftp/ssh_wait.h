// The waits of an SSH session: each call of the platform's session is repeated after the socket's
// notifications until it no longer waits, with the run's messages handled meanwhile.
#pragma once

#include <functional>

#include "entry/transfer.h"
#include "platform/ssh/ssh.h"

// The wait gave up: cancelled, stalled, or the entry ended meanwhile. Never a call's own result.
constexpr int SSH_ABANDONED = -2;

// The call's own result (SOCKET_ERROR with its code), or SSH_ABANDONED.
int DriveSsh(Transfer& transfer, const std::function<int()>& call);

// Why the session's last call failed, in the user's words.
std::string SshFailureText(HSSH session);

// The session's socket notifications go to the control socket's handler, which needs only FD_WRITE;
// any notification ends a wait.
void WatchSshSocket(const Transfer& transfer, bool watching);
