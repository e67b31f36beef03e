// Edit fields and static controls.
#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <string>

#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"
#include "platform/fltk/control_views.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/text_encoding.h"
#include "platform/fltk/user_input.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"

namespace {

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// An input field that tells where the user left the caret and the selection: the program reads
// them (EM_GETSEL) to act on the part of the text the user points at.
template <typename Input>
class CaretReporting : public Input {
  public:
    explicit CaretReporting(std::function<void(int, int)> report)
        : Input(0, 0, 1, 1), report_(std::move(report)) {}

    int handle(int event) override {
        const int taken = Input::handle(event);
        if (Input::position() != position_ || Input::mark() != mark_) {
            position_ = Input::position();
            mark_ = Input::mark();
            report_(std::min(position_, mark_), std::max(position_, mark_));
        }
        return taken;
    }

  private:
    std::function<void(int, int)> report_;
    int position_ = 0;
    int mark_ = 0;
};

Fl_Input* make_input(DWORD style, std::function<void(int, int)> report) {
    if (style & ES_PASSWORD) {
        return new CaretReporting<Fl_Secret_Input>(std::move(report));
    }
    if (style & ES_MULTILINE) {
        return new CaretReporting<Fl_Multiline_Input>(std::move(report));
    }
    return new CaretReporting<Fl_Input>(std::move(report));
}

// Offsets in the model count the system text's bytes, in the widget the shown UTF-8's bytes; the
// two differ only for a Latin-1 text, one character a byte.
int shown_offset(const std::string& text, int offset) {
    if (utf8_shown(text) == text) {
        return offset;
    }
    return static_cast<int>(utf8_shown(text.substr(0, static_cast<size_t>(offset))).size());
}

int system_offset(const std::string& text, const char* shown, int offset) {
    if (utf8_shown(text) == text) {
        return offset;
    }
    int characters = 0;
    for (int i = 0; i < offset; ++i) {
        characters += (static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters;
}

class EditView : public WindowView {
  public:
    explicit EditView(HWND hwnd)
        : WindowView(hwnd, ViewKind::Edit),
          input_(make_input(style_of(hwnd), [this](int start, int end) { caret_moved(start, end); })) {
        use_dialog_font(*input_);
        input_->box((style_of(hwnd) & WS_BORDER) ? FL_DOWN_BOX : FL_FLAT_BOX);
        input_->when(FL_WHEN_CHANGED);
        input_->callback(typed, this);
    }

    Fl_Widget& widget() override { return *input_; }

    void sync() override {
        sync_child_widget(*input_, hwnd(), 0, needed_width());
        const EditModel* model = control_model<EditModel>(hwnd());
        if (!model) {
            return;
        }
        input_->maximum_size(model->textLimit);
        input_->readonly((style_of(hwnd()) & ES_READONLY) ? 1 : 0);
        // Newer typing waits in the queue: the model would take the widget back to older text.
        if (user_input_pending(hwnd())) {
            return;
        }
        const std::string& text = find_window(hwnd())->text;
        const std::string shown = utf8_shown(text);
        const bool replaced = shown != input_->value();
        if (replaced) {
            input_->value(shown.c_str());
        }
        // The selection follows the program's EM_SETSEL, not the user's own typing.
        const bool selectionMoved = model->selectionStart != start_ || model->selectionEnd != end_;
        if (replaced || (selectionMoved && !typed_)) {
            input_->position(shown_offset(text, model->selectionEnd),
                             shown_offset(text, model->selectionStart));
        }
        start_ = model->selectionStart;
        end_ = model->selectionEnd;
        typed_ = false;
    }

  private:
    // The text with the field's frame and FLTK's margins around it.
    int needed_width() const {
        constexpr int INPUT_MARGINS = 6;
        const std::string shown = utf8_shown(find_window(hwnd())->text);
        fl_font(input_->textfont(), input_->textsize());
        return static_cast<int>(fl_width(shown.c_str())) + Fl::box_dw(input_->box()) + INPUT_MARGINS;
    }

    void caret_moved(int start, int end) {
        HWND edit = hwnd();
        const std::string& text = find_window(edit)->text;
        const int from = system_offset(text, input_->value(), start);
        const int to = system_offset(text, input_->value(), end);
        post_user_action(edit, [edit, from, to] { edit_user_select(edit, from, to); });
    }

    static void typed(Fl_Widget* widget, void* data) {
        auto* view = static_cast<EditView*>(data);
        view->typed_ = true;
        HWND edit = view->hwnd();
        const std::string text = system_text(static_cast<Fl_Input*>(widget)->value());
        post_user_action(edit, [edit, text] { edit_user_type(edit, text.c_str()); });
    }

    std::unique_ptr<Fl_Input> input_;
    int start_ = 0;
    int end_ = 0;
    bool typed_ = false;
};

// A static text marks the letter after an '&' unless SS_NOPREFIX says not to. Its text starts at
// its left edge, without the margin FLTK gives labels: the templates leave no room for one.
class StaticBox : public Fl_Box {
  public:
    explicit StaticBox(bool prefixes) : Fl_Box(0, 0, 1, 1) {
        if (prefixes) {
            set_flag(SHORTCUT_LABEL);
        }
    }
    void draw() override {
        draw_box();
        draw_label(x(), y(), w(), h(), align());
    }
};

// A static of one line's height does not wrap: a word that the display's font makes a little wider
// than the original's would go to a second line that nobody sees.
Fl_Align text_align(DWORD style, int height) {
    fl_font(dialog_font().face, dialog_font().size);
    const Fl_Align wrap = height >= 2 * fl_height() ? FL_ALIGN_WRAP : 0;
    const Fl_Align base = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP | wrap;
    switch (style & 0x1F) {
        case SS_CENTER:
            return base;
        case SS_RIGHT:
            return base | FL_ALIGN_RIGHT;
        default:
            return base | FL_ALIGN_LEFT;
    }
}

void set_frame_look(Fl_Box& box, DWORD style) {
    struct Look {
        DWORD type;
        Fl_Boxtype box;
        Fl_Color color;
    };
    static const Look LOOKS[] = {
        {SS_BLACKRECT, FL_FLAT_BOX, FL_BLACK},     {SS_GRAYRECT, FL_FLAT_BOX, FL_DARK3},
        {SS_WHITERECT, FL_FLAT_BOX, FL_WHITE},     {SS_BLACKFRAME, FL_BORDER_FRAME, FL_BLACK},
        {SS_GRAYFRAME, FL_BORDER_FRAME, FL_DARK3}, {SS_WHITEFRAME, FL_BORDER_FRAME, FL_WHITE},
    };
    for (const Look& look : LOOKS) {
        if ((style & 0x1F) == look.type) {
            box.box(look.box);
            box.color(look.color);
        }
    }
}

// The icon named by the text, loaded once.
Fl_RGB_Image* load_icon_image(HWND hwnd) {
    HICON icon = LoadIcon(nullptr, find_window(hwnd)->text.c_str());
    const PixelSurface* pixels = gdi_icon_surface(icon);
    Fl_RGB_Image* image = nullptr;
    if (pixels && pixels->width() > 0 && pixels->height() > 0) {
        const int count = pixels->width() * pixels->height();
        auto* data = new uchar[static_cast<size_t>(count) * 4];
        for (int i = 0; i < count; ++i) {
            const uint32_t pixel = pixels->pixels()[static_cast<size_t>(i)];
            data[4 * i] = static_cast<uchar>(pixel >> 16);
            data[4 * i + 1] = static_cast<uchar>(pixel >> 8);
            data[4 * i + 2] = static_cast<uchar>(pixel);
            data[4 * i + 3] = static_cast<uchar>(pixel >> 24);
        }
        image = new Fl_RGB_Image(data, pixels->width(), pixels->height(), 4);
        image->alloc_array = 1;
    }
    DestroyIcon(icon);
    return image;
}

class StaticView : public WindowView {
  public:
    StaticView(HWND hwnd, ViewKind kind)
        : WindowView(hwnd, kind), box_(std::make_unique<StaticBox>(!(style_of(hwnd) & SS_NOPREFIX))) {
        use_dialog_font(*box_);
        box_->labeltype(PLAIN_LABEL);
        if (kind == ViewKind::StaticFrame) {
            set_frame_look(*box_, style_of(hwnd));
        } else if (kind == ViewKind::StaticIcon) {
            icon_.reset(load_icon_image(hwnd));
            box_->image(icon_.get());
            box_->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
        }
    }

    Fl_Widget& widget() override { return *box_; }

    void sync() override {
        sync_child_widget(*box_, hwnd(), 0, needed_width());
        if (kind() != ViewKind::StaticText) {
            return;
        }
        box_->align(text_align(style_of(hwnd()), box_->h()));
        const std::string text = utf8_shown(find_window(hwnd())->text);
        if (text != label_) {
            label_ = text;
            box_->copy_label(label_.c_str());
            // A shorter text must not leave the end of the longer one behind.
            if (Fl_Window* window = box_->window()) {
                window->damage(FL_DAMAGE_ALL, box_->x(), box_->y(), box_->w(), box_->h());
            }
        }
    }

  private:
    // A left-aligned line of text grows to the right when the display's font needs more room;
    // centred and wrapped texts keep their box.
    int needed_width() const {
        if (kind() != ViewKind::StaticText || (style_of(hwnd()) & 0x1F) != SS_LEFT) {
            return 0;
        }
        fl_font(dialog_font().face, dialog_font().size);
        if (box_->h() >= 2 * fl_height()) {
            return 0;
        }
        const std::string shown = utf8_shown(find_window(hwnd())->text);
        return static_cast<int>(fl_width(shown.c_str())) + 1;
    }

    std::unique_ptr<StaticBox> box_;
    std::unique_ptr<Fl_RGB_Image> icon_;
    std::string label_;
};

}  // namespace

std::unique_ptr<WindowView> make_edit_view(HWND hwnd) {
    return std::make_unique<EditView>(hwnd);
}

std::unique_ptr<WindowView> make_static_view(HWND hwnd, ViewKind kind) {
    return std::make_unique<StaticView>(hwnd, kind);
}
