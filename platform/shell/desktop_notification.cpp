#include "platform/shell/desktop_notification.h"

#include <libnotify/notify.h>

#include <mutex>
#include <thread>

namespace {

std::mutex notifying;

void notify_now(const std::string& title, const std::string& body) {
    const std::lock_guard<std::mutex> lock(notifying);
    if (!notify_is_initted() && !notify_init("Quorbel")) {
        return;
    }
    NotifyNotification* notification = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error) && error) {
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(notification));
}

}  // namespace

// The service may be started on demand, or not answer at all, for seconds: the window never waits.
void send_desktop_notification(const std::string& title, const std::string& body) {
    std::thread(notify_now, title, body).detach();
}
