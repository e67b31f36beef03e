// The questions of an SSH login that only the user can answer: whether to trust a server's key that
// known_hosts does not hold, and a key file's passphrase. The window and the batch front-end each
// install their own; without one, an unknown host is refused and a key with a passphrase skipped.
#pragma once

#include <string>

#include "net/trust_answer.h"
#include "platform/ssh/ssh.h"

using HostKeyTrust = TrustAnswer;

// `host` as URLs write it, with ":port" unless it is 22.
using HostKeyQuestion = HostKeyTrust (*)(const std::string& host, const SSHHOSTKEY& key);
void SetHostKeyQuestion(HostKeyQuestion question);
HostKeyTrust AskHostKeyTrust(const std::string& host, const SSHHOSTKEY& key);

// 1 with the passphrase of `keyFile`, 0 when none is given.
using PassphraseQuestion = int (*)(const std::string& keyFile, std::string& passphrase);
void SetPassphraseQuestion(PassphraseQuestion question);
int AskKeyPassphrase(const std::string& keyFile, std::string& passphrase);
