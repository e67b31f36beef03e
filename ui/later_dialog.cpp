#include "ui/later_dialog.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "entry/transfer.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "resources/dialogs/datetime_ids.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/schedule_commands.h"
#include "ui/schedule_display.h"
#include "windows/main_windows.h"

namespace {

constexpr int MINUTES_PER_DAY = 24 * 60;

// Minutes since midnight.
using TimeOfDay = int;

void skip_blanks(const std::string& text, size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
}

// One or two decimal digits.
std::optional<int> read_number(const std::string& text, size_t& at) {
    int value = 0;
    size_t end = at;
    for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end) {
        value = value * 10 + (text[end] - '0');
        // True once a third digit has been met: in "123" the digit 3 is reached with end two
        // places past the start, and the number is refused.
        if (end - at == 2) {
            return std::nullopt;
        }
    }
    if (end == at) {
        return std::nullopt;
    }
    at = end;
    return value;
}

// hh:mm, with one or two digits on each side and blanks around. Anything more is refused rather
// than read as another time: "11:00 PM" would otherwise start the run in the morning.
std::optional<TimeOfDay> parse_time(const std::string& text) {
    size_t at = 0;
    skip_blanks(text, at);
    const std::optional<int> hour = read_number(text, at);
    if (!hour || at >= text.size() || text[at] != ':') {
        return std::nullopt;
    }
    ++at;
    const std::optional<int> minute = read_number(text, at);
    skip_blanks(text, at);
    // Text left over after the trailing blanks makes the whole field invalid.
    if (!minute || at != text.size() || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    return *hour * 60 + *minute;
}

std::string format_time(TimeOfDay time) {
    // Both parts are padded to two digits, so 545 becomes "09:05".
    char text[16];
    std::snprintf(text, sizeof text, "%2.2d:%2.2d", time / 60, time % 60);
    return text;
}

bool schedule_checked(HWND dialog) {
    return SendDlgItemMessage(dialog, IDC_LATER_SCHEDULE, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::optional<TimeOfDay> read_time_field(HWND dialog) {
    const std::optional<TimeOfDay> time = parse_time(dialog_item_text(dialog, IDC_LATER_TIME));
    // The beep is the only message to the user; callers just stop and leave the dialog open.
    if (!time) {
        MessageBeep(0);
    }
    return time;
}

void init_later_dialog(HWND dialog) {
    const ScheduledRun run = ScheduledRunFor(CurrentMode());
    SetWindowText(dialog, CurrentMode() == MODE_SEND ? "Enter time to schedule upload"
                                                     : "Enter time to schedule download");
    if (run.scheduled) {
        SetDlgItemText(dialog, IDC_LATER_TIME, format_time(run.hour * 60 + run.minute).c_str());
        SendDlgItemMessage(dialog, IDC_LATER_SCHEDULE, BM_SETCHECK, BST_CHECKED, 0);
        return;
    }
    // Without a schedule the current time serves as a starting point, and the field is disabled to
    // match the unchecked box.
    const LocalTime now = GetLocalTime();
    SetDlgItemText(dialog, IDC_LATER_TIME, format_time(now.hour * 60 + now.minute).c_str());
    EnableWindow(GetDlgItem(dialog, IDC_LATER_TIME), FALSE);
}

void confirm(HWND dialog) {
    const ScheduledRun run = ScheduledRunFor(CurrentMode());
    if (!schedule_checked(dialog)) {
        run.scheduled = 0;
        KillTimer(mainWindow, run.timer);
        ShowScheduledRuns();
        EndDialog(dialog, 0);
        return;
    }
    const std::optional<TimeOfDay> time = read_time_field(dialog);
    if (!time) {
        return;
    }
    run.hour = static_cast<uint16_t>(*time / 60);
    run.minute = static_cast<uint16_t>(*time % 60);
    run.scheduled = 1;
    ShowScheduledRuns();
    EndDialog(dialog, 1);
}

int caret_of(HWND dialog) {
    // EM_GETSEL returns the selection's start in the low word and its end in the high word, so the
    // end counts as the caret.
    return HIWORD(static_cast<uintptr_t>(SendDlgItemMessage(dialog, IDC_LATER_TIME, EM_GETSEL, 0, 0)));
}

void put_caret(HWND dialog, int at) {
    const unsigned index = static_cast<unsigned>(std::max(0, at));
    // Equal start and end place a caret without selecting text.
    SendDlgItemMessage(dialog, IDC_LATER_TIME, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(index, index)));
}

// The arrows step the part of the time the caret stands in: the minutes after the colon, the
// hours before it. Writing the field moves its caret to the start, so it is put back into the
// same part, and the next click steps the same part again.
void step_time(HWND dialog, int direction) {
    if (!schedule_checked(dialog)) {
        return;
    }
    const std::optional<TimeOfDay> time = read_time_field(dialog);
    if (!time) {
        return;
    }
    // The colon is sure to be found, since parse_time has just accepted the same field.
    const int colon = static_cast<int>(dialog_item_text(dialog, IDC_LATER_TIME).find(':'));
    const int caret = caret_of(dialog);
    const int step = caret > colon ? direction : direction * 60;
    // Adding a day keeps the sum from going negative: 00:30 less an hour is 30 - 60 + 1440 = 1410,
    // or 23:30. Minutes carry into the hours, so 09:59 steps up to 10:00.
    const std::string written = format_time((*time + step + MINUTES_PER_DAY) % MINUTES_PER_DAY);
    SetDlgItemText(dialog, IDC_LATER_TIME, written.c_str());
    // Keeps the caret's distance from the colon, which moves when the hour gains a digit: in
    // "9:05" a caret at 3 with the colon at 1 goes to 4 in "09:06", where the colon is at 2.
    put_caret(dialog, caret - colon + static_cast<int>(written.find(':')));
}

BOOL on_command(HWND dialog, int id) {
    switch (id) {
        case IDOK:
            confirm(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_LATER_SCHEDULE:
            EnableWindow(GetDlgItem(dialog, IDC_LATER_TIME), schedule_checked(dialog) ? TRUE : FALSE);
            return TRUE;
        case IDC_LATER_HELP:
            WinHelp(dialog, settings.HelpFile.c_str(), HELP_CONTEXT, LATER_DIALOG_HELP_CONTEXT);
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL on_scroll(HWND dialog, WORD code) {
    // Only single arrow steps change the time; other scroll codes count as handled and do nothing.
    if (code == SB_LINEUP) {
        step_time(dialog, +1);
    } else if (code == SB_LINEDOWN) {
        step_time(dialog, -1);
    }
    return TRUE;
}

}  // namespace

BOOL LATERDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            init_later_dialog(dialog);
            return FALSE;
        case WM_COMMAND:
            return on_command(dialog, LOWORD(wParam));
        case WM_VSCROLL:
            return on_scroll(dialog, LOWORD(wParam));
        default:
            return FALSE;
    }
}

int ShowLaterDialog() {
    return DialogBox(appInstance, "datetime", mainWindow, LATERDLGFUNC);
}
