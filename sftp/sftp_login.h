// An SSH session's start: the key exchange, the host key held against known_hosts, and the login in
// the order OpenSSH tries them: the agent, the user's key files, the password.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"
#include "platform/ssh/ssh.h"

// Goes on once logged in; Connect_Failed with its reason, or a failure left open when the wait was
// given up.
StepResult StartSshSession(Transfer& transfer, HSSH session);
