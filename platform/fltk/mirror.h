// The display's copy of the window table: one view per window, kept up to date lazily. The core's
// notifications only mark windows; sync() runs before the message loop waits, so a burst of model
// changes costs one update of each widget.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "platform/fltk/view.h"

class Mirror {
  public:
    void mark(HWND hwnd);
    void mark_painted(HWND hwnd);
    void mark_focus(HWND hwnd);
    void sync();

  private:
    void drop_dead_views();
    WindowView* ensure_view(HWND hwnd);
    std::unique_ptr<WindowView> make_view(HWND hwnd, ViewKind kind);
    void drop_view(uintptr_t key);
    void sync_focus();

    std::map<uintptr_t, std::unique_ptr<WindowView>> views_;  // by handle: parents before children
    std::set<uintptr_t> dirty_;
    std::set<uintptr_t> painted_;
    HWND focus_ = nullptr;
    bool focusDirty_ = false;
};
