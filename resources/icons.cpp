// The program's icon, 32 x 32 pixels in 16 colours with a transparent background.
#include "platform/core/resource_types.h"
#include "resources/name_match.h"

#include "resources/icons/down.xpm"

const char* const* find_icon_resource(const char* name) {
    return name && resource_name_equals(name, "down") ? down_xpm : nullptr;
}
