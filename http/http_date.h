// The dates of HTTP header fields (Last-Modified): the fixed form "Sun, 06 Nov 1994 08:49:37 GMT"
// and the two obsolete ones that servers still send, "Sunday, 06-Nov-94 08:49:37 GMT" and
// "Sun Nov  6 08:49:37 1994".
#pragma once

#include <cstdint>
#include <string_view>

// Seconds since 1970-01-01 00:00 UTC, NO_SERVER_TIME (entry/server_time.h) for a text that reads
// as none of the forms.
int64_t ParseHttpDate(std::string_view text);
