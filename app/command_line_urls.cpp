#include "app/command_line_urls.h"
#include "transfer/run.h"

#include <utility>

#include "app/main_window.h"
#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "url/url.h"

namespace {

constexpr UINT RETRY_MILLISECONDS = 500;
std::vector<std::string> waiting;  // handed over while the send list was in use

// One box for all, after the others are in, so that a bad URL holds up none of them.
void show_refused(const std::vector<std::string>& urls) {
    std::string text = "Not a URL that can be received:";
    for (const std::string& url : urls) {
        text += "\n" + url;
    }
    MessageBeep(0);
    MessageBox(mainWindow, text.c_str(), "Message", MB_ICONINFORMATION | MB_TASKMODAL);
}

bool add_url(std::string text) {
    ParsedUrl url;
    return ParseUrl(text, url, false) == 0 && AddQueueEntry(text, url, CurrentMode()) == 0;
}

}  // namespace

void AddCommandLineUrls(const std::vector<std::string>& urls) {
    waiting.insert(waiting.end(), urls.begin(), urls.end());
    if (waiting.empty()) {
        return;
    }
    // A modal dialog disables the main window; in send mode it may be one that works on the send
    // list or log, which must not find the mode changed under it.
    if (CurrentMode() != MODE_RECEIVE && (RunIsOpen() || !IsWindowEnabled(mainWindow))) {
        SetTimer(mainWindow, TIMER_HAND_OVER_RETRY, RETRY_MILLISECONDS, nullptr);
        return;
    }
    KillTimer(mainWindow, TIMER_HAND_OVER_RETRY);
    if (CurrentMode() != MODE_RECEIVE) {
        SwitchMode(MODE_RECEIVE);
    }
    std::vector<std::string> refused;
    for (const std::string& url : std::exchange(waiting, {})) {
        if (!add_url(url)) {
            refused.push_back(url);
        }
    }
    if (!refused.empty()) {
        show_refused(refused);
    }
}

void OnHandOverTimer(UINT id) {
    if (id == TIMER_HAND_OVER_RETRY) {
        AddCommandLineUrls({});
    }
}

std::string HandOverDirectory() {
    ReadDirectorySettings();
    return dos_to_native(settings.INSTALLDIR);
}
