#include "platform/fltk/drop_target.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>

#include "platform/fltk/top_view.h"

namespace {

// FLTK hands XdndDrop to the widget below the mouse, and takes the dropped text's receiver from
// there too. The crossing events of the release (the drag source's pointer grab ends) can move
// that to a child after the last XdndPosition, and a child refuses the drop the window accepted.
int aim_drop(void* event, void*) {
    const XEvent& x = *static_cast<const XEvent*>(event);
    static const Atom drop = XInternAtom(fl_display, "XdndDrop", False);
    if (x.type != ClientMessage || x.xclient.message_type != drop) {
        return 0;
    }
    auto* top = dynamic_cast<TopWindow*>(fl_find(x.xclient.window));
    if (top && top->takes_drops()) {
        Fl::belowmouse(top);
    }
    return 0;
}

}  // namespace

void aim_drops_at_top_windows() {
    Fl::add_system_handler(aim_drop, nullptr);
}
