// The backend in use: headless until a display backend takes over.
#include "platform/backend.h"

#include "platform/core/window_internal.h"

namespace {

// Built after the window table, so a display backend still finds the windows while it goes.
std::unique_ptr<Backend>& current_backend() {
    static std::unique_ptr<Backend> instance = (ensure_window_table(), make_headless_backend());
    return instance;
}

}  // namespace

Backend& backend() {
    return *current_backend();
}

void set_backend(std::unique_ptr<Backend> replacement) {
    current_backend() = std::move(replacement);
}
