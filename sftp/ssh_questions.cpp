#include "sftp/ssh_questions.h"

namespace {

HostKeyQuestion hostKeyQuestion = nullptr;
PassphraseQuestion passphraseQuestion = nullptr;

}  // namespace

void SetHostKeyQuestion(HostKeyQuestion question) {
    hostKeyQuestion = question;
}

HostKeyTrust AskHostKeyTrust(const std::string& host, const SSHHOSTKEY& key) {
    return hostKeyQuestion != nullptr ? hostKeyQuestion(host, key) : HostKeyTrust::no;
}

void SetPassphraseQuestion(PassphraseQuestion question) {
    passphraseQuestion = question;
}

int AskKeyPassphrase(const std::string& keyFile, std::string& passphrase) {
    return passphraseQuestion != nullptr ? passphraseQuestion(keyFile, passphrase) : 0;
}
