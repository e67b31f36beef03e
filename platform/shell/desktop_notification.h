// A notification bubble on the desktop, through the freedesktop notification service.
#pragma once

#include <string>

// Shows it without waiting for the service; nothing happens, and nothing is reported, when no
// service answers.
void send_desktop_notification(const std::string& title, const std::string& body);
