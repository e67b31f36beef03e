// The display backend on FLTK 1.3: real X11 windows that mirror the window models.
#pragma once

#include <memory>

#include "platform/backend.h"

// nullptr when the X display named by $DISPLAY cannot be opened.
std::unique_ptr<Backend> make_fltk_backend();
