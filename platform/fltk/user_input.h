// What the user does on the display reaches the core as posted work, in the order it happened, as
// input messages do on the original platform: an FLTK callback never calls into the core itself,
// so no window procedure runs inside FLTK's event handling and no widget goes away under it.
#pragma once

#include <functional>

#include "platform/types.h"

// `action` runs when the message loop dispatches it; `target` is the window it is about.
void post_user_action(HWND target, std::function<void()> action);
// From the display backend's end on: FLTK still sends events to widgets it destroys then, after the
// message queue itself has gone.
void stop_user_actions();
// True while an action about `target` waits: the widget shows newer input than the model then.
bool user_input_pending(HWND target);
// Called with the target after each action ran: a widget that changed itself under the user's hand
// (a check box that toggled) is brought back to what the model says.
void on_user_action_done(std::function<void(HWND)> listener);
// The hidden window that carries the actions; it has no mirror.
bool is_user_input_window(HWND hwnd);
