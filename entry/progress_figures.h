// The figures of a transfer in progress: unsigned 32-bit divisions for the rate, single-precision
// shares for the remaining time and the percentage.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Room for three 16-bit fields; a 32-bit count of milliseconds needs at most "1193:02:47".
constexpr size_t DURATION_TEXT_SIZE = 18;

// Hours, minutes and seconds as "%02d:%02d:%02d"; the hours may have more than two digits.
void FormatDuration(DWORD milliseconds, char (&buffer)[DURATION_TEXT_SIZE]);

// Bytes per whole second counted from startPosition; 0 until the first second is over.
DWORD TransferRate(int64_t bytePosition, int64_t startPosition, DWORD elapsed);

// Milliseconds still to go at that rate, 0 once the size is reached. False when it cannot be told
// (size unknown, rate still 0): the time shown stays as it was.
bool RemainingTime(int64_t fileSize, int64_t bytePosition, DWORD rate, DWORD* remaining);

// 0..100, and 0 for an unknown size (0). `previous` stays when the size gives no divisor.
uint16_t PercentDone(int64_t bytePosition, int64_t fileSize, uint16_t previous);
