// The scripted user and the headless backend that answers with it.
#include "platform/headless/scripted_user.h"

#include <deque>
#include <map>
#include <optional>

#include "platform/backend.h"
#include "platform/core/controls/controls.h"
#include "platform/core/dialog_state.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/kernel/letter_case.h"

namespace headless {
namespace {

// Progress of one open dialog through its steps. `next` is the index of the step still to run, and
// `scripted` tells an empty queued script, which goes straight to Cancel, from no script at all,
// where the unscripted handler is asked first.
struct RunningScript {
    std::vector<DialogAction> actions;
    size_t next = 0;
    bool scripted = false;
    bool unscriptedHandlerAsked = false;
};

// All that the free functions queue and the backend consumes or records. Script keys are
// lower-cased template names, each holding a queue with one entry per future opening of that
// template.
struct UserState {
    std::map<std::string, std::deque<std::vector<DialogAction>>> scripts;
    std::map<uintptr_t, RunningScript> running;  // by dialog handle
    std::deque<int> answers;
    std::vector<RecordedMessageBox> boxes;
    std::vector<std::string> opened;
    std::function<bool(HWND, const std::string&)> unscriptedHandler;
    std::function<void(const RecordedMessageBox&)> boxListener;
    std::vector<std::vector<std::string>> launched;
    std::deque<std::optional<std::string>> folderAnswers;
    std::vector<std::string> folderStarts;
    std::vector<std::string> notifications;
    bool recordingTexts = false;
    std::map<uintptr_t, std::vector<std::string>> texts;
    int beeps = 0;
};

// Built on first use and shared by the whole process, so scripts and answers can be queued before
// a backend has been made.
UserState& user() {
    static UserState state;
    return state;
}

// The default button number sits in bits 8 and up of the flags, counted from 0. MB_YESNOCANCEL
// with MB_DEFBUTTON2 (0x100) gives index 1, so IDNO; an index past the last button, such as 2 with
// MB_YESNO, falls back to the first, IDYES. An unlisted button set answers IDOK.
int default_answer(UINT flags) {
    const UINT buttons = flags & MB_TYPEMASK;
    const int defaultIndex = static_cast<int>((flags & MB_DEFMASK) >> 8);
    static const std::map<UINT, std::vector<int>> choices{
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    };
    auto it = choices.find(buttons);
    if (it == choices.end()) {
        return IDOK;
    }
    return it->second[static_cast<size_t>(defaultIndex) < it->second.size() ? defaultIndex : 0];
}

// Cancel first; a dialog that refuses to close is ended so that nobody waits for a missing user.
void give_up_on(HWND dialog) {
    Window* window = find_window(dialog);
    DialogState* state = window ? window->dialog.get() : nullptr;
    if (!state) {
        return;
    }
    // The count lives in the dialog's own state and goes up before the message is sent, because
    // handling Cancel may end the dialog. The first call sees 0 and sends Cancel; a later one sees
    // 1 or more and ends the dialog.
    if (state->cancelAttempts++ == 0) {
        SendMessage(dialog, WM_COMMAND, IDCANCEL,
                    MAKE_COMMAND_LPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    } else {
        EndDialog(dialog, IDCANCEL);
    }
}

// Answers the program's requests at once from the queues in user() and notes each one there. It
// holds no state of its own, so every instance works on the same script.
class HeadlessBackend : public Backend {
  public:
    int message_box(HWND owner, const char* text, const char* caption, UINT flags) override {
        int answer = default_answer(flags);
        if (!user().answers.empty()) {
            answer = user().answers.front();
            user().answers.pop_front();
        }
        // The answer is settled and the box recorded before the listener runs, so the listener
        // already finds it in message_boxes() and an answer it queues goes to a later box. It gets
        // the local copy, which stays valid even if the listener causes more boxes to be recorded.
        RecordedMessageBox box{text, caption, flags, owner, answer};
        user().boxes.push_back(box);
        if (user().boxListener) {
            user().boxListener(box);
        }
        return answer;
    }

    void beep(UINT) override { ++user().beeps; }

    void text_changed(HWND hwnd, const char* text) override {
        if (user().recordingTexts) {
            user().texts[index_from_handle(hwnd)].push_back(text);
        }
    }

    void notify(const std::string& title, const std::string& body) override {
        user().notifications.push_back(title + ": " + body);
    }

    // Nothing is started; the caller is told it succeeded.
    bool launch_program(const std::vector<std::string>& argv) override {
        user().launched.push_back(argv);
        return true;
    }

    std::optional<std::string> choose_folder(HWND, const std::string&, const std::string& start) override {
        user().folderStarts.push_back(start);
        if (user().folderAnswers.empty()) {
            return std::nullopt;
        }
        // A queued answer may itself be empty, which cancels this one chooser and leaves the later
        // answers in their order.
        std::optional<std::string> answer = std::move(user().folderAnswers.front());
        user().folderAnswers.pop_front();
        return answer;
    }

    void dialog_opened(HWND dialog, const std::string& templateName) override {
        user().opened.push_back(templateName);
        RunningScript script;
        auto& queued = user().scripts[lower_case(templateName)];
        if (!queued.empty()) {
            script.actions = std::move(queued.front());
            script.scripted = true;
            queued.pop_front();
        }
        // Assigning replaces whatever was kept under this handle, so a new dialog starts at its
        // first step even if the handle was used before.
        user().running[index_from_handle(dialog)] = std::move(script);
    }

    // Does one thing per call: the next step, else the unscripted handler, else giving up. A
    // script of two steps thus runs them in calls one and two, sends Cancel in call three and ends
    // the dialog in call four if it is still open.
    bool act_on_modal_dialog(HWND dialog, const std::string& templateName) override {
        RunningScript& script = user().running[index_from_handle(dialog)];
        if (script.next < script.actions.size()) {
            // `next` moves on before the step runs, since a step may open another dialog or
            // re-enter this function, and the same step must not run twice. The step is called
            // through a copy, independent of the stored script.
            DialogAction action = script.actions[script.next++];
            action(dialog);
            return true;
        }
        if (!script.scripted && !script.unscriptedHandlerAsked && user().unscriptedHandler) {
            // Set before the call, so the handler is asked once per dialog even if it re-enters
            // here. When it returns true the dialog gets another turn, and the turn after that
            // goes to Cancel.
            script.unscriptedHandlerAsked = true;
            if (user().unscriptedHandler(dialog, templateName)) {
                return true;
            }
        }
        give_up_on(dialog);
        return true;
    }
};

}  // namespace

DialogAction set_item_text(int id, std::string text) {
    // The item is looked up when the step runs, as the dialog need not exist yet when the script
    // is written; the text is captured by value for the same reason.
    return [id, text](HWND dialog) {
        HWND item = GetDlgItem(dialog, id);
        SetWindowText(item, text.c_str());
    };
}

DialogAction check_item(int id, bool checked) {
    // Sends only BM_SETCHECK; use press for a step that should act as a click.
    return [id, checked](HWND dialog) {
        SendDlgItemMessage(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    };
}

DialogAction press(int id) {
    return [id](HWND dialog) {
        HWND button = GetDlgItem(dialog, id);
        if (button) {
            button_user_click(button);
        } else {
            // Without such a control the command still reaches the dialog, with a null control
            // handle, so a script can press an id that has no button.
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                        MAKE_COMMAND_LPARAM(nullptr, BN_CLICKED));
        }
    };
}

DialogAction select_combo_item(int id, int index) {
    return [id, index](HWND dialog) { combobox_user_select(GetDlgItem(dialog, id), index); };
}

void script_dialog(const std::string& templateName, std::vector<DialogAction> actions) {
    // The key must be folded just as dialog_opened folds it, or the script would never be found.
    user().scripts[lower_case(templateName)].push_back(std::move(actions));
}

void set_unscripted_dialog_handler(std::function<bool(HWND, const std::string&)> handler) {
    user().unscriptedHandler = std::move(handler);
}

void answer_message_box(int answer) {
    user().answers.push_back(answer);
}

const std::vector<RecordedMessageBox>& message_boxes() {
    return user().boxes;
}

void set_message_box_listener(std::function<void(const RecordedMessageBox&)> listener) {
    user().boxListener = std::move(listener);
}

int beep_count() {
    return user().beeps;
}

void answer_folder_choice(std::optional<std::string> folder) {
    user().folderAnswers.push_back(std::move(folder));
}

std::vector<std::string> folder_choices_opened() {
    return user().folderStarts;
}

std::vector<std::string> notifications() {
    return user().notifications;
}

std::vector<std::vector<std::string>> launched_programs() {
    return user().launched;
}

void record_texts(bool on) {
    user().recordingTexts = on;
}

std::vector<std::string> texts_of(HWND hwnd) {
    auto it = user().texts.find(index_from_handle(hwnd));
    return it == user().texts.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> opened_dialogs() {
    return user().opened;
}

// Dialogs still open lose their remaining steps and count as unscripted from then on. The
// clipboard is not part of this state and stays as it is.
void reset() {
    UserState& state = user();
    state.scripts.clear();
    state.running.clear();
    state.answers.clear();
    state.boxes.clear();
    state.opened.clear();
    state.unscriptedHandler = nullptr;
    state.boxListener = nullptr;
    state.launched.clear();
    state.folderAnswers.clear();
    state.folderStarts.clear();
    state.notifications.clear();
    state.recordingTexts = false;
    state.texts.clear();
    state.beeps = 0;
}

}  // namespace headless

std::unique_ptr<Backend> make_headless_backend() {
    return std::make_unique<headless::HeadlessBackend>();
}

namespace headless {

void set_clipboard_text(std::string text) {
    set_clipboard_text_for_backend(std::move(text));
}

void clear_clipboard() {
    clear_clipboard_for_backend();
}

DWORD drop_text(HWND hwnd, std::optional<std::string> text, DWORD keyState, DWORD allowedEffects) {
    return drop_text_on(hwnd, std::move(text), keyState, allowedEffects);
}

}  // namespace headless
