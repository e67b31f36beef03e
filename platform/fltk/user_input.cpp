/*
 * Turns what the user did into closures that run one at a time from the message loop.
 * post_user_action appends an action, counts it under its target and posts one message to a hidden
 * window; that window's procedure takes the front action, runs it and then tells the listener. The
 * queue, the counts, the window and the listener live in one InputQueue, created on first use.
 */
#include "platform/fltk/user_input.h"

#include <deque>
#include <map>
#include <utility>

#include "platform/core/user.h"

namespace {

constexpr const char* INPUT_CLASS_NAME = "QuorbelUserInput";
constexpr UINT UM_USER_ACTION = WM_USER + 0x3F00;

struct PendingAction {
    HWND target;
    std::function<void()> action;
};

struct InputQueue {
    std::deque<PendingAction> actions;
    std::map<HWND, int> pendingByTarget;
    HWND window = nullptr;
    std::function<void(HWND)> done;
};

InputQueue& queue() {
    static InputQueue instance;
    return instance;
}

void run_next_action() {
    InputQueue& q = queue();
    if (q.actions.empty()) {
        return;
    }
    // The action leaves the queue and the count before it runs, so it may post more work itself,
    // and user_input_pending no longer counts it while it runs or when the listener is called.
    PendingAction next = std::move(q.actions.front());
    q.actions.pop_front();
    if (--q.pendingByTarget[next.target] <= 0) {
        q.pendingByTarget.erase(next.target);
    }
    next.action();
    if (q.done) {
        q.done(next.target);
    }
}

LRESULT input_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_USER_ACTION) {
        run_next_action();
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND input_window() {
    InputQueue& q = queue();
    if (!IsWindow(q.window)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = input_window_proc;
        wc.lpszClassName = INPUT_CLASS_NAME;
        RegisterClass(&wc);
        q.window =
            CreateWindow(INPUT_CLASS_NAME, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    return q.window;
}

}  // namespace

namespace {

// A plain flag: it is read while the program's other statics are being destroyed.
bool userActionsStopped = false;

}  // namespace

void stop_user_actions() {
    userActionsStopped = true;
}

void post_user_action(HWND target, std::function<void()> action) {
    if (userActionsStopped) {
        return;
    }
    HWND carrier = input_window();
    if (!carrier) {
        return;
    }
    InputQueue& q = queue();
    q.actions.push_back(PendingAction{target, std::move(action)});
    ++q.pendingByTarget[target];
    // One message per action keeps the actions in order with the messages posted between them.
    PostMessage(carrier, UM_USER_ACTION, 0, 0);
}

bool user_input_pending(HWND target) {
    // An entry's presence is enough, because run_next_action erases it at zero: two posts for one
    // target count 2, then 1, then the entry is gone.
    return queue().pendingByTarget.count(target) != 0;
}

void on_user_action_done(std::function<void(HWND)> listener) {
    queue().done = std::move(listener);
}

// The null test matters before the first action is posted: the stored window is still null then
// and would match a null handle.
bool is_user_input_window(HWND hwnd) {
    return hwnd && hwnd == queue().window;
}
