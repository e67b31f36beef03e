// FLTK's X11 header, included before any other FLTK header in the display backend's files: Xlib
// names a type Window, and so does the window table of the core. Xlib's becomes XWindow here.
#pragma once

#define Window XWindow
#include <FL/x.H>
#undef Window
