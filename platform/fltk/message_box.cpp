/*
 * Builds a modal FLTK box from the flags, then runs a nested message loop until an answer is
 * known. The buttons, Enter, Escape and the close box all meet in one BoxState on the caller's
 * stack: each ends in a write to its answer, and the loop watches that field. Zero there means
 * that nothing has been chosen yet. The window keeps both a reference and a user_data pointer to
 * the state, so the state has to be declared before the window and outlive it.
 */
#include "platform/fltk/message_box.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/user.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/geometry.h"
#include "platform/fltk/text_encoding.h"

namespace {

constexpr int MARGIN = 12;
constexpr int ICON_SIZE = 36;
constexpr int BUTTON_WIDTH = 72;
constexpr int BUTTON_HEIGHT = 24;
constexpr int GAP = 8;
constexpr int MAX_TEXT_WIDTH = 420;
constexpr int MIN_TEXT_WIDTH = 120;

struct ButtonChoice {
    int id;
    const char* label;
};

// The order matters twice: it is the order on screen from left to right, and the default-button
// flag counts positions in it. The result is never empty, as an unlisted type falls back to a lone
// OK.
std::vector<ButtonChoice> buttons_for(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default:
            return {{IDOK, "OK"}};
    }
}

struct IconLook {
    UINT icon;
    const char* symbol;
    Fl_Color color;
};

const IconLook ICONS[] = {
    {MB_ICONHAND, "X", FL_RED},
    {MB_ICONQUESTION, "?", FL_BLUE},
    {MB_ICONEXCLAMATION, "!", FL_DARK_YELLOW},
    {MB_ICONASTERISK, "i", FL_BLUE},
};

// Gives a pointer into the static table, or null when the flags ask for no listed icon; the layout
// then leaves out the icon's column.
const IconLook* icon_for(UINT flags) {
    for (const IconLook& look : ICONS) {
        if ((flags & MB_ICONMASK) == look.icon) {
            return &look;
        }
    }
    return nullptr;
}

// Escape and the close box answer as Cancel would; a box with only OK answers OK; a Yes/No box
// has no way out but its buttons.
int escape_answer(const std::vector<ButtonChoice>& choices) {
    for (const ButtonChoice& choice : choices) {
        if (choice.id == IDCANCEL) {
            return IDCANCEL;
        }
    }
    // For Yes/No and Abort/Retry/Ignore this gives 0, the same value as "no answer yet", so Escape
    // leaves the loop running.
    return choices.size() == 1 ? choices.front().id : 0;
}

struct BoxState {
    int answer = 0;
    int escape = 0;
};

class BoxWindow : public Fl_Double_Window {
  public:
    BoxWindow(int w, int h, BoxState& state) : Fl_Double_Window(w, h), state_(state) {}
    int handle(int event) override {
        // FLTK offers a key first as FL_KEYBOARD to the focused widget, then as FL_SHORTCUT if
        // nobody took it, so both are checked. Returning 1 uses up Escape even when the escape
        // answer is 0.
        if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) {
            state_.answer = state_.escape;
            return 1;
        }
        if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
            (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
            // A plain Fl_Button reacts to the space bar but not to Enter, so its callback is
            // called here. The contains() test leaves out a focused button of some other window.
            if (auto* focused = dynamic_cast<Fl_Button*>(Fl::focus()); focused && contains(focused)) {
                focused->do_callback();
                return 1;
            }
        }
        return Fl_Double_Window::handle(event);
    }

  private:
    BoxState& state_;
};

// The button's id travels inside the data pointer itself. The state is reached through parent(),
// so the buttons have to be direct children of the box.
void answered(Fl_Widget* button, void* data) {
    static_cast<BoxState*>(button->parent()->user_data())->answer =
        static_cast<int>(reinterpret_cast<intptr_t>(data));
}

// Takes the place of FLTK's default window callback, which would hide the window. With an escape
// answer of 0 the box therefore stays open.
void closed(Fl_Widget* window, void*) {
    auto* state = static_cast<BoxState*>(window->user_data());
    state->answer = state->escape;
}

// Over the middle of the owner's window, or of the screen.
void place(Fl_Window& box, HWND owner) {
    int cx = Fl::w() / 2;
    int cy = Fl::h() / 2;
    if (owner && IsWindow(owner)) {
        const Box top = top_window_box(top_level_of(owner));
        cx = top.x + top.w / 2;
        cy = top.y + top.h / 2;
    }
    // An owner at x 100 and 600 wide has its middle at 400, so a box 300 wide goes to 250. The
    // lower bound of 0 keeps the top left corner reachable when the box is larger than an owner
    // near the screen's edge.
    box.position(std::max(cx - box.w() / 2, 0), std::max(cy - box.h() / 2, 0));
}

