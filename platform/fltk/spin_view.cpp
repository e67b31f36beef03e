// A vertical scroll bar that serves as spin arrows beside a field: two arrow buttons that repeat
// while held.
#include "platform/fltk/x11.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Repeat_Button.H>

#include "platform/core/controls/controls.h"
#include "platform/core/messages.h"
#include "platform/fltk/control_views.h"
#include "platform/fltk/user_input.h"

namespace {

class SpinArrows : public Fl_Group {
  public:
    explicit SpinArrows(HWND hwnd) : Fl_Group(0, 0, 2, 2), hwnd_(hwnd) {
        // FLTK turns the arrow symbol by the digit's place on the number pad: 8 points up, 2
        // points down.
        up_ = new Fl_Repeat_Button(0, 0, 2, 1, "@8>");
        down_ = new Fl_Repeat_Button(0, 1, 2, 1, "@2>");
        // Closes the group, so that widgets made later do not land between the arrows.
        end();
        resizable(nullptr);
        up_->callback(arrow, this);
        down_->callback(arrow, this);
    }

    // Places both halves by hand, as the group has no resizable child. The lower one takes the odd
    // pixel: a height of 21 splits into 10 and 11.
    void resize(int x, int y, int w, int h) override {
        Fl_Group::resize(x, y, w, h);
        up_->resize(x, y, w, h / 2);
        down_->resize(x, y + h / 2, w, h - h / 2);
    }

  private:
    static void arrow(Fl_Widget* button, void* data) {
        auto* arrows = static_cast<SpinArrows*>(data);
        HWND bar = arrows->hwnd_;
        const WORD code = button == arrows->up_ ? SB_LINEUP : SB_LINEDOWN;
        // Runs for the first press and for each repeat while the button is held, so each posts one
        // line step. The handle and code are captured by value and do not depend on the widget
        // later.
        post_user_action(bar, [bar, code] { scrollbar_user_click(bar, code); });
    }

    HWND hwnd_;
    Fl_Repeat_Button* up_;
    Fl_Repeat_Button* down_;
};

class SpinView : public WindowView {
  public:
    explicit SpinView(HWND hwnd)
        : WindowView(hwnd, ViewKind::SpinArrows), arrows_(std::make_unique<SpinArrows>(hwnd)) {}

    Fl_Widget& widget() override { return *arrows_; }
    void sync() override { sync_child_widget(*arrows_, hwnd()); }

  private:
    // The view owns the group, and the group owns its two buttons.
    std::unique_ptr<SpinArrows> arrows_;
};

}  // namespace

std::unique_ptr<WindowView> make_spin_view(HWND hwnd) {
    return std::make_unique<SpinView>(hwnd);
}
