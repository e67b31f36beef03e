// Asynchronous lookups: one lookup thread answers the queries in the order they were asked, lays the
// entry out in the caller's buffer and posts the reply. Cancelling takes the same lock as replying,
// so once WSACancelAsyncRequest returns, nothing writes to the caller's buffer any more.
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/user.h"
#include "platform/winsock/extensions.h"
#include "platform/winsock/lookup.h"
#include "platform/winsock/socket_table.h"

namespace {

struct LookupTask {
    HWND window;
    UINT message;
    char* buffer;
    int length;
};

struct LookupJob {
    WORD handle;
    std::function<LookupResult()> answer;
};

// `jobs` gives the order of work and `pending` decides whether a reply is still wanted. Cancelling
// erases only the `pending` entry, so a cancelled job stays in `jobs` until the thread pops and
// skips it. All fields are guarded by `lock`.
struct LookupQueue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<LookupJob> jobs;
    std::map<WORD, LookupTask> pending;
    WORD lastHandle = 0;
    bool threadRunning = false;
    bool held = false;
};

// Never destroyed: the lookup thread may still be waiting on it while the program exits.
LookupQueue& queue() {
    static LookupQueue* instance = new LookupQueue;
    return *instance;
}

// Called with the queue's lock held, so the buffer cannot be cancelled while it is being written.
// An error from the lookup leaves the buffer alone and posts length 0. For a list, `task.length`
// counts addresses and what fits is written; for an entry it counts bytes, and a layout longer
// than that posts WSAENOBUFS together with the length.
void reply(WORD handle, const LookupTask& task, const LookupResult& result) {
    int length = 0;
    int error = result.error;
    if (const AddressListAnswer* list = std::get_if<AddressListAnswer>(&result.entry); list && error == 0) {
        length = write_address_list(*list, task.buffer, task.length);
    } else if (error == 0) {
        length = layout_lookup_result(result, task.buffer, task.length);
        error = length > task.length ? WSAENOBUFS : 0;
    }
    PostMessage(task.window, task.message, handle, WSAMAKEASYNCREPLY(length, error));
}

void run_lookups() {
    LookupQueue& q = queue();
    std::unique_lock<std::mutex> guard(q.lock);
    for (;;) {
        // The wait releases the lock while it sleeps and holds it again on return, so the queue is
        // read and popped under the lock.
        q.wake.wait(guard, [&] { return !q.jobs.empty() && !q.held; });
        LookupJob job = std::move(q.jobs.front());
        q.jobs.pop_front();
        if (q.pending.count(job.handle) == 0) {
            continue;  // cancelled before it started
        }
        // The answer may wait on the network for long, so it runs unlocked; otherwise new requests
        // and cancels would block until it was done.
        guard.unlock();
        const LookupResult result = job.answer();
        guard.lock();
        // Searched again because a cancel may have come in while the lock was released; the result
        // is then dropped without a message.
        auto task = q.pending.find(job.handle);
        if (task != q.pending.end()) {
            reply(job.handle, task->second, result);
            // Erased only after the post, so the handle cannot be given to a new request while its
            // old reply is still to be sent.
            q.pending.erase(task);
        }
    }
}

// Handles go round the 16-bit range, skipping 0 and those still pending; 0 when all are pending.
WORD next_handle(LookupQueue& q) {
    // 0xFFFF tries cover each handle from 1 to 0xFFFF once: after 0xFFFF comes 1, and 0 is left
    // out because it means failure to the caller.
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        q.lastHandle = static_cast<WORD>(q.lastHandle == 0xFFFF ? 1 : q.lastHandle + 1);
        if (q.pending.count(q.lastHandle) == 0) {
            return q.lastHandle;
        }
    }
    return 0;
}

