/*
 * Turns the marks left by the core into widget updates. A pass of sync() first drops the views of
 * windows that are gone, then takes the marked handles in ascending order, making or replacing a
 * view where needed and letting it read the new state. Focus is settled last, since the widget
 * that should get it may have been made in the same pass. The maps and sets share one key, the
 * index of the window's handle.
 */
#include "platform/fltk/mirror.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <vector>

#include "platform/core/user.h"
#include "platform/fltk/control_views.h"
#include "platform/fltk/geometry.h"
#include "platform/fltk/painted_view.h"
#include "platform/fltk/top_view.h"
#include "platform/fltk/user_input.h"

void Mirror::mark(HWND hwnd) {
    if (hwnd) {
        // A set, so marking a window many times before the next sync() still costs one update.
        dirty_.insert(index_from_handle(hwnd));
    }
}

// Needs both sets: sync() walks only dirty_, and painted_ tells it that this window also has new
// drawing to collect.
void Mirror::mark_painted(HWND hwnd) {
    mark(hwnd);
    painted_.insert(index_from_handle(hwnd));
}

void Mirror::mark_focus(HWND hwnd) {
    focus_ = hwnd;
    focusDirty_ = true;
}

void Mirror::sync() {
    if (dirty_.empty() && !focusDirty_) {
        return;
    }
    // No widget made here may land in a group that happens to be open.
    Fl_Group::current(nullptr);
    drop_dead_views();
    // Children come after their parents in handle order, so a view's top-level view is there first.
    while (!dirty_.empty()) {
        const uintptr_t key = *dirty_.begin();
        // The key leaves the set before its view is updated, so a mark made during the update is
        // kept and handled by this same loop.
        dirty_.erase(dirty_.begin());
        HWND hwnd = handle_from_index<HWND>(key);
        WindowView* view = ensure_view(hwnd);
        if (!view) {
            continue;
        }
        // The new drawing is taken over before the view updates its widget.
        if (painted_.erase(key)) {
            view->store_painted();
        }
        view->sync();
    }
    painted_.clear();
    sync_focus();
}

void Mirror::drop_dead_views() {
    // The keys are gathered first because drop_view() erases from the map that this loop walks.
    std::vector<uintptr_t> dead;
    for (const auto& [key, view] : views_) {
        if (!IsWindow(view->hwnd())) {
            dead.push_back(key);
        }
    }
    // Children before parents, so that no widget outlives the window that holds it.
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        drop_view(*it);
    }
}

void Mirror::drop_view(uintptr_t key) {
    auto it = views_.find(key);
    if (it == views_.end()) {
        return;
    }
    const HWND hwnd = handle_from_index<HWND>(key);
    // Each top-level view is told to let go before the view and its widget are destroyed. This
    // also runs for a living window whose kind has changed.
    for (auto& [topKey, view] : views_) {
        if (auto* top = dynamic_cast<TopView*>(view.get())) {
            top->release(hwnd);
        }
    }
    if (focus_ == hwnd) {
        focus_ = nullptr;
    }
    views_.erase(it);
}

// Gives the existing view if its kind still fits, otherwise makes one. Null means that the window
// is gone, is the user-input window, or has no top-level view to live in.
WindowView* Mirror::ensure_view(HWND hwnd) {
    if (!IsWindow(hwnd) || is_user_input_window(hwnd)) {
        return nullptr;
    }
    const uintptr_t key = index_from_handle(hwnd);
    const ViewKind kind = view_kind_of(hwnd);
    auto it = views_.find(key);
    // A view's kind is fixed when it is made, so a window that now counts as another kind gets a
    // new view and widget.
    if (it != views_.end() && it->second->kind() == kind) {
        return it->second.get();
    }
    if (it != views_.end()) {
        drop_view(key);
    }
    TopView* top = nullptr;
    if (kind != ViewKind::TopLevel) {
        // The recursion makes the top-level view first if it is not there yet, so a child always
        // has a window to be adopted by.
        top = dynamic_cast<TopView*>(ensure_view(top_level_of(hwnd)));
        if (!top) {
            return nullptr;
        }
    }
    std::unique_ptr<WindowView> view = make_view(hwnd, kind);
    WindowView* made = view.get();
    views_[key] = std::move(view);
    if (top) {
        top->adopt(hwnd, made->widget());
    }
    return made;
}

std::unique_ptr<WindowView> Mirror::make_view(HWND hwnd, ViewKind kind) {
    // FLTK groups open themselves when constructed, so this is repeated for each view and not left
    // to the one call in sync().
    Fl_Group::current(nullptr);
    switch (kind) {
        case ViewKind::TopLevel:
            return std::make_unique<TopView>(hwnd);
        case ViewKind::Painted:
        case ViewKind::PaintedButton:
        case ViewKind::PaintedList:
            return std::make_unique<PaintedView>(hwnd, kind);
        case ViewKind::PushButton:
        case ViewKind::CheckBox:
        case ViewKind::RadioButton:
        case ViewKind::GroupBox:
            return make_button_view(hwnd, kind);
        case ViewKind::Edit:
            return make_edit_view(hwnd);
        case ViewKind::StaticText:
        case ViewKind::StaticFrame:
        case ViewKind::StaticIcon:
            return make_static_view(hwnd, kind);
        case ViewKind::ListBox:
            return make_list_box_view(hwnd);
        case ViewKind::DropDownList:
        case ViewKind::ComboBox:
            return make_combo_box_view(hwnd, kind);
        case ViewKind::SpinArrows:
            return make_spin_view(hwnd);
    }
    return nullptr;
}

// The keyboard goes where the core's focus is, once the widget can take it. Focus on a top-level
// window is the window manager's business, and nothing outside a modal window may take it: FLTK
// raises the window of the widget it focuses.
void Mirror::sync_focus() {
    if (!focusDirty_) {
        return;
    }
    // Cleared before the checks below: a request that cannot be met now is dropped, not tried
    // again at the next sync().
    focusDirty_ = false;
    auto it = views_.find(index_from_handle(focus_));
    if (it == views_.end() || it->second->kind() == ViewKind::TopLevel) {
        return;
    }
    Fl_Widget& widget = it->second->widget();
    if (Fl::modal() && !Fl::modal()->contains(&widget)) {
        return;
    }
    // contains() also accepts focus on a part inside the widget, which is then left where it is.
    // The _r tests look at the parents too, as a widget in a hidden or inactive group cannot take
    // the keyboard.
    if (!widget.contains(Fl::focus()) && widget.visible_r() && widget.active_r()) {
        widget.take_focus();
    }
}
