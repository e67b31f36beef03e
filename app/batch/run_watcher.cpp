#include "app/batch/run_watcher.h"

#include <optional>
#include <string>

#include "app/batch/entry_report.h"
#include "app/batch/exchange_lines.h"
#include "app/batch/progress_line.h"
#include "app/batch/rate_meter.h"
#include "app/batch/run_summary.h"
#include "app/main_window.h"
#include "entry/transfer.h"
#include "entry/transfer_report.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "transfer/run_phase.h"
#include "transfer/running_transfers.h"

namespace {

// A terminal gets the figures at most this often.
constexpr DWORD FIGURES_INTERVAL_MS = 100;

struct EntryWatch {
    bool active = false;
    int index = -1;
    int countBefore = 0;
    std::string lineBefore;
    std::string reason;  // the last status text that was not a step on the way
    std::string fileName;
    int64_t done = 0;
    int64_t total = 0;
    bool moving = false;  // "Receiving" or "Sending" was shown
    RateMeter rate;
};

struct RunWatch {
    int mode = MODE_RECEIVE;
    Verbosity verbosity = Verbosity::normal;
    bool open = false;
    std::string status;       // the status line last printed
    std::string shownStatus;  // the status last reported, which a failure's reason completes
    std::string shownName;    // the file name last reported, empty between entries
    EntryWatch entry;
    DWORD drawnAt = 0;
    int64_t drawnBytes = -1;
    RunSummary summary;
};

RunWatch* watch = nullptr;

int list_count() {
    return static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
}

std::string saved_as(const std::string& fileName) {
    return dos_to_native(settings.DOWNLOAD + "\\" + fileName);
}

void draw_progress(bool final) {
    const EntryWatch& entry = watch->entry;
    if (watch->verbosity == Verbosity::quiet || !entry.moving) {
        return;
    }
    const int64_t rate = final ? entry.rate.average() : entry.rate.current();
    PrintProgress(ProgressLine(ProgressFigures{entry.done, entry.total, rate}, BatchTerminalWidth()));
    watch->drawnAt = GetTickCount();
    watch->drawnBytes = entry.done;
}

void print_report(const EntryReport& report) {
    watch->summary.add(report);
    if (report.line.empty() || (watch->verbosity == Verbosity::quiet && report.end != EntryEnd::failed)) {
        return;
    }
    PrintLine(report.line);
}

void end_entry() {
    EntryWatch& entry = watch->entry;
    if (!entry.active) {
        return;
    }
    entry.active = false;
    draw_progress(true);
    EndProgress();
    EntryEnding ending{watch->mode == MODE_SEND, entry.lineBefore, std::nullopt, entry.reason,
                       saved_as(entry.fileName)};
    const int count = list_count();
    if (count >= entry.countBefore && entry.index < count) {
        ending.lineAfter = list_box_text(queueList, entry.index);
    }
    print_report(ReportEntry(ending));
}

void begin_entry(int index) {
    end_entry();
    EntryWatch& entry = watch->entry;
    entry = EntryWatch{};
    entry.active = true;
    entry.index = index;
    entry.countBefore = list_count();
    entry.lineBefore = list_box_text(queueList, entry.index);
    watch->status.clear();
}

void print_status(const std::string& status) {
    const bool moving = status == "Receiving" || status == "Sending";
    if (watch->verbosity == Verbosity::quiet || status == watch->status || (moving && watch->entry.moving)) {
        return;
    }
    watch->status = status;
    const std::string& name = watch->shownName;
    PrintLine(name.empty() ? status : status + ": " + name);
}

// The entry's line has its new status, or the entry left the list: what the window says now is
// why, and the final line says it.
bool entry_has_ended() {
    const EntryWatch& entry = watch->entry;
    return entry.active &&
           (list_count() != entry.countBefore || list_box_text(queueList, entry.index) != entry.lineBefore);
}

void on_status(const std::string& status) {
    if (!entry_has_ended() || status == "Done") {
        print_status(status);
    }
    EntryWatch& entry = watch->entry;
    if (status == "Receiving" || status == "Sending") {
        entry.moving = true;
    } else if (!IsRoutineStatus(status) && entry.active) {
        entry.reason = status;
    }
}

void on_figures(const TransferFigures& figures) {
    EntryWatch& entry = watch->entry;
    // Between entries the figures are reset to 0; the entry's figures stay at their last value.
    if (!entry.active || figures.bytes < entry.done) {
        return;
    }
    if (figures.fileSize > 0) {
        entry.total = figures.fileSize;
    }
    entry.done = figures.bytes;
    entry.rate.add(GetTickCount(), figures.bytes);
}

// What the run and its transfers report while a run is open: the batch front-end's lines. It is
// their report only while WatchRun watches.
class BatchReport final : public TransferReport, public RunReport {
  public:
    void status(const std::string& text) override {
        if (RunIsOpen()) {
            watch->shownStatus = text;
            on_status(text);
        }
    }

