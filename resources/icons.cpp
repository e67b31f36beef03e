// The program's icon, 32 x 32 pixels in 16 colours with a transparent background.
#include "platform/core/resource_types.h"
#include "platform/kernel/letter_case.h"

#include "resources/icons/down.xpm"

const char* const* find_icon_resource(const char* name) {
    return name && equal_ignoring_case(name, "down") ? down_xpm : nullptr;
}
