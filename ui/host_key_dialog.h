// The "HOSTKEY" dialog: an SSH server that known_hosts does not know shows its key type and
// fingerprint, and the user trusts it for this connection, for good (added to known_hosts), or not.
#pragma once

#include <string>

#include "sftp/ssh_questions.h"

// Owned by the main window; closing it answers no.
HostKeyTrust AskHostKeyInWindow(const std::string& host, const SSHHOSTKEY& key);