    void failureReason(const std::string& reason) override {
        status(StatusWithReason(watch->shownStatus, reason));
    }

    void fileName(const std::string& name) override {
        if (!RunIsOpen()) {
            return;
        }
        watch->shownName = name;
        if (watch->entry.active && !name.empty()) {
            watch->entry.fileName = name;
        }
    }

    void fileSize(const std::string&) override {}  // the figures carry the size as a number

    void figures(const TransferFigures& figures) override {
        if (RunIsOpen()) {
            on_figures(figures);
        }
    }

    void exchange(bool sent, std::string_view line) override {
        if (watch->verbosity != Verbosity::verbose) {
            return;
        }
        if (const auto shown = ExchangeLine(sent, line)) {
            PrintLine(*shown);
        }
    }

    void opened(int) override {
        watch->shownStatus.clear();
        watch->shownName.clear();
    }
    void entryTaken(int index) override { begin_entry(index); }
    void ended(const std::string&) override {}
    void closed() override {}
};

// Between two messages: an entry whose line changed or that left the list has ended; the figures
// are redrawn when they moved and the last drawing is old enough.
void after_message() {
    EntryWatch& entry = watch->entry;
    if (!entry.active) {
        return;
    }
    if (entry_has_ended()) {
        end_entry();
        return;
    }
    if (BatchTerminalIsInteractive() && entry.done != watch->drawnBytes &&
        GetTickCount() - watch->drawnAt >= FIGURES_INTERVAL_MS) {
        draw_progress(false);
    }
}

void end_run() {
    end_entry();
    if (watch->open) {
        PrintErrorLine(watch->summary.text(list_count()));
    }
}

}  // namespace

void NoteRunMessageBox(const headless::RecordedMessageBox& box) {
    if (!watch || !RunIsOpen() || box.text != "Bad link") {
        return;
    }
    end_entry();
    // The walk has marked the entry it could not take, the list's focus item.
    const int index = static_cast<int>(SendMessage(queueList, LB_GETCURSEL, 0, 0));
    const std::string line = list_box_text(queueList, index);
    print_report(ReportEntry(EntryEnding{watch->mode == MODE_SEND, line, line, box.text, ""}));
}

void WatchRun(int mode, Verbosity verbosity) {
    RunWatch watched;
    watched.mode = mode;
    watched.verbosity = verbosity;
    watch = &watched;
    BatchReport report;
    TransferReport* const transferReport = run.transferReport;
    RunReport* const runReport = run.report;
    FollowTransfers(&report);
    run.report = &report;
    PostMessage(mainWindow, WM_COMMAND, mode == MODE_SEND ? CMD_SEND : CMD_RECEIVE, 0);
    bool closePressed = false;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        DispatchMessage(&msg);
        if (!RunIsOpen()) {
            if (watched.open || msg.message == WM_COMMAND) {
                break;  // the run ended, or it never opened (an empty list)
            }
            continue;
        }
        watched.open = true;
        after_message();
        if (!RunIsWorking() && !closePressed) {
            closePressed = true;
            end_entry();
            PressRunButton();
        }
    }
    end_run();
    FollowTransfers(transferReport);
    run.report = runReport;
    watch = nullptr;
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
    }
}
