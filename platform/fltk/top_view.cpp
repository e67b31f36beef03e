#include "platform/fltk/top_view.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/dialog_state.h"
#include "platform/core/keyboard_focus.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/fltk/dropped_text.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/keys.h"
#include "platform/fltk/menu_tracking.h"
#include "platform/fltk/store_drawing.h"
#include "platform/fltk/text_encoding.h"
#include "platform/fltk/user_input.h"
#include "platform/gdi/gdi_window.h"
#include "platform/shell/shell.h"

namespace {

constexpr int SMALLEST_WIDTH = 100;
constexpr int SMALLEST_HEIGHT = 60;

bool is_dialog(HWND hwnd) {
    const Window* window = find_window(hwnd);
    return window && window->dialog;
}

bool is_escape_key() {
    return (Fl::event() == FL_KEYBOARD || Fl::event() == FL_SHORTCUT) && Fl::event_key() == FL_Escape;
}

// The dialog manager reads Enter and Escape from the queue (IsDialogMessage), so they are posted
// to the window with the focus, as the original platform's keyboard input is.
void post_dialog_key(HWND dialog, UINT key) {
    HWND focus = GetFocus();
    HWND target = focus && top_level_of(focus) == dialog ? focus : dialog;
    PostMessage(target, WM_KEYDOWN, key, 0);
}

// The left button's messages in client coordinates; a second press soon after the first is a double
// click where the class asks for them.
void post_mouse_button(HWND top, bool down) {
    const LPARAM where = MAKELPARAM(static_cast<unsigned>(Fl::event_x()),
                                    static_cast<unsigned>(Fl::event_y() - menu_bar_height(top)));
    if (!down) {
        PostMessage(top, WM_LBUTTONUP, 0, where);
        return;
    }
    const bool doubleClick = Fl::event_clicks() > 0 && (GetClassWord(top, GCW_STYLE) & CS_DBLCLKS);
    PostMessage(top, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, where);
}

// The close box is Close on the system menu. FLTK calls this for an Escape that no widget took
// too: that one goes to the dialog manager, and a window that is no dialog ignores it.
void close_box(Fl_Widget*, void* data) {
    const TopView& view = *static_cast<TopView*>(data);
    if (!is_escape_key()) {
        PostMessage(view.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (view.dialog()) {
        post_dialog_key(view.hwnd(), VK_ESCAPE);
    }
}

unsigned clipboardAnswers = 0;  // FL_PASTE events of the clipboard, not of drops

}  // namespace

// The selection's owner answers through the event loop; a clipboard without an owner never
// answers, hence the bound.
void fetch_clipboard_now() {
    constexpr double BOUND_SECONDS = 0.5;
    constexpr double STEP_SECONDS = 0.01;
    TopWindow* top = nullptr;
    for (Fl_Window* window = Fl::first_window(); window && !top; window = Fl::next_window(window)) {
        top = dynamic_cast<TopWindow*>(window);
    }
    if (!top) {
        return;
    }
    // An owner that never answers leaves no clipboard, rather than the text of an earlier paste.
    clear_clipboard_for_backend();
    top->forget_primary_paste();
    const unsigned before = clipboardAnswers;
    Fl::paste(*top, 1);
    for (double waited = 0; clipboardAnswers == before && waited < BOUND_SECONDS; waited += STEP_SECONDS) {
        Fl::wait(STEP_SECONDS);
    }
}

TrackedMenuBar::TrackedMenuBar(HWND owner, const MenuItems& items, int w, int h)
    : Fl_Menu_Bar(0, 0, w, h), owner_(owner), items_(items) {
    user_data(owner);
}

// FLTK's menu loop runs inside the press or the Alt shortcut that opens a menu; other shortcuts
// pick their item at once.
int TrackedMenuBar::handle(int event) {
    if (event != FL_PUSH && !(event == FL_SHORTCUT && Fl::event_alt())) {
        return Fl_Menu_Bar::handle(event);
    }
    int taken = 0;
    track_menu(owner_, items_, [&] { taken = Fl_Menu_Bar::handle(event); });
    return taken;
}

TopWindow::TopWindow(TopView& view, const Box& box)
    : Fl_Double_Window(box.x, box.y, box.w, box.h), view_(view) {
    end();
}

void TopWindow::draw() {
    if (!view_.dialog() && (damage() & ~FL_DAMAGE_CHILD)) {
        const int menu = menu_bar_height(view_.hwnd());
        draw_store(gdi_window_surface(view_.hwnd()), view_.texts(), Box{0, menu, w(), h() - menu});
    }
    Fl_Double_Window::draw();
}

bool TopWindow::takes_drops() const {
    return !view_.dialog();
}

// A selection without an owner never answers; the next clipboard fetch forgets the wait.
void TopWindow::paste_primary() {
    if (takes_drops()) {
        primaryPasting_ = true;
        Fl::paste(*this, 0);
    }
}

// Drops and the clipboard both arrive as FL_PASTE; dialogs take no drops. -1: not such an event.
int TopWindow::handle_transfer(int event) {
    switch (event) {
        case FL_DND_ENTER:
        case FL_DND_DRAG:
            if (!takes_drops()) {
                return 0;
            }
            // The release goes to the widget below the mouse; the window takes the drop for all of
            // its children, as a drop target registered for the window does.
            Fl::belowmouse(this);
            return 1;
        case FL_DND_LEAVE:
            return takes_drops() ? 1 : 0;
        case FL_DND_RELEASE:
            dropping_ = takes_drops();
            return dropping_ ? 1 : 0;
        case FL_PASTE:
            if (dropping_ || primaryPasting_) {
                dropping_ = false;
                primaryPasting_ = false;
                if (Fl::event_length() > 0) {
                    view_.dropped(Fl::event_text());
                }
            } else if (Fl::event_length() > 0) {
                set_clipboard_text_for_backend(system_text(Fl::event_text()));
            } else {
                clear_clipboard_for_backend();
            }
            ++clipboardAnswers;
            return 1;
        default:
            return -1;
    }
}

// Keys that no widget took. Tab moves the focus by the core's rules; arrows stay where they are,
// so Down at the end of a list does not walk into the buttons.
int TopWindow::handle_key() {
    HWND top = view_.hwnd();
    const int key = Fl::event_key();
    if (key == FL_Tab && !Fl::event_state(FL_ALT | FL_CTRL)) {
        const bool backwards = Fl::event_state(FL_SHIFT) != 0;
        post_user_action(top, [top, backwards] { user_tab(top, backwards); });
        return 1;
    }
    if (key == FL_Up || key == FL_Down || key == FL_Left || key == FL_Right) {
        return 1;
    }
    if (key == ' ' && Fl::event_alt()) {
        open_system_menu(x_root(), y_root());
        return 1;
    }
    if (key == FL_Insert && Fl::event_state(FL_SHIFT) && !Fl::event_state(FL_CTRL | FL_ALT)) {
        return pick_menu_shortcut(FL_CTRL | 'v') ? 1 : -1;
    }
    return -1;
}

// Shift+Insert is the desktop's other key for the menu's Ctrl+V.
bool TopWindow::pick_menu_shortcut(int shortcut) {
    auto* bar = children() > 0 ? dynamic_cast<Fl_Menu_Bar*>(child(0)) : nullptr;
    if (!bar || !bar->menu()) {
        return false;
    }
    for (int i = 0; i < bar->size(); ++i) {
        const Fl_Menu_Item& item = bar->menu()[i];
        if (item.label() && item.shortcut() == shortcut && item.active()) {
            bar->picked(&item);
            return true;
        }
    }
    return false;
}

void TopWindow::open_system_menu(int screenX, int screenY) {
    HWND top = view_.hwnd();
    if (GetWindowLong(top, GWL_STYLE) & WS_SYSMENU) {
        post_user_action(top, [top, screenX, screenY] { track_system_menu(top, screenX, screenY); });
    }
}

// A click that put FLTK's focus into a control tells the core, whose focus the keys follow.
void TopWindow::report_focus(Fl_Widget* before) {
    Fl_Widget* now = Fl::focus();
    if (now == before || !now) {
        return;
    }
    if (HWND control = view_.child_holding(now)) {
        post_user_action(control, [control] { user_focused(control); });
    }
}

// The window under the mouse hears of it with WM_SETCURSOR when the mouse comes onto it, as
// the original platform tells at every move; the main window's toolbar shows its help so.
void TopWindow::report_pointer(bool inside) {
    HWND under = inside ? view_.hwnd() : nullptr;
    for (int i = children() - 1; inside && i >= 0; --i) {
        Fl_Widget* widget = child(i);
        if (widget->visible() && Fl::event_inside(widget)) {
            if (HWND control = view_.child_holding(widget)) {
                under = control;
            }
            break;
        }
    }
    if (under == pointed_) {
        return;
    }
    pointed_ = under;
    HWND top = view_.hwnd();
    post_user_action(top, [top, under] {
        HWND target = under && IsWindow(under) ? under : top;
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    });
}

int TopWindow::handle(int event) {
    if (const int transfer = handle_transfer(event); transfer >= 0) {
        return transfer;
    }
    if (event == FL_MOVE || event == FL_ENTER || event == FL_LEAVE) {
        report_pointer(event != FL_LEAVE);
    }
    if (event == FL_KEYBOARD) {
        if (const int key = handle_key(); key >= 0) {
            return key;
        }
    }
    Fl_Widget* focusBefore = Fl::focus();
    const int taken = handle_input(event);
    if (event == FL_PUSH) {
        report_focus(focusBefore);
    }
    return taken;
}

int TopWindow::handle_input(int event) {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && view_.dialog()) {
        const int key = Fl::event_key();
        if (key == FL_Enter || key == FL_KP_Enter || key == FL_Escape) {
            post_dialog_key(view_.hwnd(), key == FL_Escape ? VK_ESCAPE : VK_RETURN);
            return 1;
        }
    }
    const int taken = Fl_Double_Window::handle(event);
    if (taken || view_.dialog()) {
        return taken;
    }
    // Without a menu bar (the drop window) the right button opens the system menu.
    if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE && !GetMenu(view_.hwnd())) {
        open_system_menu(Fl::event_x_root(), Fl::event_y_root());
        return 1;
    }
    if (Fl::event_button() != FL_LEFT_MOUSE) {
        return taken;
    }
    // A press that no child took lands on the window itself, as one on a static control passes to
    // its parent.
    if (event == FL_PUSH || event == FL_RELEASE) {
        post_mouse_button(view_.hwnd(), event == FL_PUSH);
        return 1;
    }
    return 0;
}

