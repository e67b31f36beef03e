#include "script/script_match.h"

#include <algorithm>

#include "platform/kernel/letter_case.h"

namespace {

bool is_passed_over(char byte) {
    const unsigned char code = static_cast<unsigned char>(byte);
    return code < 32 || code == 127;
}

}  // namespace

void StartMatch(MatchWindow& match, const std::string& awaited) {
    match.awaited = upper_case(awaited);
    match.seen.clear();
}

bool MatchByte(MatchWindow& match, char byte) {
    if (is_passed_over(byte)) {
        return false;
    }
    match.seen += upper_letter(byte);
    // Checked at every character, so a match can only end at the newest one.
    if (match.seen.ends_with(match.awaited)) {
        return true;
    }
    if (match.seen.size() >= MATCH_WINDOW_SIZE) {
        // Keep the tail that may still be the start of the awaited text: a prompt that straddles
        // the full window is found all the same.
        const size_t keep = match.awaited.empty() ? 0 : match.awaited.size() - 1;
        match.seen.erase(0, match.seen.size() - std::min(keep, match.seen.size()));
    }
    return false;
}
