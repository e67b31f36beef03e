// The waits of the network code. The program never blocks on a socket: a wait takes one message
// off the queue, looks at the cancel flag and tries the socket call again.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"
#include "platform/types.h"

constexpr int LOST_CONNECTION = -16;

// Removes at most one message of any window and dispatches it, unless the open modeless dialog
// (a run's progress window) takes it as a dialog message. With nothing queued, and no received
// control bytes of `transfer` waiting to be read, it lets the platform wait a few milliseconds for
// input or the next timer, so that a wait for a silent server does not burn a core.
void PumpOneMessage(const Transfer& transfer);

// Delivers up to `count` bytes of the control connection: the number delivered (0 when nothing is
// there now), or a lost connection. While its run works (pairedFf) each pair 0xFF 0xFF arrives as one 0xFF.
// It never pumps messages; its callers do, between calls.
Stepped<int> ReadControlBytes(Transfer& transfer, char* buffer, int count);

// Sends `length` bytes on controlSocket, waiting for FD_WRITE whenever a send would block:
// go on, cancelled, or a lost connection. Nothing is sent while not connected.
StepResult SendAll(Transfer& transfer, const char* buffer, int length, int flags);

// Marks a wait for a header or reply for as long as it lives; nested ones keep the outermost start,
// so that a command's reply is bounded as a whole, greeting lines and all.
class AnswerWait {
  public:
    explicit AnswerWait(Transfer& transfer);
    ~AnswerWait();
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;

  private:
    Transfer& transfer_;
};

// True when a wait of the current step must give up: cancelled, stalled or no longer connected
// (its entry has ended).
bool WaitAbandoned(const Transfer& transfer);

// Returns after `milliseconds` (timer 18 of `window`), with messages dispatched meanwhile.
void TimedWait(Transfer& transfer, HWND window, UINT milliseconds);

// The send errors that mean the connection is gone rather than full for the moment: all but
// WSAEWOULDBLOCK.
bool IsLostConnectionError(int wsaError);
