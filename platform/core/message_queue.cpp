// The message queue of the program's one thread: posted messages (from any thread), then WM_PAINT
// for invalid windows, then WM_TIMER for timers that are due, as on the original platform.
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/kernel/kernel.h"

namespace {

// Window and id together identify a timer. `deadline` is in monotonic milliseconds, so changes of
// the clock do not disturb it. Without a callback the WM_TIMER goes to the window procedure.
struct Timer {
    HWND hwnd;
    UINT id;
    UINT interval;
    uint64_t deadline;
    FARPROC callback;
};

// `lock` guards the messages and the quit fields, which any thread may write. wakeFd is created
// once and not changed afterwards, so it is used without the lock.
struct PostedQueue {
    std::mutex lock;
    std::deque<MSG> messages;
    bool quitPosted = false;
    int quitCode = 0;
    int wakeFd = -1;

    // Non-blocking, so that drain_wake returns at once when nothing has been written.
    PostedQueue() { wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }
};

PostedQueue& posted() {
    static PostedQueue queue;
    return queue;
}

std::vector<Timer>& timers() {
    static std::vector<Timer> list;
    return list;
}

std::vector<InputSource*>& input_sources() {
    static std::vector<InputSource*> sources;
    return sources;
}

// Time of the message last returned by PeekMessage or GetMessage, even if it was only looked at.
DWORD lastMessageTime = 0;

bool matches(const MSG& msg, HWND hwnd, UINT first, UINT last) {
    if (hwnd && msg.hwnd != hwnd) {
        return false;
    }
    return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

bool in_range(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Set from the first post after a drain to the next drain: the posts in between need no write, the
// loop has not looked at the queue yet. A post that comes between a drain's read and its clearing
// has queued its message first, which the loop sees when it looks after the drain.
std::atomic<bool> wakePending{false};

void wake_loop() {
    // The exchange lets just one of several posting threads see false and do the write.
    if (wakePending.exchange(true)) {
        return;
    }
    const uint64_t one = 1;
    // A full counter still wakes the loop, so a failed write loses nothing.
    [[maybe_unused]] ssize_t written = write(posted().wakeFd, &one, sizeof one);
}

void drain_wake() {
    uint64_t count;  // one read empties the counter
    [[maybe_unused]] ssize_t got = read(posted().wakeFd, &count, sizeof count);
    wakePending.store(false);
}

// The search from the front keeps matching messages in the order they were posted. WM_QUIT is a
// flag, not an entry: it comes out only when no posted message matches, and two PostQuitMessage
// calls before it is taken give one WM_QUIT with the later code.
bool take_posted(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    std::lock_guard<std::mutex> guard(posted().lock);
    auto& messages = posted().messages;
    auto it = std::find_if(messages.begin(), messages.end(),
                           [&](const MSG& m) { return matches(m, hwnd, first, last); });
    if (it != messages.end()) {
        *msg = *it;
        if (remove) {
            messages.erase(it);
        }
        return true;
    }
    if (posted().quitPosted && in_range(WM_QUIT, first, last)) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(posted().quitCode), 0, 0, {0, 0}};
        if (remove) {
            posted().quitPosted = false;
        }
        return true;
    }
    return false;
}

// Accepts the filter window and those below it; without a filter everything passes, including
// timers that have no window.
bool belongs_to(HWND candidate, HWND filter) {
    if (!filter) {
        return true;
    }
    for (HWND h = candidate; h; h = GetParent(h)) {
        if (h == filter) {
            return true;
        }
    }
    return false;
}

// Nothing is taken out here: the window stays invalid, and the same WM_PAINT is found again until
// it is validated, at the latest by DispatchMessage.
bool take_paint(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!in_range(WM_PAINT, first, last)) {
        return false;
    }
    for (HWND candidate : all_windows_in_creation_order()) {
        Window* window = find_window(candidate);
        if (window->invalid && IsWindowVisible(candidate) && belongs_to(candidate, hwnd)) {
            *msg = MSG{candidate, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
            return true;
        }
    }
    return false;
}

bool take_timer(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    if (!in_range(WM_TIMER, first, last)) {
        return false;
    }
    const uint64_t now = monotonic_milliseconds();
    Timer* due = nullptr;
    // The timer that has been due longest goes first, so one with a very short interval cannot
    // keep the others from their turn.
    for (Timer& timer : timers()) {
        if (timer.deadline <= now && belongs_to(timer.hwnd, hwnd) &&
            (!due || timer.deadline < due->deadline)) {
            due = &timer;
        }
    }
    if (!due) {
        return false;
    }
    *msg = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->callback), GetTickCount(), {0, 0}};
    if (remove) {
        // Counts from now, not from the old deadline, so missed ticks are dropped: with an
        // interval of 100 and a deadline of 1000, a timer taken at 1250 is next due at 1350 and
        // does not fire several times to catch up.
        due->deadline = now + due->interval;
    }
    return true;
}

