/*
 * Translates FLTK key codes through a small table and reads the modifier keys from two sources:
 * the latest FLTK event for ordinary input, and the X server for drops.
 */
#include "platform/fltk/keys.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>

#include "platform/core/messages.h"
#include "platform/shell/shell.h"

namespace {

struct KeyPair {
    int fltk;
    UINT vk;
};

// Both Enter keys share VK_RETURN, so the controls cannot tell them apart.
constexpr KeyPair KEYS[] = {
    {FL_Up, VK_UP},         {FL_Down, VK_DOWN},       {FL_Left, VK_LEFT}, {FL_Right, VK_RIGHT},
    {FL_Page_Up, VK_PRIOR}, {FL_Page_Down, VK_NEXT},  {FL_Home, VK_HOME}, {FL_End, VK_END},
    {' ', VK_SPACE},        {FL_Delete, VK_DELETE},   {FL_Tab, VK_TAB},   {FL_Escape, VK_ESCAPE},
    {FL_Enter, VK_RETURN},  {FL_KP_Enter, VK_RETURN},
};

}  // namespace

UINT virtual_key(int fltkKey) {
    for (const KeyPair& key : KEYS) {
        if (key.fltk == fltkKey) {
            return key.vk;
        }
    }
    return 0;
}

bool shift_held() {
    return Fl::event_state(FL_SHIFT) != 0;
}

bool ctrl_held() {
    return Fl::event_state(FL_CTRL) != 0;
}

DWORD drop_key_state() {
    XWindow root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // This asks the server at the moment of the call, so fl_display must be open; only the
    // modifier mask is used from the answer.
    XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    return ((mask & ControlMask) ? MK_CONTROL : 0) | ((mask & ShiftMask) ? MK_SHIFT : 0);
}
