#include "sftp/sftp_login.h"

#include <string>

#include "entry/local_names.h"
#include "entry/transfer.h"
#include "entry/user_question_hold.h"
#include "net/socket_api.h"
#include "platform/core/user.h"
#include "settings/settings.h"
#include "sftp/ssh_questions.h"
#include "sftp/ssh_wait.h"
#include "url/url.h"

namespace {

// The questions of a login; the stall watch holds while one is open.
HostKeyTrust ask_host_key_trust(Transfer& transfer, const std::string& server, const SSHHOSTKEY& key) {
    const UserQuestionHold hold(transfer);
    return AskHostKeyTrust(server, key);
}

int ask_passphrase(Transfer& transfer, const std::string& keyFile, std::string& passphrase) {
    const UserQuestionHold hold(transfer);
    return AskKeyPassphrase(keyFile, passphrase);
}

int ask_password(Transfer& transfer, std::string& password) {
    const UserQuestionHold hold(transfer);
    return AskUrlPassword(transfer.url.host, password);
}

StepResult refuse(std::string reason) {
    return StepResult::ConnectFailed(std::move(reason));
}

// A wait given up says nothing of the entry.
StepResult session_failed(HSSH session, int result) {
    return result == SSH_ABANDONED ? StepResult::Failure() : refuse(SshFailureText(session));
}

std::string key_words(const SSHHOSTKEY& key) {
    return std::string(key.type) + " " + key.fingerprint;
}

// An unknown host is trusted when the profile says so or the user does; a changed key never is,
// since that is what a man in the middle looks like.
StepResult check_host_key(Transfer& transfer, HSSH session) {
    SSHHOSTKEY key{};
    SSHKNOWNHOST known{};
    if (SSHGetHostKey(session, &key) != 0 || SSHCheckKnownHost(session, &known) != 0) {
        return refuse(SshFailureText(session));
    }
    if (known.status == SSHKNOWN::known) {
        return StepResult::goOn();
    }
    const std::string host = UrlHostText(transfer.url.host);
    if (known.status == SSHKNOWN::changed) {
        const std::string warning = "The host key of " + host + " has changed: it is now " + key_words(key) +
                                    ", known_hosts holds " + known.oldFingerprint + ".";
        transfer.report->status("Host key changed");
        MessageBox(nullptr, warning.c_str(), "Warning", MB_ICONEXCLAMATION | MB_TASKMODAL);
        return refuse("host key changed: " + key_words(key) + ", known_hosts holds " + known.oldFingerprint);
    }
    const int port = transfer.url.port;
    const HostKeyTrust trust =
        settings.AcceptNewHostKeys != 0
            ? HostKeyTrust::always
            : ask_host_key_trust(transfer, port == 22 ? host : host + ":" + std::to_string(port), key);
    if (trust == HostKeyTrust::no) {
        transfer.report->status("Unknown host key");
        return refuse("unknown host key " + key_words(key));
    }
    if (trust == HostKeyTrust::once) {
        return StepResult::goOn();
    }
    return SSHAddKnownHost(session) == 0 ? StepResult::goOn() : refuse(SshFailureText(session));
}

// Without a user name in the URL the login is the local user's, as OpenSSH's is.
std::string login_user(const Transfer& transfer) {
    return transfer.url.loginUser.empty() ? SSHLocalUserName() : transfer.url.loginUser;
}

constexpr const char* KEY_FILES[] = {"id_ed25519", "id_ecdsa", "id_rsa"};

// 0 when logged in, 1 when this way was refused or cannot be tried, else a failure.
int outcome_of_try(int result) {
    if (result == 0) {
        return 0;
    }
    if (result == SSH_ABANDONED) {
        return result;
    }
    const int error = socketApi.WSAGetLastError();
    const bool refused = error == WSAESSHLOGIN || error == WSAESSHKEYFILE || error == WSAESSHAGENT;
    return refused ? 1 : -1;
}

// A key file: without passphrase first; one that needs a passphrase is tried once more with the
// answer to the passphrase question, and skipped without one.
int try_key_file(Transfer& transfer, HSSH session, const std::string& path) {
    const std::string user = login_user(transfer);
    const int plain =
        DriveSsh(transfer, [&] { return SSHLoginWithKeyFile(session, user.c_str(), path.c_str(), ""); });
    if (plain == 0 || plain == SSH_ABANDONED || socketApi.WSAGetLastError() != WSAESSHKEYFILE ||
        FileSizeByName(path) < 0) {
        return outcome_of_try(plain);
    }
    std::string passphrase;
    if (ask_passphrase(transfer, path, passphrase) != 1) {
        return 1;
    }
    return outcome_of_try(DriveSsh(transfer, [&] {
        return SSHLoginWithKeyFile(session, user.c_str(), path.c_str(), passphrase.c_str());
    }));
}

// The password comes last, the URL's or, without one, the answer to the password question.
int log_in(Transfer& transfer, HSSH session) {
    const std::string user = login_user(transfer);
    int tried = outcome_of_try(DriveSsh(transfer, [&] { return SSHLoginWithAgent(session, user.c_str()); }));
    for (const char* name : KEY_FILES) {
        if (tried != 1) {
            return tried;
        }
        tried = try_key_file(transfer, session, SSHUserFolder() + "/" + name);
    }
    if (tried != 1) {
        return tried;
    }
    // Asked only now, so a key login never asks; what is typed serves this login alone.
    std::string password = transfer.url.loginPassword;
    if (password.empty() && ask_password(transfer, password) != 1) {
        return 1;
    }
    return outcome_of_try(
        DriveSsh(transfer, [&] { return SSHLoginWithPassword(session, user.c_str(), password.c_str()); }));
}

}  // namespace

StepResult StartSshSession(Transfer& transfer, HSSH session) {
    transfer.report->status("Connected");
    const int shaken = DriveSsh(transfer, [&] { return SSHHandshake(session); });
    if (shaken != 0) {
        return session_failed(session, shaken);
    }
    if (StepResult checked = check_host_key(transfer, session); !checked.ok()) {
        return checked;
    }
    if (login_user(transfer).empty()) {
        return refuse("no user name in the URL, and none for this process");
    }
    transfer.report->status("Logging in");
    const int login = log_in(transfer, session);
    if (login == 1 || login == -1) {
        return refuse("login refused: " + SshFailureText(session));
    }
    return login == 0 ? StepResult::goOn() : StepResult::Failure();
}
