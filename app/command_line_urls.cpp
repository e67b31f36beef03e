#include "app/command_line_urls.h"

#include "app/main_window.h"
#include "app/settings.h"
#include "http/url.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_line.h"
#include "transfer/run_commands.h"
#include "transfer/transfer_state.h"

namespace {

// One box for all, after the others are in, so that a bad URL holds up none of them.
void show_not_added(const std::string& heading, const std::vector<std::string>& urls) {
    std::string text = heading;
    for (const std::string& url : urls) {
        text += "\n" + url;
    }
    MessageBeep(0);
    MessageBox(mainWindow, text.c_str(), "Message", MB_ICONINFORMATION | MB_TASKMODAL);
}

bool add_url(std::string text) {
    ParsedUrl url;
    return ParseUrl(text, url, false) == 0 && AddQueueEntry(text, url) == 0;
}

}  // namespace

void AddCommandLineUrls(const std::vector<std::string>& urls) {
    if (urls.empty()) {
        return;
    }
    if (transferState.mode != MODE_RECEIVE) {
        if (transferState.progressWindow) {
            // The mode cannot change under a send run; name the URLs so that none is lost unseen.
            show_not_added("Not added while files are being sent:", urls);
            return;
        }
        SwitchMode(MODE_RECEIVE);
    }
    std::vector<std::string> refused;
    for (const std::string& url : urls) {
        if (!add_url(url)) {
            refused.push_back(url);
        }
    }
    if (!refused.empty()) {
        show_not_added("Not a URL that can be received:", refused);
    }
}

std::string HandOverDirectory() {
    ReadDirectorySettings();
    return dos_to_native(settings.INSTALLDIR);
}
