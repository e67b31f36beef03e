// An SSH session's start: the key exchange, the host key held against known_hosts, and the login in
// the order OpenSSH tries them: the agent, the user's key files, the password.
#pragma once

#include "entry/transfer.h"
#include "platform/ssh/ssh.h"

// 0 once logged in; -1 with the entry's cause noted, or SSH_ABANDONED.
int StartSshSession(Transfer& transfer, HSSH session);
