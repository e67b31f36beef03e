#include "platform/fltk/painted_view.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"
#include "platform/fltk/control_views.h"
#include "platform/fltk/geometry.h"
#include "platform/fltk/keys.h"
#include "platform/fltk/store_drawing.h"
#include "platform/fltk/user_input.h"
#include "platform/gdi/gdi_window.h"

namespace {

constexpr int SCROLLBAR_WIDTH = 16;
constexpr int WHEEL_ROWS = 3;

const ListBoxModel* list_model(HWND hwnd) {
    return control_model<ListBoxModel>(hwnd);
}

int page_rows(HWND hwnd, const ListBoxModel& model) {
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, client.bottom / std::max(1, model.itemHeight));
}

void post_top_index(HWND list, int top) {
    post_user_action(list, [list, top] { SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0); });
}

}  // namespace

// The keys a list takes go to its model; the others (Delete, Tab, letters) pass on to the window.
bool post_list_key(HWND list) {
    const UINT key = virtual_key(Fl::event_key());
    const bool taken = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                       key == VK_HOME || key == VK_END || key == VK_SPACE;
    if (taken) {
        const bool shift = shift_held();
        const bool ctrl = ctrl_held();
        post_user_action(list, [list, key, shift, ctrl] { listbox_user_key(list, key, shift, ctrl); });
    }
    return taken;
}

namespace {

void scrolled(Fl_Widget* bar, void* data) {
    post_top_index(static_cast<PaintedView*>(data)->hwnd(), static_cast<Fl_Scrollbar*>(bar)->value());
}

}  // namespace

PaintedView::PaintedView(HWND hwnd, ViewKind kind) : Fl_Group(0, 0, 1, 1), WindowView(hwnd, kind) {
    end();
    box(FL_NO_BOX);
    resizable(nullptr);
    if (kind == ViewKind::PaintedList && (GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL)) {
        scrollbar_ = new Fl_Scrollbar(0, 0, SCROLLBAR_WIDTH, 1);
        scrollbar_->type(FL_VERTICAL);
        scrollbar_->callback(scrolled, this);
        scrollbar_->hide();
        add(scrollbar_);
    }
    store_painted();
}

void PaintedView::sync() {
    sync_child_widget(*this, hwnd());
    if (scrollbar_) {
        sync_scrollbar();
    }
}

// The bar lies over the right edge of the rows, and shows only when the rows do not all fit.
void PaintedView::sync_scrollbar() {
    const ListBoxModel* model = list_model(hwnd());
    if (!model) {
        return;
    }
    const int page = page_rows(hwnd(), *model);
    const int count = model->items.count();
    if (count <= page) {
        scrollbar_->hide();
        return;
    }
    scrollbar_->resize(x() + w() - SCROLLBAR_WIDTH, y(), SCROLLBAR_WIDTH, h());
    if (!user_input_pending(hwnd())) {
        scrollbar_->value(model->top, page, 0, count);
    }
    scrollbar_->show();
    scrollbar_->redraw();
}

void PaintedView::store_painted() {
    texts_.take(gdi_recorded_ops(hwnd()));
    gdi_clear_recorded_ops(hwnd());
    redraw();
}

void PaintedView::draw() {
    const Box client = child_client_box(hwnd());
    if (client.w != w() || client.h != h()) {
        fl_rect(x(), y(), w(), h(), FL_BLACK);
    }
    draw_store(gdi_window_surface(hwnd()), texts_, client);
    draw_children();
}

int PaintedView::handle(int event) {
    switch (kind()) {
        case ViewKind::PaintedButton:
            return handle_button(event);
        case ViewKind::PaintedList:
            return handle_list(event);
        default:
            return Fl_Group::handle(event);
    }
}

// A release outside the button lets it up without a click, as a press that slides off does.
int PaintedView::handle_button(int event) {
    HWND button = hwnd();
    switch (event) {
        case FL_PUSH:
            if (Fl::event_button() != FL_LEFT_MOUSE) {
                return 0;
            }
            post_user_action(button, [button] { button_user_press(button, true); });
            return 1;
        case FL_DRAG:
            return 1;
        case FL_RELEASE:
            if (Fl::event_inside(this)) {
                post_user_action(button, [button] { button_user_press(button, false); });
            } else {
                post_user_action(button, [button] { SendMessage(button, BM_SETSTATE, FALSE, 0); });
            }
            return 1;
        default:
            return Fl_Group::handle(event);
    }
}

int PaintedView::handle_list(int event) {
    if (scrollbar_ && scrollbar_->visible() &&
        (event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE) && Fl::event_inside(scrollbar_)) {
        return Fl_Group::handle(event);
    }
    const ListBoxModel* model = list_model(hwnd());
    if (!model) {
        return 0;
    }
    HWND list = hwnd();
    switch (event) {
        case FL_PUSH: {
            if (Fl::event_button() != FL_LEFT_MOUSE) {
                return 0;
            }
            const int row = (Fl::event_y() - child_client_box(list).y) / std::max(1, model->itemHeight);
            const int index = model->top + row;
            const bool doubleClick = Fl::event_clicks() > 0;
            const bool shift = shift_held();
            const bool ctrl = ctrl_held();
            take_focus();
            post_user_action(list, [list, index, doubleClick, shift, ctrl] {
                if (shift || ctrl) {
                    listbox_user_modified_click(list, index, shift, ctrl);
                } else {
                    listbox_user_click(list, index, doubleClick);
                }
            });
            return 1;
        }
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;
        case FL_KEYBOARD:
            return post_list_key(list) ? 1 : 0;
        case FL_DRAG:
        case FL_RELEASE:
            return 1;
        case FL_MOUSEWHEEL: {
            // The list takes only indices of items as its top.
            const int last = std::max(model->items.count() - 1, 0);
            post_top_index(list, std::clamp(model->top + WHEEL_ROWS * Fl::event_dy(), 0, last));
            return 1;
        }
        default:
            return Fl_Group::handle(event);
    }
}
