// Message boxes on the display: a modal FLTK window with the flags' icon and buttons, answered
// while the core's message loop goes on running, as the original platform's message box does.
#pragma once

#include "platform/types.h"

int run_message_box(HWND owner, const char* text, const char* caption, UINT flags);
