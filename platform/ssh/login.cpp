// Logins: the methods the server offers, then agent, key file or password as the caller chooses.
#include <cstring>

#include "platform/ssh/ssh_session.h"

namespace {

bool bad_text(const char* text) {
    return text == nullptr;
}

unsigned text_length(const char* text) {
    return static_cast<unsigned>(std::strlen(text));
}

// The first login call of a session asks the server what it offers ("none" in the protocol), so that
// a refusal can name the methods the server would take.
int ask_methods(SSHSESSION& session, const char* user) {
    if (session.loginMethods) {
        return 0;
    }
    const int result = run_step(session, [&] {
        const char* methods = libssh2_userauth_list(session.ssh, user, text_length(user));
        if (methods != nullptr) {
            session.loginMethods = methods;
            return 0;
        }
        // A server that lets the user in without any proof answers with success.
        if (libssh2_userauth_authenticated(session.ssh)) {
            session.loginMethods = "";
            return 0;
        }
        return last_step_error(session);
    });
    return step_result(session, result);
}

int refused(SSHSESSION& session, const char* how) {
    return session_fail(session, WSAESSHLOGIN,
                        std::string("The server refused the login ") + how +
                            "; it offers: " + session.loginMethods.value_or(""));
}

bool refusal(int result) {
    return result == LIBSSH2_ERROR_AUTHENTICATION_FAILED || result == LIBSSH2_ERROR_PUBLICKEY_UNVERIFIED ||
           result == LIBSSH2_ERROR_PASSWORD_EXPIRED || result == LIBSSH2_ERROR_METHOD_NOT_SUPPORTED;
}

// Prepares a login call: checks it and learns the methods. 0 to go on; 1 when the user is in already.
int begin_login(SSHSESSION* session, const char* user) {
    if (session == nullptr || bad_text(user)) {
        return fail(WSAEFAULT);
    }
    if (ask_methods(*session, user) != 0) {
        return SOCKET_ERROR;
    }
    return libssh2_userauth_authenticated(session->ssh) ? 1 : 0;
}

int connect_agent(SSHSESSION& session) {
    if (session.agent != nullptr) {
        return 0;
    }
    session.agent = libssh2_agent_init(session.ssh);
    if (session.agent == nullptr) {
        return session_fail(session, WSAESSHAGENT, "No SSH agent");
    }
    // A local socket that answers at once; the library talks to it without waiting on the network.
    if (libssh2_agent_connect(session.agent) != 0 || libssh2_agent_list_identities(session.agent) != 0) {
        libssh2_agent_free(session.agent);
        session.agent = nullptr;
        return session_fail(session, WSAESSHAGENT, "No SSH agent to ask (SSH_AUTH_SOCK)");
    }
    return 0;
}

}  // namespace

int SSHGetLoginMethods(HSSH session, const char* user, char* text, int length) {
    if (session == nullptr || bad_text(user) || text == nullptr || length <= 0) {
        return fail(WSAEFAULT);
    }
    if (ask_methods(*session, user) != 0) {
        return SOCKET_ERROR;
    }
    const std::string& methods = *session->loginMethods;
    const size_t written = std::min(methods.size(), static_cast<size_t>(length - 1));
    std::memcpy(text, methods.data(), written);
    text[written] = '\0';
    return static_cast<int>(written);
}

int SSHLoginWithPassword(HSSH session, const char* user, const char* password) {
    const int begun = bad_text(password) ? fail(WSAEFAULT) : begin_login(session, user);
    if (begun != 0) {
        return begun > 0 ? 0 : SOCKET_ERROR;
    }
    const int result = run_step(*session, [&] {
        return libssh2_userauth_password_ex(session->ssh, user, text_length(user), password,
                                            text_length(password), nullptr);
    });
    return refusal(result) ? refused(*session, "by password") : step_result(*session, result);
}

int SSHLoginWithKeyFile(HSSH session, const char* user, const char* keyFile, const char* passphrase) {
    const int begun = bad_text(keyFile) ? fail(WSAEFAULT) : begin_login(session, user);
    if (begun != 0) {
        return begun > 0 ? 0 : SOCKET_ERROR;
    }
    // The public half comes from the private key, so a key file alone will do.
    const int result = run_step(*session, [&] {
        return libssh2_userauth_publickey_fromfile_ex(session->ssh, user, text_length(user), nullptr, keyFile,
                                                      passphrase != nullptr ? passphrase : "");
    });
    if (result == LIBSSH2_ERROR_FILE) {
        return session_fail(*session, WSAESSHKEYFILE,
                            std::string("Cannot use the key file ") + keyFile +
                                ": it cannot be read, or the passphrase is wrong");
    }
    return refusal(result) ? refused(*session, "with that key") : step_result(*session, result);
}

int SSHLoginWithAgent(HSSH session, const char* user) {
    const int begun = begin_login(session, user);
    if (begun != 0) {
        return begun > 0 ? 0 : SOCKET_ERROR;
    }
    if (connect_agent(*session) != 0) {
        return SOCKET_ERROR;
    }
    for (;;) {
        // A key whose offer was waiting goes on; otherwise the agent's next one.
        if (!session->agentTried) {
            libssh2_agent_publickey* next = nullptr;
            const int listed = libssh2_agent_get_identity(session->agent, &next, session->agentKey);
            if (listed != 0) {
                const bool none = session->agentKey == nullptr;
                session->agentKey = nullptr;
                return none ? session_fail(*session, WSAESSHAGENT, "The SSH agent holds no key")
                            : refused(*session, "with the agent's keys");
            }
            session->agentKey = next;
            session->agentTried = true;
        }
        const int result = run_step(
            *session, [&] { return libssh2_agent_userauth(session->agent, user, session->agentKey); });
        if (result == LIBSSH2_ERROR_EAGAIN || !refusal(result)) {
            session->agentTried = result == LIBSSH2_ERROR_EAGAIN;
            return step_result(*session, result);
        }
        session->agentTried = false;
    }
}
