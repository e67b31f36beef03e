// The modification time a server gives for a file, in seconds since 1970-01-01 00:00 UTC.
#pragma once

#include <cstdint>

constexpr int64_t NO_SERVER_TIME = -1;

// The seconds of a UTC calendar time, NO_SERVER_TIME when a field is out of its range (a 31 April,
// a 61st second) or the time lies before 1970.
int64_t UtcSecondsOf(int year, int month, int day, int hour, int minute, int second);

// The time a received file is given: `serverTime` unless it is missing or lies after `now`, since a
// server whose clock runs ahead would give the file a time that has not come yet.
bool IsUsableServerTime(int64_t serverTime, int64_t now);
