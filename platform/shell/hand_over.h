// Hand-over of command-line texts to the window already running on the same program directory,
// through a Unix socket in $XDG_RUNTIME_DIR that the first window holds. Only a folder of this user
// alone is used, and texts pass only between processes of this user.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

enum class HandOverResult {
    CLAIMED,      // this process now takes the texts of later ones
    HANDED_OVER,  // the running window has taken `texts`
    UNAVAILABLE,  // no private $XDG_RUNTIME_DIR, or another user's listener: the texts stay here
    FAILED,       // a window holds the directory but did not take them; `error` says so
};

// `directory` is the program directory as a native path; two spellings of one folder meet.
HandOverResult ClaimOrHandOver(const std::string& directory, const std::vector<std::string>& texts,
                               std::string& error);
// Hands `texts` to a window that holds the channel, without claiming it when none does (then
// UNAVAILABLE): for a process that is no window itself.
HandOverResult HandOverToRunningWindow(const std::string& directory, const std::vector<std::string>& texts,
                                       std::string& error);
// Once claimed: every hand-over that arrives is posted to `hwnd` as `message` (wParam and lParam 0)
// and its texts wait for TakeHandedOverTexts.
void ListenForHandOver(HWND hwnd, UINT message);
std::vector<std::string> TakeHandedOverTexts();
// Gives the claim up, so that the next process opens a window of its own.
void EndHandOver();