// Only the timers the waiting caller can take count: a due timer of another window must not turn a
// filtered wait into a spin.
int milliseconds_to_next_timer(HWND hwnd, UINT first, UINT last) {
    // -1 means no timer limits the wait, which is also poll's value for waiting without end.
    if (!in_range(WM_TIMER, first, last)) {
        return -1;
    }
    const uint64_t now = monotonic_milliseconds();
    uint64_t nearest = UINT64_MAX;
    for (const Timer& timer : timers()) {
        if (belongs_to(timer.hwnd, hwnd)) {
            nearest = std::min(nearest, timer.deadline);
        }
    }
    if (nearest == UINT64_MAX) {
        return -1;
    }
    // A deadline in the past must give 0, since the unsigned difference would wrap. Deadline 530
    // at time 500 gives 30; very long waits are cut to what poll's int can hold.
    return nearest <= now ? 0 : static_cast<int>(std::min<uint64_t>(nearest - now, INT_MAX));
}

void wait_for_filtered_input(int milliseconds, HWND hwnd, UINT first, UINT last);

// A queue that never runs dry (a fast transfer posts its next step at once) would starve the
// display and the sockets, which are only looked at when it is empty: they get a look at least
// this often.
constexpr std::chrono::milliseconds INPUT_LOOK_INTERVAL{50};

// Every wait resets this time, so a loop that often runs out of messages needs no extra looks.
std::chrono::steady_clock::time_point& last_input_look() {
    static std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    return last;
}

void look_at_input_when_due() {
    if (std::chrono::steady_clock::now() - last_input_look() >= INPUT_LOOK_INTERVAL) {
        // A time-out of 0 handles what is ready and returns without sleeping.
        wait_for_filtered_input(0, nullptr, 0, 0);
    }
}

bool find_message(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    return take_posted(msg, hwnd, first, last, remove) || take_paint(msg, hwnd, first, last) ||
           take_timer(msg, hwnd, first, last, remove);
}

}  // namespace

// The list does not own the source and has no lock: register and unregister on the loop's thread,
// and unregister a source before it is destroyed.
void register_input_source(InputSource* source) {
    input_sources().push_back(source);
}