// The caller holds the lock, so two requests cannot both start a thread, and the new thread waits
// for the lock until the first job is queued. When the start fails the flag stays false and the
// next request tries again.
bool ensure_thread(LookupQueue& q) {
    if (!q.threadRunning) {
        try {
            std::thread(run_lookups).detach();
            q.threadRunning = true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    return true;
}

// The entry's struct is built at the start of the buffer, hence the alignment of hostent. A buffer
// that is merely too short passes here and is reported in the reply.
bool usable_buffer(const char* buffer, int length) {
    return buffer != nullptr && length >= 0 && reinterpret_cast<uintptr_t>(buffer) % alignof(hostent) == 0;
}

HANDLE queue_lookup(HWND window, UINT message, char* buffer, int length,
                    std::function<LookupResult()> answer) {
    LookupQueue& q = queue();
    std::lock_guard<std::mutex> guard(q.lock);
    const WORD handle = ensure_thread(q) ? next_handle(q) : 0;
    if (handle == 0) {
        fail(WSAENOBUFS);
        return 0;
    }
    // The task and its job go in under one lock; a job seen without its `pending` entry would be
    // taken for a cancelled one.
    q.pending[handle] = LookupTask{window, message, buffer, length};
    q.jobs.push_back(LookupJob{handle, std::move(answer)});
    q.wake.notify_one();
    return handle;
}

HANDLE start_lookup(HWND window, UINT message, char* buffer, int length,
                    std::function<LookupResult()> answer) {
    if (!usable_buffer(buffer, length)) {
        fail(WSAEFAULT);
        return 0;
    }
    return queue_lookup(window, message, buffer, length, std::move(answer));
}

}  // namespace

// Goes to queue_lookup directly, since a NETADDRESS list needs only the alignment of a WORD and
// start_lookup would turn away lists not aligned for hostent. The name is copied into the job
// because the caller's text may be gone by the time the thread runs.
HANDLE WSAAsyncGetHostAddresses(HWND window, UINT message, const char* name, NETADDRESS* list, int count) {
    if (!winsock_started()) {
        return 0;
    }
    if (name == nullptr || list == nullptr || count <= 0) {
        fail(WSAEFAULT);
        return 0;
    }
    // The task's length is the number of addresses that the list holds.
    return queue_lookup(
        window, message, reinterpret_cast<char*>(list), count,
        [name = std::string(name), table = test_resolver()] { return answer_host_addresses(name, table); });
}

HANDLE WSAAsyncGetHostByName(HWND window, UINT message, const char* name, char* buffer, int length) {
    if (!winsock_started()) {
        return 0;
    }
    if (name == nullptr) {
        fail(WSAEFAULT);
        return 0;
    }
    return start_lookup(window, message, buffer, length, [name = std::string(name), table = test_resolver()] {
        return answer_host_name(name, table);
    });
}

HANDLE WSAAsyncGetHostByAddr(HWND window, UINT message, const char* address, int addressLength, int type,
                             char* buffer, int length) {
    if (!winsock_started()) {
        return 0;
    }
    if (address == nullptr || addressLength != 4) {
        fail(WSAEFAULT);
        return 0;
    }
    if (type != AF_INET) {
        fail(WSAEAFNOSUPPORT);
        return 0;
    }
    // Copied bytewise because a char pointer may be unaligned; the value keeps its network order.
    uint32_t value;
    std::memcpy(&value, address, sizeof value);
    return start_lookup(window, message, buffer, length,
                        [value, table = test_resolver()] { return answer_host_address(value, table); });
}

HANDLE WSAAsyncGetServByName(HWND window, UINT message, const char* name, const char* protocol, char* buffer,
                             int length) {
    if (!winsock_started()) {
        return 0;
    }
    if (name == nullptr) {
        fail(WSAEFAULT);
        return 0;
    }
    return start_lookup(
        window, message, buffer, length,
        [name = std::string(name), protocol = std::string(protocol != nullptr ? protocol : "")] {
            return answer_service(name, protocol);
        });
}

int WSACancelAsyncRequest(HANDLE task) {
    if (!winsock_started()) {
        return SOCKET_ERROR;
    }
    LookupQueue& q = queue();
    std::lock_guard<std::mutex> guard(q.lock);
    // The range check comes before the narrowing: 0x10005 would otherwise become 5 and cancel
    // another caller's lookup.
    return task <= 0xFFFF && q.pending.erase(static_cast<WORD>(task)) > 0 ? 0 : fail(WSAEINVAL);
}

// Holding stops the thread from taking further jobs, while one already taken runs on and replies.
// The notification matters on release, when queued jobs may be waiting.
void winsock_hold_lookups_for_test(bool hold) {
    LookupQueue& q = queue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.held = hold;
    q.wake.notify_one();
}

// A lookup that is running at this moment finds its handle gone afterwards and posts nothing.
// `lastHandle` is kept, so numbering goes on from where it was.
void drop_pending_lookups() {
    LookupQueue& q = queue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.pending.clear();
    q.jobs.clear();
}
