// The modification time of the file a download fetches, by the server's answer to MDTM.
#pragma once

#include <cstdint>

#include "ftp/ftp_session.h"

// The time in a reply "213 YYYYMMDDHHMMSS[.fraction]", in UTC as the command gives it: seconds
// since 1970, NO_SERVER_TIME (entry/server_time.h) for a refusal or a time that does not read.
int64_t TimeFromMdtmReply(const FtpReply& reply);