void TopWindow::resize(int x, int y, int w, int h) {
    Fl_Double_Window::resize(x, y, w, h);
    if (Fl_Widget* bar = child(0); bar && dynamic_cast<Fl_Menu_Bar*>(bar)) {
        bar->resize(0, 0, w, menu_bar_height_on_screen());
    }
    if (!view_.syncing()) {
        view_.user_moved(Box{x, y, w, h});
    }
}

TopView::TopView(HWND hwnd)
    : WindowView(hwnd, ViewKind::TopLevel), dialog_(is_dialog(hwnd)), window_(*this, top_window_box(hwnd)) {
    window_.box(dialog_ ? FL_FLAT_BOX : FL_NO_BOX);
    window_.callback(close_box, this);
    window_.xclass("quorbel");
    box_ = top_window_box(hwnd);
    store_painted();
}

TopView::~TopView() {
    for (auto& [key, child] : children_) {
        window_.remove(child);
    }
}

void TopView::sync() {
    syncing_ = true;
    const std::string title = utf8_shown(find_window(hwnd())->text);
    if (title != title_) {
        title_ = title;
        window_.copy_label(title_.c_str());
    }
    sync_menu();
    sync_geometry();
    sync_visibility();
    syncing_ = false;
}

void TopView::sync_menu() {
    HMENU menu = GetMenu(hwnd());
    if (menu == shownMenu_ && (menuBar_ != nullptr) == (menu != nullptr)) {
        return;
    }
    shownMenu_ = menu;
    if (!menu) {
        if (menuBar_) {
            window_.remove(menuBar_);
            delete menuBar_;
            menuBar_ = nullptr;
            window_.redraw();
        }
        return;
    }
    if (!menuBar_) {
        menuBar_ = new TrackedMenuBar(hwnd(), menuItems_, window_.w(), menu_bar_height_on_screen());
        menuBar_->textfont(dialog_font().face);
        menuBar_->textsize(dialog_font().size);
        window_.insert(*menuBar_, 0);
    }
    menuItems_.build(menu);
    menuBar_->menu(menuItems_.items());
    menuBar_->redraw();
}

