#include "platform/fltk/fltk_backend.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/fltk/anchored_url.h"
#include "platform/fltk/drop_target.h"
#include "platform/fltk/folder_chooser.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/menu_tracking.h"
#include "platform/fltk/message_box.h"
#include "platform/fltk/mirror.h"
#include "platform/fltk/programs.h"
#include "platform/fltk/text_encoding.h"
#include "platform/fltk/top_view.h"
#include "platform/fltk/user_input.h"
#include "platform/gdi/gdi_window.h"
#include "platform/shell/desktop_notification.h"

namespace {

// Marks a window and everything inside it: a move or a show changes where and whether its
// children appear.
void mark_tree(Mirror& mirror, HWND hwnd) {
    mirror.mark(hwnd);
    if (const Window* window = find_window(hwnd)) {
        for (HWND child : window->children) {
            mark_tree(mirror, child);
        }
    }
}

class FltkBackend : public Backend {
  public:
    FltkBackend() : queuedEvents_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        on_user_action_done([this](HWND target) { mirror_.mark(target); });
        set_menu_pump([this] { pump_during_menu(); });
    }
    ~FltkBackend() override {
        stop_user_actions();
        set_menu_pump(nullptr);
        set_font_measurer(nullptr);
        on_user_action_done(nullptr);
        if (queuedEvents_ >= 0) {
            close(queuedEvents_);
        }
    }

    int message_box(HWND owner, const char* text, const char* caption, UINT flags) override {
        mirror_.sync();
        return run_message_box(owner, text, caption, flags);
    }

    void beep(UINT) override { fl_beep(FL_BEEP_DEFAULT); }

    // The user answers a dialog with the mouse and keyboard: the loop waits for that input.
    bool act_on_modal_dialog(HWND, const std::string&) override { return false; }

    void dialog_opened(HWND dialog, const std::string&) override { mirror_.mark(dialog); }
    void text_changed(HWND hwnd, const char*) override { mirror_.mark(hwnd); }
    void window_created(HWND hwnd) override { mirror_.mark(hwnd); }
    void window_destroyed(HWND hwnd) override { mirror_.mark(hwnd); }
    void window_shown(HWND hwnd) override { mark_tree(mirror_, hwnd); }
    void window_moved(HWND hwnd) override { mark_tree(mirror_, hwnd); }
    void window_enabled(HWND hwnd) override { mirror_.mark(hwnd); }
    void window_invalidated(HWND hwnd) override { mirror_.mark(hwnd); }
    void window_painted(HWND hwnd) override { mirror_.mark_painted(hwnd); }
    void menu_changed(HWND hwnd) override { mark_tree(mirror_, hwnd); }
    void focus_changed(HWND hwnd) override { mirror_.mark_focus(hwnd); }
    void clipboard_wanted() override { fetch_clipboard_now(); }
    void clipboard_set(const std::string& text) override {
        const std::string shown = utf8_shown(text);
        Fl::copy(shown.c_str(), static_cast<int>(shown.size()), 1);
    }
    void track_popup_menu(HWND owner, HMENU menu, int screenX, int screenY) override {
        mirror_.sync();
        track_popup(owner, menu, false, screenX, screenY);
    }

    bool launch_program(const std::vector<std::string>& argv) override {
        return start_program(keeping_url_fragment(argv));
    }

    std::optional<std::string> choose_folder(HWND, const std::string& title,
                                             const std::string& start) override {
        mirror_.sync();
        return choose_folder_on_desktop(title, start);
    }

    void notify(const std::string& title, const std::string& body) override {
        send_desktop_notification(title, body);
    }

    // Just before the loop sleeps: the display catches up with the models, and events that Xlib
    // has already read (so the socket will not wake the poll for them) get handled now.
    void add_poll_fds(std::vector<pollfd>& fds) override {
        mirror_.sync();
        reap_programs();
        Fl::flush();
        if (XEventsQueued(fl_display, QueuedAlready) > 0) {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t written = write(queuedEvents_, &one, sizeof one);
        }
        fds.push_back(pollfd{ConnectionNumber(fl_display), POLLIN, 0});
        fds.push_back(pollfd{queuedEvents_, POLLIN, 0});
    }

    void handle_poll_fds(const pollfd* fds, size_t count) override {
        bool ready = false;
        for (size_t i = 0; i < count; ++i) {
            ready = ready || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        }
        if (!ready) {
            return;
        }
        uint64_t drained;
        while (read(queuedEvents_, &drained, sizeof drained) > 0) {
        }
        Fl::check();
    }

  private:
    // An open menu holds FLTK's loop; the core's queue is served from inside it. A quit request
    // is left for the core's own loop.
    void pump_during_menu() {
        wait_for_input(0);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        mirror_.sync();
    }

    Mirror mirror_;
    int queuedEvents_;
};

// Xft.dpi where the desktop sets it, else the screen's physical size. Screens near 96 dots per
// inch keep 96, so that dialogs stay pixel-exact there; denser ones scale by whole quarters.
int screen_dots_per_inch(Display* display) {
    constexpr int STANDARD = 96;
    double dpi = 0;
    if (const char* xft = XGetDefault(display, "Xft", "dpi")) {
        dpi = std::atof(xft);
    } else if (const int mm = DisplayHeightMM(display, DefaultScreen(display)); mm > 0) {
        dpi = DisplayHeight(display, DefaultScreen(display)) * 25.4 / mm;
    }
    const int quarters = static_cast<int>(dpi / (STANDARD / 4) + 0.5);
    return quarters > 4 ? quarters * STANDARD / 4 : STANDARD;
}

}  // namespace

std::unique_ptr<Backend> make_fltk_backend() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return nullptr;
    }
    fl_open_display(display);
    register_plain_label();
    aim_drops_at_top_windows();
    // FLTK's timers only run when its own wait runs, which the core's loop never calls.
    Fl_Tooltip::disable();
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h, 0);
    set_screen_work_area(RECT{x, y, x + w, y + h});
    std::vector<RECT> screens;
    for (int i = 0; i < Fl::screen_count(); ++i) {
        Fl::screen_xywh(x, y, w, h, i);
        screens.push_back(RECT{x, y, x + w, y + h});
    }
    set_screen_areas(screens);
    gdi_set_screen(Fl::w(), Fl::h(), screen_dots_per_inch(display));
    FL_NORMAL_SIZE = dialog_font().size;
    set_font_measurer(&display_font_measurer());
    return std::make_unique<FltkBackend>();
}
