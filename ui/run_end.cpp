#include "ui/run_end.h"

#include "platform/shell/shell.h"
#include "transfer/entry_ends.h"
#include "transfer/run_commands.h"
#include "ui/list_status.h"

namespace {

constexpr unsigned long NOTIFY_AFTER_MS = 5000;

}  // namespace

void OnRunEnded() {
    const std::string summary = RunSummary();
    ShowListMessage(summary);
    if (RunDuration() > NOTIFY_AFTER_MS) {
        NotifyDesktop("Quorbel", (CurrentMode() == MODE_SEND ? "Send ended: " : "Receive ended: ") + summary);
    }
}
