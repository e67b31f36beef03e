// Top-level windows and dialogs: one FLTK double-buffered window each. A window of the program's
// own class shows its backing store under its children; a dialog shows the dialog background.
#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>

#include <map>
#include <string>

#include "platform/fltk/geometry.h"
#include "platform/fltk/menu_items.h"
#include "platform/fltk/shown_texts.h"
#include "platform/fltk/view.h"

class TopView;

// A menu bar whose open menus are tracked (menu_tracking.h).
class TrackedMenuBar : public Fl_Menu_Bar {
  public:
    TrackedMenuBar(HWND owner, const MenuItems& items, int w, int h);
    int handle(int event) override;

  private:
    HWND owner_;
    const MenuItems& items_;
};

class TopWindow : public Fl_Double_Window {
  public:
    TopWindow(TopView& view, const Box& box);
    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;
    bool takes_drops() const;
    // The middle button's paste: the PRIMARY selection arrives as a drop of its text.
    void paste_primary();
    void forget_primary_paste() { primaryPasting_ = false; }

  private:
    int handle_transfer(int event);
    int handle_key();
    bool pick_menu_shortcut(int shortcut);
    void open_system_menu(int screenX, int screenY);
    int handle_input(int event);
    void report_focus(Fl_Widget* before);
    void report_pointer(bool inside);

    TopView& view_;
    HWND pointed_ = nullptr;       // the window the mouse was last reported over
    bool dropping_ = false;        // the next FL_PASTE carries a drop, not the clipboard
    bool primaryPasting_ = false;  // the next FL_PASTE carries the PRIMARY selection
};

class TopView : public WindowView {
  public:
    explicit TopView(HWND hwnd);
    ~TopView() override;

    Fl_Widget& widget() override { return window_; }
    void sync() override;
    void store_painted() override;

    // Child widgets stack in the order their windows were made, as on the original platform. Their
    // views own them; release takes one out of the window before its view goes.
    void adopt(HWND child, Fl_Widget& widget);
    void release(HWND child);
    // The child window whose widget is or holds `widget`.
    HWND child_holding(const Fl_Widget* widget) const;

    bool dialog() const { return dialog_; }
    const ShownTexts& texts() const { return texts_; }
    bool syncing() const { return syncing_; }
    void user_moved(const Box& box);
    // An XDND drop's text (UTF-8 from FLTK) reaches the program as the matching drop.
    void dropped(const char* text);

  private:
    void sync_menu();
    void sync_geometry();
    bool resizable_by_user() const;
    void sync_visibility();

    const bool dialog_;
    TopWindow window_;
    TrackedMenuBar* menuBar_ = nullptr;  // the window owns it
    MenuItems menuItems_;
    HMENU shownMenu_ = nullptr;
    std::map<uintptr_t, Fl_Widget*> children_;
    ShownTexts texts_;
    std::string title_;
    Box box_{};
    bool syncing_ = false;
};

// Brings the CLIPBOARD selection's text into the program's clipboard before a paste reads it.
void fetch_clipboard_now();
