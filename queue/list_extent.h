// The horizontal scroll extent of a list box, from its widest line.
#pragma once

#include "platform/types.h"

// `plain` measures lines as plain text; otherwise with the main list's two tab stops.
void SetListExtent(HWND list, bool plain);
