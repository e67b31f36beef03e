// Sources of input besides the message queue (sockets, resolver replies) that the core waits on in
// its one poll(). A source turns readiness into posted messages.
#pragma once

#include <poll.h>

#include <cstddef>
#include <vector>

class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void add_poll_fds(std::vector<pollfd>& fds) = 0;
    // The slice of the poll set that add_poll_fds added, with revents filled in.
    virtual void handle_poll_fds(const pollfd* fds, size_t count) = 0;
};

void register_input_source(InputSource* source);
void unregister_input_source(InputSource* source);

// Waits up to `milliseconds` (-1: no limit) for a posted message, a source's input or the display;
// the next timer deadline shortens the wait. This is the wait of the program's polling loops, which
// retry a socket call after each pass: unlike the message loop's wait, it also wakes for input that
// no notification reports.
void wait_for_input(int milliseconds);
// True while wait_for_input polls.
bool in_polling_wait();
