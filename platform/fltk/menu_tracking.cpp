/*
 * Tells a window which item of an open FLTK menu is highlighted, and keeps the core running while
 * FLTK's menu loop has control. track_menu fills the one shared Tracking record, installs a label
 * watcher, a check and a timer, runs the caller's function and takes them down again. The watcher
 * turns labels into WM_MENUSELECT; the check and the timer run the pump, which does nothing until
 * set_menu_pump has supplied one.
 */
#include "platform/fltk/menu_tracking.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>

#include "platform/core/user.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/user_input.h"

namespace {

constexpr WORD MENU_CLOSED_FLAGS = 0xFFFF;
// Timers and sockets of the core still want their turn while the menu waits for the mouse.
constexpr double PUMP_INTERVAL = 0.05;

struct Tracking {
    HWND owner = nullptr;
    const MenuItems* items = nullptr;
    const MenuSelection* highlighted = nullptr;
    std::function<void()> pump;
    bool pumping = false;
};

Tracking& tracking() {
    static Tracking instance;
    return instance;
}

void send_menu_select(HWND owner, WPARAM item, WORD flags, HMENU menu) {
    // The flags go into the low word and the menu's index into the high word.
    const LPARAM lParam = static_cast<LPARAM>(MAKELONG(flags, static_cast<WORD>(index_from_handle(menu))));
    post_user_action(owner, [owner, item, lParam] {
        if (IsWindow(owner)) {
            SendMessage(owner, WM_MENUSELECT, item, lParam);
        }
    });
}

// A label drawn in the highlight's colour is the highlighted item.
void label_drawn(const char* text, Fl_Color color) {
    Tracking& t = tracking();
    if (!t.items || color != FL_WHITE) {
        return;
    }
    const MenuSelection* selection = t.items->selection_for(text);
    // A label is drawn again with each redraw of the menu; comparing with the last one sends a
    // single message per change.
    if (selection && selection != t.highlighted) {
        t.highlighted = selection;
        send_menu_select(t.owner, selection->item, selection->flags, selection->menu);
    }
}

void pump_now() {
    Tracking& t = tracking();
    // A pump that comes back into FLTK's checks or timers would otherwise start itself again.
    if (!t.items || !t.pump || t.pumping) {
        return;
    }
    t.pumping = true;
    t.pump();
    t.pumping = false;
}

void pump_check(void*) {
    pump_now();
}

void pump_timer(void*) {
    pump_now();
    // A timeout fires once, so it has to be set again each time.
    Fl::repeat_timeout(PUMP_INTERVAL, pump_timer);
}

}  // namespace

void track_menu(HWND owner, const MenuItems& items, const std::function<void()>& open) {
    Tracking& t = tracking();
    if (t.items) {
        open();  // a menu inside a menu: the outer one tracks
        return;
    }
    t.owner = owner;
    t.items = &items;
    t.highlighted = nullptr;
    watch_plain_labels(label_drawn);
    Fl::add_check(pump_check);
    Fl::add_timeout(PUMP_INTERVAL, pump_timer);
    open();
    Fl::remove_timeout(pump_timer);
    Fl::remove_check(pump_check);
    watch_plain_labels(nullptr);
    // Null items mean that no menu is tracked, which lets the next track_menu start afresh.
    t.items = nullptr;
    send_menu_select(owner, 0, MENU_CLOSED_FLAGS, nullptr);
}

void track_popup(HWND owner, HMENU menu, bool systemMenu, int screenX, int screenY) {
    MenuItems items;
    items.build(menu, systemMenu);
    // With a current group, the carrier on the stack would be added to it as a child.
    Fl_Group::current(nullptr);
    Fl_Box carrier(0, 0, 0, 0);
    carrier.user_data(owner);
    track_menu(owner, items, [&] {
        // Without a button FLTK places the menu relative to the window of the latest event.
        const int x = screenX - (Fl::event_x_root() - Fl::event_x());
        // The difference is that window's origin: an event at 500 on the screen and 40 in the
        // window puts it at 460, so screen position 480 becomes 20.
        const int y = screenY - (Fl::event_y_root() - Fl::event_y());
        if (const Fl_Menu_Item* picked = items.items()->popup(x, y, nullptr, nullptr, nullptr)) {
            picked->do_callback(&carrier, picked->user_data());
        }
    });
}

void track_system_menu(HWND owner, int screenX, int screenY) {
    if (HMENU menu = GetSystemMenu(owner, FALSE)) {
        track_popup(owner, menu, true, screenX, screenY);
    }
}

void set_menu_pump(std::function<void()> pump) {
    tracking().pump = std::move(pump);
}
