#include "entry/progress_figures.h"

#include <algorithm>
#include <cstdio>

namespace {

// 2^32, the first count of milliseconds a DWORD cannot hold.
constexpr float DWORD_LIMIT = 4294967296.0f;

// A float share truncated toward zero; a share below 0 only comes from a bogus byte count.
uint16_t truncate_percent(float share) {
    if (!(share > 0.0f)) {
        return 0;
    }
    return share >= 100.0f ? 100 : static_cast<uint16_t>(share);
}

}  // namespace

void FormatDuration(DWORD milliseconds, char (&buffer)[DURATION_TEXT_SIZE]) {
    const DWORD s = milliseconds / 1000;
    const WORD hours = static_cast<WORD>(s / 3600);
    const WORD minutes = static_cast<WORD>(s / 60 - hours * 60);
    const WORD seconds = static_cast<WORD>(s - minutes * 60 - hours * 3600);
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", hours, minutes, seconds);
}

DWORD TransferRate(int64_t bytePosition, int64_t startPosition, DWORD elapsed) {
    if (elapsed < 1000) {
        return 0;
    }
    const int64_t rate = (bytePosition - startPosition) / (elapsed / 1000);
    return rate > 0 ? static_cast<DWORD>(std::min<int64_t>(rate, 0xFFFFFFFF)) : 0;
}

bool RemainingTime(int64_t fileSize, int64_t bytePosition, DWORD rate, DWORD* remaining) {
    if (fileSize <= 0) {
        return false;
    }
    const float perMillisecond = static_cast<float>(rate) / 1000.0f;
    if (!(perMillisecond > 0.0f)) {
        return false;
    }
    if (fileSize <= bytePosition) {
        *remaining = 0;
        return true;
    }
    const float left = static_cast<float>(fileSize - bytePosition) / perMillisecond;
    // A slow start on a big file can promise more than a DWORD of milliseconds.
    *remaining = left >= DWORD_LIMIT ? 0xFFFFFFFFu : static_cast<DWORD>(left);
    return true;
}

uint16_t PercentDone(int64_t bytePosition, int64_t fileSize, uint16_t previous) {
    if (fileSize == 0) {
        return 0;
    }
    uint16_t percent = previous;
    const float hundredth = static_cast<float>(fileSize) / 100.0f;
    if (hundredth > 0.0f) {
        percent = truncate_percent(static_cast<float>(bytePosition) / hundredth);
    }
    // The float share of a finished file can come out a hair below 100.
    if (bytePosition >= fileSize) {
        percent = 100;
    }
    return percent > 100 ? 100 : percent;
}
