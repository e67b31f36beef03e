// The backend in use: headless until a display backend takes over.
#include "platform/backend.h"

namespace {

std::unique_ptr<Backend>& current_backend() {
    static std::unique_ptr<Backend> instance = make_headless_backend();
    return instance;
}

}  // namespace

Backend& backend() {
    return *current_backend();
}

void set_backend(std::unique_ptr<Backend> replacement) {
    current_backend() = std::move(replacement);
}
