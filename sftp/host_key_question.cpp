/*
 * Holds one callback for the whole process; setting another replaces it, and without one the
 * answer is no.
 */
#include "sftp/host_key_question.h"

namespace {

HostKeyQuestion hostKeyQuestion = nullptr;

}  // namespace

void SetHostKeyQuestion(HostKeyQuestion question) {
    hostKeyQuestion = question;
}

HostKeyTrust AskHostKeyTrust(const std::string& host, const SSHHOSTKEY& key) {
    return hostKeyQuestion != nullptr ? hostKeyQuestion(host, key) : HostKeyTrust::no;
}
