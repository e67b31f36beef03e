// The main window's commands, by number.
#include "app/child_windows.h"
#include "app/drop_window.h"
#include "app/entry_commands.h"
#include "app/main_window.h"
#include "app/undo_delete.h"
#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/shell/shell.h"
#include "queue/list_extent.h"
#include "queue/queue_file.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/about_dialog.h"
#include "ui/log_dialog.h"
#include "ui/new_dialog.h"
#include "ui/paste.h"
#include "ui/schedule_commands.h"
#include "ui/settings_dialog.h"

namespace {

void select_all() {
    const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        SendMessage(queueList, LB_SETSEL, TRUE, i);
    }
}

// The indices come out in ascending order, and the vector is empty when nothing is selected.
std::vector<int> selected_entries() {
    std::vector<int> indices;
    const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETSEL gives a value above 0 for a selected entry, 0 for an unselected one and the
        // negative LB_ERR on failure.
        if (SendMessage(queueList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            indices.push_back(i);
        }
    }
    return indices;
}

void delete_selected() {
    DeleteEntries(selected_entries());
}

// A double click runs the entry under it alone; other notifications of the list do nothing.
void queue_list_notification(LPARAM lParam) {
    // The notification code is in the high word of lParam here, while wParam holds the control's
    // id alone.
    if (HIWORD(lParam) == LBN_DBLCLK) {
        // The list allows several selected entries, so the caret, not the selection, tells which
        // one was clicked.
        RunEntryAlone(static_cast<int>(SendMessage(queueList, LB_GETCARETINDEX, 0, 0)));
    }
}

void mode_list_notification(LPARAM lParam) {
    if (HIWORD(lParam) != CBN_SELCHANGE) {
        return;
    }
    const LRESULT selection = SendMessage(modeList, CB_GETCURSEL, 0, 0);
    // Positions 0 and 1 are Receive and Send, in the order CreateChildWindows adds them, and serve
    // as the mode. With nothing selected CB_GETCURSEL returns CB_ERR, which is -1, and the mode
    // stays.
    if (selection == 0 || selection == 1) {
        ApplyMode(static_cast<int>(selection));
    }
}

using CommandHandler = void (*)(HWND hwnd, LPARAM lParam);

// The commands of the main window by number; the run's commands are left to the run.
constexpr struct {
    UINT command;
    // A plain function pointer, so the lambdas in the table can capture nothing and get only the
    // window and lParam.
    CommandHandler handler;
} COMMAND_HANDLERS[] = {
    {CMD_EXIT, [](HWND hwnd, LPARAM) { PostMessage(hwnd, WM_CLOSE, 0, 0); }},
    {QUEUE_LIST_ID, [](HWND, LPARAM lParam) { queue_list_notification(lParam); }},
    {CMD_IGNORED, [](HWND, LPARAM) {}},
    {CMD_NEW, [](HWND, LPARAM) { ShowNewDialog(true); }},
    {CMD_DELETE, [](HWND, LPARAM) { delete_selected(); }},
    {CMD_SHOW_LOG, [](HWND, LPARAM) { ShowLogDialog(); }},
    {CMD_HELP, [](HWND hwnd, LPARAM) { WinHelp(hwnd, settings.HelpFile.c_str(), HELP_INDEX, 0); }},
    {CMD_SELECT_ALL, [](HWND, LPARAM) { select_all(); }},
    {CMD_UNDO, [](HWND, LPARAM) { UndoDelete(); }},
    {CMD_RECEIVE_ENTRY, [](HWND, LPARAM) { RunEntryAlone(MenuEntry()); }},
    {CMD_SEND_ENTRY, [](HWND, LPARAM) { RunEntryAlone(MenuEntry()); }},
    {CMD_DELETE_ENTRY, [](HWND, LPARAM) { DeleteEntries({MenuEntry()}); }},
    {CMD_COPY_URL, [](HWND, LPARAM) { CopyEntryUrl(MenuEntry()); }},
    {CMD_OPEN_FOLDER, [](HWND, LPARAM) { OpenEntryFolder(MenuEntry()); }},
    {CMD_MODE, [](HWND, LPARAM lParam) { mode_list_notification(lParam); }},
    {CMD_DROP_WINDOW, [](HWND hwnd, LPARAM) { BecomeDropWindow(hwnd); }},
    {CMD_PASTE, [](HWND hwnd, LPARAM) { PasteFromClipboard(hwnd); }},
    {CMD_CONFIG, [](HWND, LPARAM) { ShowSettingsDialog(); }},
    {CMD_ABOUT, [](HWND, LPARAM) { ShowAboutDialog(); }},
    {CMD_RECEIVE_LATER, [](HWND, LPARAM) { OnReceiveLater(); }},
    {CMD_SEND_LATER, [](HWND, LPARAM) { OnSendLater(); }},
};

}  // namespace

// True means that the number is in the table, even if its handler does nothing, as for
// CMD_IGNORED. The search stops at the first match, so of two rows with one number only the
// earlier would run.
bool OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const UINT command = static_cast<UINT>(wParam);
    for (const auto& entry : COMMAND_HANDLERS) {
        if (entry.command == command) {
            entry.handler(hwnd, lParam);
            return true;
        }
    }
    // CMD_RECEIVE, which a toolbar button is created with, has no row and arrives here; the result
    // is then the run's own answer.
    return OnRunCommand(command);
}