void unregister_input_source(InputSource* source) {
    auto& sources = input_sources();
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

namespace {

bool pollingWait = false;

}  // namespace

void wait_for_input(int milliseconds) {
    pollingWait = true;
    wait_for_filtered_input(milliseconds, nullptr, 0, 0);
    pollingWait = false;
}

bool in_polling_wait() {
    return pollingWait;
}

namespace {

// Every wait goes through here. It only sleeps and lets the backend and the sources handle their
// input; whether a message has come of it is for the caller to find out.
void wait_for_filtered_input(int milliseconds, HWND hwnd, UINT first, UINT last) {
    last_input_look() = std::chrono::steady_clock::now();
    const int toTimer = milliseconds_to_next_timer(hwnd, first, last);
    // The shorter limit wins: with a timer due in 30 ms, a wait of -1 becomes 30 and a wait of 10
    // stays 10.
    if (toTimer >= 0 && (milliseconds < 0 || toTimer < milliseconds)) {
        milliseconds = toTimer;
    }
    // The order of this list matters: the wake descriptor is entry 0, then come the backend's
    // entries, then those of each source in turn.
    std::vector<pollfd> fds{{posted().wakeFd, POLLIN, 0}};
    std::vector<std::pair<InputSource*, size_t>> slices;
    const size_t backendStart = fds.size();
    backend().add_poll_fds(fds);
    const size_t backendCount = fds.size() - backendStart;
    for (InputSource* source : input_sources()) {
        const size_t start = fds.size();
        source->add_poll_fds(fds);
        slices.emplace_back(source, start);
    }
    int ready = poll(fds.data(), fds.size(), milliseconds);
    if (ready <= 0) {
        return;  // time-out, or a signal: the caller looks at the queue again either way
    }
    // A posting thread may have set the flag without its write having arrived. Clearing the flag
    // then makes the next post write again; the late write costs one needless wake at most.
    if ((fds[0].revents & POLLIN) || wakePending.load()) {
        drain_wake();
    }
    backend().handle_poll_fds(fds.data() + backendStart, backendCount);
    for (size_t i = 0; i < slices.size(); ++i) {
        const size_t start = slices[i].second;
        // Only the starts are stored, so a slice ends where the next begins: starts 3 and 5 give
        // the first source two entries. A source that added none is still called, with a count of
        // 0.
        const size_t end = i + 1 < slices.size() ? slices[i + 1].second : fds.size();
        slices[i].first->handle_poll_fds(fds.data() + start, end - start);
    }
}

}  // namespace

// The queue grows as needed, so the size is only checked for being positive.
BOOL SetMessageQueue(int size) {
    return size > 0 ? TRUE : FALSE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> guard(posted().lock);
        posted().messages.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}});
    }
    // The message is queued before the wake, so the woken loop finds it, and the lock is free by
    // then.
    wake_loop();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    {
        std::lock_guard<std::mutex> guard(posted().lock);
        posted().quitPosted = true;
        posted().quitCode = exitCode;
    }
    wake_loop();
}

// Goes past the queue: the window procedure runs in the caller's thread before this returns. A
// window that is gone gives 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(hwnd);
    if (!window || !window->proc) {
        return 0;
    }
    return window->proc(hwnd, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    look_at_input_when_due();
    if (find_message(msg, hwnd, first, last, remove & PM_REMOVE)) {
        lastMessageTime = msg->time;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    look_at_input_when_due();
    // A wait can end without a message for this filter, after a signal or input that posts
    // nothing, so the search is repeated.
    while (!find_message(msg, hwnd, first, last, true)) {
        wait_for_filtered_input(-1, hwnd, first, last);
    }
    lastMessageTime = msg->time;
    return msg->message != WM_QUIT;
}

BOOL WaitMessage() {
    MSG msg;
    // An earlier wait may already have drained the wake-up for a message still in the queue;
    // without this look the poll could sleep although there is work.
    if (!find_message(&msg, nullptr, 0, 0, false)) {
        wait_for_filtered_input(-1, nullptr, 0, 0);
    }
    return TRUE;
}

DWORD GetMessageTime() {
    return lastMessageTime;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    // take_timer puts the callback in lParam. It is called directly, and the window procedure does
    // not see this WM_TIMER.
    if (msg && msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam),
                                                 msg->time);
        return 0;
    }
    if (!msg || !msg->hwnd) {
        return 0;
    }
    const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that does not paint would otherwise be asked again at once, for ever.
        ValidateRect(msg->hwnd, nullptr);
    }
    return result;
}

// Setting a timer that exists restarts it with the new interval and callback instead of adding a
// second one. The first tick comes one full interval from now.
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, FARPROC callback) {
    const uint64_t deadline = monotonic_milliseconds() + milliseconds;
    for (Timer& timer : timers()) {
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.interval = milliseconds;
            timer.deadline = deadline;
            timer.callback = callback;
            return id;
        }
    }
    timers().push_back(Timer{hwnd, id, milliseconds, deadline, callback});
    return id;
}

// take_timer makes its WM_TIMER on demand and does not queue it, so no tick of a killed timer is
// left waiting there.
BOOL KillTimer(HWND hwnd, UINT id) {
    auto& list = timers();
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
               list.end());
    return list.size() != before;
}

// Timers left behind by a destroyed window would still come due, and their callbacks would get a
// dead handle.
void kill_window_timers(HWND hwnd) {
    auto& list = timers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
               list.end());
}

void forget_queue_for_test() {
    {
        std::lock_guard<std::mutex> guard(posted().lock);
        posted().messages.clear();
        posted().quitPosted = false;
    }
    // Clearing the wake flag as well lets the next post write to the descriptor again. Registered
    // input sources stay.
    drain_wake();
    timers().clear();
}
