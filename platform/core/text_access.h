// Whole texts of windows and list items as strings, for callers that need no fixed buffer.
#pragma once

#include <string>

#include "platform/types.h"

std::string window_text(HWND hwnd);
std::string dialog_item_text(HWND dialog, int id);
std::string list_box_text(HWND list, int index);  // empty for an index that is no item
