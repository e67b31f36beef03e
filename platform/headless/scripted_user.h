// The scripted user of the headless backend: what to do when a dialog opens, which button each
// message box gets, and the record of what the program showed. Tests and the batch front-end use it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace headless {

// One step of a user at a dialog. Steps run one at a time whenever the dialog's loop is idle.
using DialogAction = std::function<void(HWND dialog)>;

DialogAction set_item_text(int id, std::string text);
DialogAction check_item(int id, bool checked);
DialogAction press(int id);                         // a click on the button: BN_CLICKED to the dialog
DialogAction select_combo_item(int id, int index);  // CB_SETCURSEL and CBN_SELCHANGE

// Each opening of the named template (case-insensitive) takes the oldest script queued for it. A
// dialog whose script is used up, or that has none, gets Cancel (IDCANCEL); if it stays open anyway
// it is ended with IDCANCEL so nothing waits for a user who is not there.
void script_dialog(const std::string& templateName, std::vector<DialogAction> actions);
// Called for a dialog without a queued script before the cancel answer; returns TRUE when it acted.
void set_unscripted_dialog_handler(std::function<bool(HWND dialog, const std::string& templateName)>);

// Message boxes take queued answers in order; without one, the default button answers.
void answer_message_box(int answer);
struct RecordedMessageBox {
    std::string text;
    std::string caption;
    UINT flags;
    HWND owner;
    int answer;
};
const std::vector<RecordedMessageBox>& message_boxes();
void set_message_box_listener(std::function<void(const RecordedMessageBox&)> listener);

int beep_count();

// The texts set on windows, in order, while recording is on (off by default: a long run sets
// millions). For status lines: texts_of(GetDlgItem(progress, 12)).
void record_texts(bool on);
std::vector<std::string> texts_of(HWND hwnd);
std::vector<std::string> notifications();                   // "title: body" of each desktop notification
std::vector<std::vector<std::string>> launched_programs();  // outside programs the program started
// The folder chooser takes queued answers in order (none: cancelled); without one it is cancelled.
void answer_folder_choice(std::optional<std::string> folder);
std::vector<std::string> folder_choices_opened();  // the folder each chooser opened at
std::vector<std::string> opened_dialogs();         // template names in the order they opened

void reset();  // forget scripts, answers and records

}  // namespace headless

#include <optional>

#include "platform/shell/shell.h"

namespace headless {

// What the user copied last: a text, or nothing.
void set_clipboard_text(std::string text);
void clear_clipboard();
// The user drags text from another program over the window and lets go, holding the keys of
// `keyState` (MK_CONTROL, MK_SHIFT); absent text is data without a text form. The source allows
// `allowedEffects`. Returns the effect the drop target chose.
DWORD drop_text(HWND hwnd, std::optional<std::string> text, DWORD keyState = 0,
                DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);

}  // namespace headless
