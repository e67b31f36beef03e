// List boxes and combo boxes that show strings.
#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"
#include "platform/fltk/control_views.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/text_encoding.h"
#include "platform/fltk/user_input.h"

namespace {

// A list with LBS_USETABSTOPS and no stops set has them 32 dialog units apart.
constexpr int DEFAULT_TAB_STOP = 32;

// The texts of an item list as the widget last showed them.
bool same_texts(const std::vector<std::string>& shown, const ItemList& items) {
    // The counts must agree before the texts are compared, or the loop would index past the end of
    // the shown ones.
    if (static_cast<int>(shown.size()) != items.count()) {
        return false;
    }
    for (int i = 0; i < items.count(); ++i) {
        if (shown[static_cast<size_t>(i)] != items[i].text) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> texts_of(const ItemList& items) {
    std::vector<std::string> texts;
    for (int i = 0; i < items.count(); ++i) {
        texts.push_back(items[i].text);
    }
    return texts;
}

// The browser's own selection is never used: a click goes to the model, and the marks come back
// from it.
class ListWidget : public Fl_Browser {
  public:
    // The line marks can be set on several items at once, which a multi browser allows. Without a
    // format character an '@' at the start of an item stays text, and a tab separates columns.
    explicit ListWidget(HWND hwnd) : Fl_Browser(0, 0, 1, 1), hwnd_(hwnd) {
        end();
        type(FL_MULTI_BROWSER);
        format_char(0);
        column_char('\t');
    }

    // Button events outside the scroll bars end here, so Fl_Browser never changes its own
    // selection. On the bars they go to the base class, which scrolls. A key the list does not
    // take returns 0, and FLTK can offer it elsewhere.
    int handle(int event) override {
        const bool onBars = Fl::event_inside(&scrollbar) || Fl::event_inside(&hscrollbar);
        if ((event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE) && !onBars) {
            if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) {
                click(Fl::event_y(), Fl::event_clicks() > 0, Fl::event_state(FL_SHIFT) != 0,
                      Fl::event_state(FL_CTRL) != 0);
            }
            return 1;
        }
        if (event == FL_KEYBOARD) {
            return post_list_key(hwnd_) ? 1 : 0;
        }
        return Fl_Browser::handle(event);
    }

  private:
    void click(int y, bool doubleClick, bool shift, bool ctrl) {
        // Focus is taken before the item is looked up, so a click on the empty space below the
        // last item focuses the list too.
        take_focus();
        void* item = find_item(y);
        if (!item) {
            return;
        }
        const int index = lineno(item) - 1;
        // The action captures a copy of the handle and not the widget, so it does not depend on
        // the widget still being there when it runs.
        HWND list = hwnd_;
        post_user_action(list, [list, index, doubleClick, shift, ctrl] {
            if (shift || ctrl) {
                listbox_user_modified_click(list, index, shift, ctrl);
            } else {
                listbox_user_click(list, index, doubleClick);
            }
        });
    }

    HWND hwnd_;
};

class ListBoxView : public WindowView {
  public:
    explicit ListBoxView(HWND hwnd)
        : WindowView(hwnd, ViewKind::ListBox), list_(std::make_unique<ListWidget>(hwnd)) {
        use_dialog_font(*list_);
        list_->textfont(dialog_font().face);
        list_->textsize(dialog_font().size);
        // The border style is read once, here; a later change of WS_BORDER does not reach the
        // widget.
        list_->box((GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) ? FL_DOWN_BOX : FL_FLAT_BOX);
    }

    Fl_Widget& widget() override { return *list_; }

    // Brings the browser up to the model in a fixed order: columns, texts, marks, top line. The
    // marks come after the texts because refilling the browser leaves each line unselected, and
    // the top line can only be set once its line exists.
    void sync() override {
        sync_child_widget(*list_, hwnd());
        const ListBoxModel* model = control_model<ListBoxModel>(hwnd());
        if (!model) {
            return;
        }
        sync_columns(*model);
        if (!same_texts(shown_, model->items)) {
            // Kept in the model's own encoding, since same_texts compares them with the model's
            // items; only the copies given to the browser are converted.
            shown_ = texts_of(model->items);
            list_->clear();
            for (const std::string& text : shown_) {
                list_->add(utf8_shown(text).c_str());
            }
        }
        // Only marks that differ are touched, so an unchanged list costs no redraw.
        for (int i = 0; i < model->items.count(); ++i) {
            if (list_->selected(i + 1) != (model->items[i].selected ? 1 : 0)) {
                list_->select(i + 1, model->items[i].selected ? 1 : 0);
            }
        }
        // top_ is the last top taken from the model, not the browser's present one. While the
        // model's top stays the same, a position the user reached with the scroll bar is left
        // alone. An empty list has no item to put at the top and is skipped.
        if (model->top != top_ && model->items.contains(model->top)) {
            top_ = model->top;
            list_->topline(top_ + 1);
        }
    }

  private:
    // FLTK takes column widths; the model keeps stops from the left edge. Without LBS_USETABSTOPS
    // the browser's own tabs (every eight characters) serve.
    void sync_columns(const ListBoxModel& model) {
        std::vector<int> widths;
        if (GetWindowLong(hwnd(), GWL_STYLE) & LBS_USETABSTOPS) {
            // A horizontal dialog unit is a quarter of this base width, hence the division by 4
            // below.
            const int unit = dialog_base_units("MS Sans Serif", 8).cx;
            int previous = 0;
            for (int stop : model.tabStops.empty() ? std::vector<int>{DEFAULT_TAB_STOP} : model.tabStops) {
                // Each width is the distance from the stop before. Stops at 32 and 80 with a base
                // width of 6 give 48 and 72 pixels. At least 1 is kept because FLTK reads a 0 as
                // the end of the array, and two equal stops would cut off the columns after them.
                widths.push_back(std::max((stop - previous) * unit / 4, 1));
                previous = stop;
            }
            // The 0 that ends the array for FLTK.
            widths.push_back(0);
        }
        if (widths != columns_) {
            // FLTK keeps the pointer and does not copy the widths, so they must be in the member
            // before column_widths gets their address, and stay there.
            columns_ = std::move(widths);
            list_->column_widths(columns_.empty() ? nullptr : columns_.data());
            list_->redraw();
        }
    }

    std::unique_ptr<ListWidget> list_;
    std::vector<std::string> shown_;
    std::vector<int> columns_;
    int top_ = 0;
};

// The items of a combo box's list as menu items; an '&' in an item is a plain character.
class ChoiceItems {
  public:
    // Returns true when the menu array was rebuilt. The caller must then hand items() to its
    // widget again, since the old array may have moved and its labels are gone.
    bool update(const ItemList& items) {
        // The second test matters on the first call with an empty list: the texts already agree,
        // but the array still lacks its end mark.
        if (same_texts(shown_, items) && !items_.empty()) {
            return false;
        }
        shown_ = texts_of(items);
        labels_.clear();
        items_.clear();
        for (const std::string& text : shown_) {
            std::string label;
            // Each '&' is doubled, so that it shows as one instead of marking a shortcut letter:
            // "A&B" becomes "A&&B".
            for (char c : utf8_shown(text)) {
                label += c;
                if (c == '&') {
                    label += '&';
                }
            }
            labels_.push_back(std::move(label));
            Fl_Menu_Item item{};
            // The menu item keeps only this pointer. labels_ is a deque because adding to its end
            // leaves the earlier strings where they are; in a growing vector short strings would
            // move and the pointers would dangle.
            item.text = labels_.back().c_str();
            item.labeltype_ = PLAIN_LABEL;
            item.labelfont_ = dialog_font().face;
            item.labelsize_ = dialog_font().size;
            items_.push_back(item);
        }
        // An empty item ends the array, as FLTK expects, so size() of the widget's menu is one
        // more than the number of items.
        items_.push_back(Fl_Menu_Item{});
        return true;
    }
    const Fl_Menu_Item* items() const { return items_.data(); }

  private:
    std::vector<std::string> shown_;
    std::deque<std::string> labels_;
    std::vector<Fl_Menu_Item> items_;
};

// A combo box's window includes its dropped list; the widget is as tall as its edit part.
int edit_height() {
    // fl_height() measures the current font, so the font has to be set first. A font 14 pixels
    // high gives a field of 22.
    fl_font(dialog_font().face, dialog_font().size);
    return fl_height() + 8;
}

// Up and Down choose the item before or after the shown one, as in a closed drop-down list.
class StepChoice : public Fl_Choice {
  public:
    explicit StepChoice(HWND hwnd) : Fl_Choice(0, 0, 1, 1), hwnd_(hwnd) {}

    int handle(int event) override {
        const int key = Fl::event_key();
        if (event != FL_KEYBOARD || (key != FL_Up && key != FL_Down)) {
            return Fl_Choice::handle(event);
        }
        // With nothing chosen value() is -1, so Down goes to the first item and Up gives -2, which
        // the range test drops.
        const int index = value() + (key == FL_Down ? 1 : -1);
        // size() counts the end mark: three items make 4, and the last index let through is 2. At
        // either end the key is still used up, but nothing is posted.
        if (index >= 0 && index < size() - 1) {
            HWND combo = hwnd_;
            post_user_action(combo, [combo, index] { combobox_user_select(combo, index); });
        }
        return 1;
    }

  private:
    HWND hwnd_;
};

class DropDownListView : public WindowView {
  public:
    explicit DropDownListView(HWND hwnd)
        : WindowView(hwnd, ViewKind::DropDownList), choice_(std::make_unique<StepChoice>(hwnd)) {
        use_dialog_font(*choice_);
        choice_->textfont(dialog_font().face);
        choice_->textsize(dialog_font().size);
        choice_->callback(chosen, this);
    }

    Fl_Widget& widget() override { return *choice_; }

    void sync() override {
        sync_child_widget(*choice_, hwnd(), edit_height());
        const ComboBoxModel* model = control_model<ComboBoxModel>(hwnd());
        if (!model) {
            return;
        }
        if (items_.update(model->items)) {
            choice_->menu(items_.items());
        }
        // The model decides what is shown. A choice made in the widget is posted to it, and if the
        // model holds another selection at the next sync, the widget goes back to that one.
        const int selected = model->items.first_selected();
        if (choice_->value() != selected) {
            choice_->value(selected);
            choice_->redraw();
        }
    }

  private:
    static void chosen(Fl_Widget* widget, void* data) {
        // FLTK has already set the widget's value when it calls back, so value() is the item just
        // picked.
        HWND combo = static_cast<DropDownListView*>(data)->hwnd();
        const int index = static_cast<Fl_Choice*>(widget)->value();
        post_user_action(combo, [combo, index] { combobox_user_select(combo, index); });
    }

    std::unique_ptr<Fl_Choice> choice_;
    ChoiceItems items_;
};

// FLTK opens the list beside the field, at its arrow; a drop-down list opens under the whole field,
// as wide as the field, as the desktop's do.
class DropBelowInputChoice : public Fl_Input_Choice {
  public:
    DropBelowInputChoice() : Fl_Input_Choice(0, 0, 1, 1) {}

    int handle(int event) override {
        Fl_Menu_Button* button = menubutton();
        // Only a press on the arrow with at least one item to show is handled here. A size of 1 is
        // the end mark alone.
        if (event != FL_PUSH || !Fl::event_inside(button) || !button->menu() || button->size() <= 1) {
            return Fl_Input_Choice::handle(event);
        }
        // The field's whole box is passed, so the menu hangs below it at its width. A menu closed
        // without a choice returns null and changes nothing.
        if (const Fl_Menu_Item* picked = button->menu()->pulldown(x(), y(), w(), h(), nullptr, button)) {
            // Picking the item shown already still takes it back over what was typed since.
            button->value(picked);
            button->do_callback();
        }
        return 1;
    }
};

class ComboBoxView : public WindowView {
  public:
    explicit ComboBoxView(HWND hwnd)
        : WindowView(hwnd, ViewKind::ComboBox), combo_(std::make_unique<DropBelowInputChoice>()) {
        combo_->end();
        use_dialog_font(*combo_);
        combo_->textfont(dialog_font().face);
        combo_->textsize(dialog_font().size);
        // Each change of the text calls typed, so the model follows every keystroke and not just
        // the end of the editing.
        combo_->input()->when(FL_WHEN_CHANGED);
        combo_->input()->callback(typed, this);
        combo_->menubutton()->callback(chosen, this);
        // Tab would stop at the arrow inside the combo box instead of leaving it.
        combo_->menubutton()->clear_visible_focus();
    }

    Fl_Widget& widget() override { return *combo_; }

    void sync() override {
        sync_child_widget(*combo_, hwnd(), edit_height());
        const ComboBoxModel* model = control_model<ComboBoxModel>(hwnd());
        if (!model) {
            return;
        }
        combo_->input()->maximum_size(model->textLimit);
        if (items_.update(model->items)) {
            combo_->menubutton()->menu(items_.items());
        }
        // While typed text is still on its way to the model, the model's text is older than the
        // field's. Writing it back then would wipe out the latest characters.
        if (!user_input_pending(hwnd())) {
            const std::string shown = utf8_shown(find_window(hwnd())->text);
            // Set only when different, because setting the value also moves the cursor.
            if (shown != combo_->input()->value()) {
                combo_->input()->value(shown.c_str());
            }
        }
    }

  private:
    static void typed(Fl_Widget* widget, void* data) {
        HWND combo = static_cast<ComboBoxView*>(data)->hwnd();
        // Copied at once: the input's buffer belongs to the widget and changes with the next key.
        const std::string text = system_text(static_cast<Fl_Input*>(widget)->value());
        post_user_action(combo, [combo, text] { combobox_user_type(combo, text.c_str()); });
    }

    static void chosen(Fl_Widget* widget, void* data) {
        HWND combo = static_cast<ComboBoxView*>(data)->hwnd();
        const int index = static_cast<Fl_Menu_Button*>(widget)->value();
        post_user_action(combo, [combo, index] { combobox_user_select(combo, index); });
    }

    std::unique_ptr<Fl_Input_Choice> combo_;
    ChoiceItems items_;
};

}  // namespace

std::unique_ptr<WindowView> make_list_box_view(HWND hwnd) {
    return std::make_unique<ListBoxView>(hwnd);
}

// Any kind other than DropDownList gets the view with an edit field.
std::unique_ptr<WindowView> make_combo_box_view(HWND hwnd, ViewKind kind) {
    if (kind == ViewKind::DropDownList) {
        return std::make_unique<DropDownListView>(hwnd);
    }
    return std::make_unique<ComboBoxView>(hwnd);
}