void TopView::sync_geometry() {
    const Box box = top_window_box(hwnd());
    if (box != box_) {
        box_ = box;
        window_.resize(box.x, box.y, box.w, box.h);
        window_.redraw();
    }
    if (resizable_by_user()) {
        window_.size_range(SMALLEST_WIDTH, SMALLEST_HEIGHT);
    } else {
        window_.size_range(box.w, box.h, box.w, box.h);
    }
}

// A sizing frame whose owner fixes the tracking size to one value (the drop window) is no sizing
// frame: the window manager then offers neither resizing nor maximizing.
bool TopView::resizable_by_user() const {
    if (!(find_window(hwnd())->style & WS_THICKFRAME)) {
        return false;
    }
    MINMAXINFO limits{};
    limits.ptMinTrackSize = POINT{SMALLEST_WIDTH, SMALLEST_HEIGHT};
    SendMessage(hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return limits.ptMinTrackSize.x != limits.ptMaxTrackSize.x ||
           limits.ptMinTrackSize.y != limits.ptMaxTrackSize.y;
}

void TopView::sync_visibility() {
    const Window* window = find_window(hwnd());
    const bool visible = (window->style & WS_VISIBLE) && !window->minimized;
    if (visible && !window_.shown()) {
        if (window->dialog && window->dialog->modal) {
            window_.set_modal();
        } else if (window->owner) {
            window_.set_non_modal();
        }
        window_.show();
    } else if (!visible && window_.shown()) {
        window_.hide();
    }
}

void TopView::store_painted() {
    if (!dialog_) {
        texts_.take(gdi_recorded_ops(hwnd()));
        window_.redraw();
    }
    gdi_clear_recorded_ops(hwnd());
}

void TopView::adopt(HWND child, Fl_Widget& widget) {
    const uintptr_t key = index_from_handle(child);
    children_[key] = &widget;
    // Above every child made before it, below every one made after it; the menu bar stays first.
    int position = window_.children();
    for (auto it = children_.upper_bound(key); it != children_.end(); ++it) {
        position = std::min(position, window_.find(it->second));
    }
    window_.insert(widget, position);
}

HWND TopView::child_holding(const Fl_Widget* widget) const {
    for (const auto& [key, child] : children_) {
        if (child->contains(widget)) {
            return handle_from_index<HWND>(key);
        }
    }
    return nullptr;
}

void TopView::release(HWND child) {
    auto it = children_.find(index_from_handle(child));
    if (it == children_.end()) {
        return;
    }
    window_.damage(FL_DAMAGE_ALL, it->second->x(), it->second->y(), it->second->w(), it->second->h());
    window_.remove(it->second);
    children_.erase(it);
}

void TopView::dropped(const char* text) {
    HWND top = hwnd();
    // Paths are the file system's own bytes; a URL is text.
    if (std::optional<std::vector<std::string>> paths = dropped_file_paths(text)) {
        post_user_action(top, [top, files = std::move(*paths)] { drop_files_on(top, files); });
    } else {
        // Text that is no URL goes over as it came, and the drop target refuses it.
        const std::string kept = system_text(text);
        std::string dropped = dropped_url(kept).value_or(kept);
        const DWORD keys = drop_key_state();
        post_user_action(top, [top, keys, dropped = std::move(dropped)] {
            drop_text_on(top, dropped, keys, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
        });
    }
}

void TopView::user_moved(const Box& box) {
    if (box == box_) {
        return;
    }
    box_ = box;
    HWND top = hwnd();
    const RECT rect = window_rect_for(top, box);
    post_user_action(top, [top, rect] {
        RECT now;
        GetWindowRect(top, &now);
        const bool resized =
            now.right - now.left != rect.right - rect.left || now.bottom - now.top != rect.bottom - rect.top;
        MoveWindow(top, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, resized);
    });
}
