// A view mirrors one window of the model on the display. Views read the models; what the user does
// goes back through post_user_action (user_input.h), never into a model directly.
#pragma once

#include <FL/Fl_Widget.H>

#include "platform/fltk/view_kind.h"
#include "platform/types.h"

class WindowView {
  public:
    WindowView(HWND hwnd, ViewKind kind) : hwnd_(hwnd), kind_(kind) {}
    virtual ~WindowView() = default;
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    HWND hwnd() const { return hwnd_; }
    ViewKind kind() const { return kind_; }
    virtual Fl_Widget& widget() = 0;
    // Brings the widget up to the model: place, visibility, state, contents.
    virtual void sync() = 0;
    // The window's backing store was drawn on. A view that shows the store reads the drawing records
    // first; the records are dropped either way, so they never pile up.
    virtual void store_painted();

  private:
    HWND hwnd_;
    ViewKind kind_;
};

// The part every child view shares: its box (at most `maxHeight` tall when given, widened towards
// `neededWidth` as far as room_to_right allows), whether it and its parents are visible, and
// whether it is enabled.
void sync_child_widget(Fl_Widget& widget, HWND hwnd, int maxHeight = 0, int neededWidth = 0);
// Dialog font on a widget's label and text.
void use_dialog_font(Fl_Widget& widget);
