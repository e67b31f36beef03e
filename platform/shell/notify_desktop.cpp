/*
 * Passes desktop notifications straight on to the display backend.
 */
#include "platform/backend.h"
#include "platform/shell/shell.h"

void NotifyDesktop(const std::string& title, const std::string& body) {
    backend().notify(title, body);
}
