// Push buttons, check boxes, radio buttons and group boxes.
#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>

#include <string>

#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"
#include "platform/fltk/control_views.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/text_encoding.h"
#include "platform/fltk/user_input.h"

namespace {

// The default push button wears a dark frame, as on the original platform. A click leaves the
// focus where it was, so Return after clicking "Clear" still presses the default button.
class PushButton : public Fl_Button {
  public:
    PushButton() : Fl_Button(0, 0, 1, 1) {}
    int handle(int event) override {
        if (event == FL_FOCUS && Fl::event() == FL_PUSH) {
            return 0;
        }
        return Fl_Button::handle(event);
    }
    void set_default(bool isDefault) {
        if (isDefault != default_) {
            default_ = isDefault;
            redraw();
        }
    }
    void draw() override {
        Fl_Button::draw();
        if (default_) {
            const Fl_Color frame = active_r() ? FL_BLACK : FL_INACTIVE_COLOR;
            fl_rect(x(), y(), w(), h(), frame);
            fl_rect(x() + 1, y() + 1, w() - 2, h() - 2, frame);
        }
    }

  private:
    bool default_ = false;
};

// A group box draws its text in its top left corner; an '&' marks a letter as in a button.
class GroupFrame : public Fl_Box {
  public:
    GroupFrame() : Fl_Box(FL_ENGRAVED_FRAME, 0, 0, 1, 1, nullptr) {
        // set_flag() is protected in Fl_Widget, so turning this on takes a subclass.
        set_flag(SHORTCUT_LABEL);
        align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    }
};

Fl_Widget* make_widget(ViewKind kind) {
    switch (kind) {
        case ViewKind::CheckBox:
            return new Fl_Check_Button(0, 0, 1, 1);
        case ViewKind::RadioButton:
            return new Fl_Round_Button(0, 0, 1, 1);
        case ViewKind::GroupBox:
            return new GroupFrame;
        default:
            return new PushButton;
    }
}

class ButtonView : public WindowView {
  public:
    ButtonView(HWND hwnd, ViewKind kind) : WindowView(hwnd, kind), widget_(make_widget(kind)) {
        use_dialog_font(*widget_);
        widget_->labeltype(PLAIN_LABEL);
        if (kind != ViewKind::GroupBox) {
            widget_->callback(clicked, this);
        }
    }

    Fl_Widget& widget() override { return *widget_; }

    void sync() override {
        sync_child_widget(*widget_, hwnd());
        const std::string text = utf8_shown(find_window(hwnd())->text);
        if (text != label_) {
            label_ = text;
            widget_->copy_label(label_.c_str());
        }
        const ButtonModel* model = control_model<ButtonModel>(hwnd());
        auto* button = dynamic_cast<Fl_Button*>(widget_.get());
        // Not while the mouse holds it down: FLTK tells a click from a press let go unchanged by
        // the value, and the model only changes once the click is reported.
        if (model && button && (kind() == ViewKind::CheckBox || kind() == ViewKind::RadioButton) &&
            Fl::pushed() != button) {
            button->value(model->check != BST_UNCHECKED);
        }
        if (auto* push = dynamic_cast<PushButton*>(widget_.get())) {
            push->set_default((GetWindowLong(hwnd(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        }
    }

  private:
    static void clicked(Fl_Widget*, void* data) {
        HWND button = static_cast<ButtonView*>(data)->hwnd();
        // The action captures the HWND and not the view, which may be gone by the time it runs.
        post_user_action(button, [button] { button_user_click(button); });
    }

    std::unique_ptr<Fl_Widget> widget_;
    std::string label_;
};

}  // namespace

std::unique_ptr<WindowView> make_button_view(HWND hwnd, ViewKind kind) {
    return std::make_unique<ButtonView>(hwnd, kind);
}
