// The session behind an HSSH and what its calls share: the library's objects, the step runner that
// turns the library's results into the socket layer's, and the failure of the last call.
#pragma once

#include <libssh2.h>
#include <libssh2_sftp.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ssh/ssh.h"
#include "platform/winsock/socket_table.h"  // fail

struct SSHSESSION {
    SOCKET socket = 0;
    int fd = -1;  // the socket's descriptor, which the library knows it by
    std::string host;
    int port = 22;
    LIBSSH2_SESSION* ssh = nullptr;
    LIBSSH2_SFTP* sftp = nullptr;
    LIBSSH2_AGENT* agent = nullptr;
    libssh2_agent_publickey* agentKey = nullptr;  // the agent's key being tried
    bool agentTried = false;                      // a key of the agent has been offered
    std::optional<std::string> loginMethods;
    std::vector<SFTPFILE*> files;
    std::string failure;
    bool socketBlocked = false;  // a recv or send of the current step would have blocked
    bool closing = false;        // nothing is waited for any more: see SSHCloseSession
};

struct SFTPFILE {
    SSHSESSION* session = nullptr;
    LIBSSH2_SFTP_HANDLE* handle = nullptr;
};

// Runs one step of the library until it finishes or waits on the socket. The library also answers
// LIBSSH2_ERROR_EAGAIN after working through packets it held without touching the socket; no
// notification would follow that, so the step goes again.
template <typename Step>
int run_step(SSHSESSION& session, Step step) {
    constexpr int kRetries = 64;
    int result = LIBSSH2_ERROR_EAGAIN;
    for (int i = 0; i < kRetries && result == LIBSSH2_ERROR_EAGAIN; ++i) {
        session.socketBlocked = false;
        result = step();
        if (session.socketBlocked) {
            break;
        }
    }
    return result;
}

// The library's result of a step as the call's: 0 (or the count) passes, errors are set as the
// last error and the session's failure, and SOCKET_ERROR comes back.
int step_result(SSHSESSION& session, int result);
// For steps that give a pointer: the session's last error as a step result.
int last_step_error(SSHSESSION& session);
// Sets `wsaError` and `failure` and returns SOCKET_ERROR.
int session_fail(SSHSESSION& session, int wsaError, const std::string& failure);
// The SFTP subsystem, started on first use.
int ensure_sftp(SSHSESSION& session);
