// The one question about a server's key that known_hosts does not hold: the window asks its user;
// a batch run installs none, and an unknown host is refused.
#pragma once

#include <string>

#include "platform/ssh/ssh.h"

enum class HostKeyTrust { no, once, always };

// `host` as URLs write it, with ":port" unless it is 22.
using HostKeyQuestion = HostKeyTrust (*)(const std::string& host, const SSHHOSTKEY& key);
void SetHostKeyQuestion(HostKeyQuestion question);
HostKeyTrust AskHostKeyTrust(const std::string& host, const SSHHOSTKEY& key);
