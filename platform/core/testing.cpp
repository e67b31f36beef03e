/*
 * Returns the windowing layer to its starting state between tests. Windows go first, while their
 * classes and the queue still exist for the messages that destruction sends; the queue, classes,
 * scripted user and screens follow.
 */
#include "platform/testing.h"

#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"

void forget_queue_for_test();
void forget_classes_for_test();

void platform_reset_for_test() {
    for (HWND hwnd : all_windows_in_creation_order()) {
        // GetParent also answers the owner, so this pass starts from the roots; IsWindow skips
        // handles already gone with an earlier root.
        if (IsWindow(hwnd) && !GetParent(hwnd)) {
            DestroyWindow(hwnd);
        }
    }
    for (HWND hwnd : all_windows_in_creation_order()) {
        DestroyWindow(hwnd);
    }
    forget_queue_for_test();
    forget_classes_for_test();
    headless::reset();
    set_screen_areas({RECT{0, 0, 1024, 768}});
    UnlockProgramDirectory();
}
