// What a backend provides to the windowing core: the user's answers and the display's input. The
// headless backend answers from the scripted user; a display backend mirrors the window models.
#pragma once

#include <poll.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

class Backend {
  public:
    virtual ~Backend() = default;

    virtual int message_box(HWND owner, const char* text, const char* caption, UINT flags) = 0;
    virtual void beep(UINT type) = 0;

    // A modal dialog's loop found nothing to do. Returns true when the user did something (the loop
    // looks again at once), false to let the loop wait for input.
    virtual bool act_on_modal_dialog(HWND dialog, const std::string& templateName) = 0;
    virtual void dialog_opened(HWND /*dialog*/, const std::string& /*templateName*/) {}
    // A window's text was set (status lines, figures).
    virtual void text_changed(HWND /*hwnd*/, const char* /*text*/) {}

    // Changes to the window models that a display backend mirrors. Each one is called after the
    // model changed; the backend reads the models afresh, so these carry no details.
    virtual void window_created(HWND /*hwnd*/) {}
    virtual void window_destroyed(HWND /*hwnd*/) {}  // the window is still in the table
    virtual void window_shown(HWND /*hwnd*/) {}      // shown or hidden
    virtual void window_moved(HWND /*hwnd*/) {}      // position or size
    virtual void window_enabled(HWND /*hwnd*/) {}    // enabled or disabled
    virtual void window_invalidated(HWND /*hwnd*/) {}
    virtual void window_painted(HWND /*hwnd*/) {}  // a DC on the window's backing store was released
    virtual void menu_changed(HWND /*hwnd*/) {}
    virtual void focus_changed(HWND /*hwnd*/) {}  // the window now has the focus (nullptr: none)
    // The program is about to read the clipboard: a backend whose clipboard lives elsewhere brings
    // the text it holds now.
    virtual void clipboard_wanted() {}
    // The program put text on the clipboard; a backend whose clipboard lives elsewhere offers it there.
    virtual void clipboard_set(const std::string& /*text*/) {}
    // TrackPopupMenu: the user picks from `menu` at a point of the screen; a choice posts WM_COMMAND
    // to `owner`. Without a display nothing is picked.
    virtual void track_popup_menu(HWND /*owner*/, HMENU /*menu*/, int /*screenX*/, int /*screenY*/) {}

    // Starts an outside program (help viewer, file opener) without a shell. The headless backend
    // only records it.
    virtual bool launch_program(const std::vector<std::string>& argv) = 0;
    // A desktop notification; the headless backend only records it.
    virtual void notify(const std::string& /*title*/, const std::string& /*body*/) {}

    // The desktop's folder chooser, opened at `start`; the chosen folder (a native path), or none
    // when the user cancelled or there is no chooser. The headless backend answers from the
    // scripted user.
    virtual std::optional<std::string> choose_folder(HWND /*owner*/, const std::string& /*title*/,
                                                     const std::string& /*start*/) {
        return std::nullopt;
    }

    // Input sources of the backend (the display connection) for the core's one poll().
    virtual void add_poll_fds(std::vector<pollfd>& /*fds*/) {}
    virtual void handle_poll_fds(const pollfd* /*fds*/, size_t /*count*/) {}
};

Backend& backend();
void set_backend(std::unique_ptr<Backend> backend);  // the headless one until a display backend is set
std::unique_ptr<Backend> make_headless_backend();
