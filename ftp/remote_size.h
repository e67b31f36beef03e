// The size of the file a download fetches, as the server states it. SIZE is the server's word on
// it: every server here answers it the same way. The figure in the reply to RETR is advisory:
// after REST some servers give the whole size and others the bytes still to come.
#pragma once

#include <cstdint>
#include <optional>

#include "ftp/ftp_session.h"

constexpr int64_t UNKNOWN_SIZE = -1;
// A 213 answer to SIZE that holds no size a 64-bit count can carry.
constexpr int64_t UNUSABLE_SIZE = -2;

// The size in a reply to SIZE: the bytes, UNKNOWN_SIZE for a refusal (the server does not say),
// UNUSABLE_SIZE for a 213 without a number that fits.
int64_t SizeFromReply(const FtpReply& reply);

// The file's size: SIZE's answer when it gave one, else the figure announced by the reply to RETR
// (nullopt when it named none), but only for a transfer from the start (`offset` 0), where the
// whole size and the bytes to come are one number. UNKNOWN_SIZE otherwise.
int64_t RemoteFileSize(int64_t sizeReply, std::optional<int64_t> announced, int64_t offset);