// Runs the core's loop until the user answers, so that transfers and timers go on meanwhile.
void wait_for_answer(const BoxState& state, Fl_Window& box) {
    while (state.answer == 0 && box.shown()) {
        MSG msg;
        // GetMessage would come back only with a message. Peeking and then waiting returns to the
        // loop's condition after each wait, where an answer set by a widget callback is noticed.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace

int run_message_box(HWND owner, const char* text, const char* caption, UINT flags) {
    const DisplayFont font = dialog_font();
    const std::string message = utf8_shown(text);
    const std::string title = utf8_shown(caption);
    const std::vector<ButtonChoice> choices = buttons_for(flags);
    const IconLook* icon = icon_for(flags);

    // fl_measure and fl_width below work with the current font, so it has to be set before them.
    fl_font(font.face, font.size);
    int textW = MAX_TEXT_WIDTH;
    int textH = 0;
    // textW goes in as the width to wrap at and comes out as the width of the widest line.
    fl_measure(message.c_str(), textW, textH, 0);
    // Room to spare, so that the box's own wrapping finds the lines measured here.
    textW = std::max(textW + GAP, MIN_TEXT_WIDTH);
    const int iconW = icon ? ICON_SIZE + MARGIN : 0;
    // Three buttons take 3 * (72 + 8) - 8 = 232 pixels; the last one has no gap after it.
    const int buttonsW = static_cast<int>(choices.size()) * (BUTTON_WIDTH + GAP) - GAP;
    const int bodyH = std::max(textH, icon ? ICON_SIZE : 0);
    // The window manager shows the caption beside its buttons; a narrow box would cut it.
    constexpr int TITLE_BAR_BUTTONS = 90;
    const int captionW = static_cast<int>(fl_width(title.c_str())) + TITLE_BAR_BUTTONS;
    const int width = std::max({iconW + textW, buttonsW, captionW}) + 2 * MARGIN;
    // With an icon and a single line of text the body is 36 high, which gives 12 + 36 + 12 + 24 +
    // 12 = 96.
    const int height = MARGIN + bodyH + MARGIN + BUTTON_HEIGHT + MARGIN;

    BoxState state;
    state.escape = escape_answer(choices);
    // With a group still open, the new window would become a child of it instead of a window of
    // its own.
    Fl_Group::current(nullptr);
    // The constructor opens the window as the current group, so the widgets made before end()
    // become its children and are deleted with it.
    BoxWindow box(width, height, state);
    box.box(FL_UP_BOX);
    box.copy_label(title.c_str());
    box.user_data(&state);
    box.callback(closed);
    if (icon) {
        auto* mark = new Fl_Box(FL_OVAL_BOX, MARGIN, MARGIN, ICON_SIZE, ICON_SIZE, icon->symbol);
        mark->color(FL_WHITE);
        mark->labelcolor(icon->color);
        mark->labelfont(FL_TIMES_BOLD);
        mark->labelsize(24);
    }
    auto* words = new Fl_Box(MARGIN + iconW, MARGIN, textW, bodyH);
    words->copy_label(message.c_str());
    words->labeltype(PLAIN_LABEL);
    words->labelfont(font.face);
    words->labelsize(font.size);
    words->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP);
    // MB_DEFBUTTON2 is 0x100, which the shift turns into index 1.
    const int defaultIndex = static_cast<int>((flags & MB_DEFMASK) >> 8);
    int x = (width - buttonsW) / 2;
    Fl_Button* focus = nullptr;
    for (size_t i = 0; i < choices.size(); ++i, x += BUTTON_WIDTH + GAP) {
        auto* button =
            new Fl_Button(x, height - MARGIN - BUTTON_HEIGHT, BUTTON_WIDTH, BUTTON_HEIGHT, choices[i].label);
        button->labelfont(font.face);
        button->labelsize(font.size);
        button->callback(answered, reinterpret_cast<void*>(static_cast<intptr_t>(choices[i].id)));
        // The first button takes the role until the default is met, and keeps it if the index lies
        // beyond the row.
        if (static_cast<int>(i) == defaultIndex || !focus) {
            focus = button;
        }
    }
    box.end();
    box.set_modal();
    place(box, owner);
    box.show();
    if (focus) {
        focus->take_focus();
    }
    wait_for_answer(state, box);
    box.hide();
    // The answer is still 0 if WM_QUIT ended the loop or the box was hidden from elsewhere. The
    // escape answer then stands in, or the first button's id where there is none.
    return state.answer != 0 ? state.answer : (state.escape != 0 ? state.escape : choices.front().id);
}
