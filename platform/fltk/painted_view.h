// Child windows that show their backing store: the program's own panels, owner-drawn buttons (the
// toolbar, the progress bar) and owner-drawn list boxes (the work list). A press on an owner-drawn
// button and a click on an owner-drawn list reach the control's model through controls.h.
#pragma once

#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>

#include "platform/fltk/shown_texts.h"
#include "platform/fltk/view.h"

class PaintedView : public Fl_Group, public WindowView {
  public:
    PaintedView(HWND hwnd, ViewKind kind);

    Fl_Widget& widget() override { return *this; }
    void sync() override;
    void store_painted() override;
    void draw() override;
    int handle(int event) override;

  private:
    int handle_button(int event);
    int handle_list(int event);
    void sync_scrollbars();
    bool on_scrollbar() const;

    ShownTexts texts_;
    Fl_Scrollbar* scrollbar_ = nullptr;   // lists with WS_VSCROLL; the group owns it
    Fl_Scrollbar* hscrollbar_ = nullptr;  // lists with WS_HSCROLL
};
