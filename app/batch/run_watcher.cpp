#include "app/batch/run_watcher.h"

#include <string>

#include "app/main_window.h"
#include "entry/progress_window.h"
#include "entry/transfer_state.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/headless/terminal.h"
#include "platform/kernel/kernel.h"
#include "transfer/run_commands.h"

namespace {

// A terminal gets the figures at most this often.
constexpr DWORD FIGURES_INTERVAL_MS = 100;

struct Watch {
    std::string status;
    std::string figures;
    bool figuresShown = false;
    DWORD figuresShownAt = 0;
};

std::string progress_text(int id) {
    return dialog_item_text(transferState.progressWindow, id);
}

// One line per status change; on a terminal the figures are kept up to date on one line.
void report(Watch& watch, bool interactive) {
    const std::string status = progress_text(IDC_PROGRESS_STATUS);
    if (status != watch.status && !status.empty()) {
        if (watch.figuresShown) {
            terminal_print("\n");
            watch.figuresShown = false;
        }
        watch.status = status;
        const std::string name = progress_text(IDC_PROGRESS_FILE_NAME);
        terminal_print(name.empty() ? status + "\n" : status + ": " + name + "\n");
    }
    if (!interactive) {
        return;
    }
    const std::string figures =
        progress_text(IDC_PROGRESS_BYTE_COUNT) + " bytes of " + progress_text(IDC_PROGRESS_FILE_SIZE) + ", " +
        progress_text(IDC_PROGRESS_RATE) + " bytes/s, " + progress_text(IDC_PROGRESS_ELAPSED);
    const DWORD now = GetTickCount();
    if (figures != watch.figures && (status == "Receiving" || status == "Sending") &&
        (!watch.figuresShown || now - watch.figuresShownAt >= FIGURES_INTERVAL_MS)) {
        watch.figures = figures;
        watch.figuresShownAt = now;
        watch.figuresShown = true;
        terminal_print("\r" + figures + "   ");
    }
}

}  // namespace

void WatchRun(int mode) {
    PostMessage(mainWindow, WM_COMMAND, mode == MODE_SEND ? CMD_SEND : CMD_RECEIVE, 0);
    const bool interactive = terminal_is_interactive();
    Watch watch;
    bool started = false;
    bool okPressed = false;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (!transferState.progressWindow || !IsDialogMessage(transferState.progressWindow, &msg)) {
            DispatchMessage(&msg);
        }
        if (!transferState.progressWindow) {
            if (started || msg.message == WM_COMMAND) {
                break;  // the run ended, or it never opened (an empty list)
            }
            continue;
        }
        started = true;
        report(watch, interactive);
        if (!transferState.progressOpen && watch.status == "Done" && !okPressed) {
            okPressed = true;
            SendMessage(transferState.progressWindow, WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
        }
    }
    if (watch.figuresShown) {
        terminal_print("\n");
    }
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
    }
}
