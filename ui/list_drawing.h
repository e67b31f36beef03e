// The owner-drawn items of the main list: date, status and URL in the columns of the two tab stops.
#pragma once

#include "platform/core/messages.h"

// Item height and width from listFont, measured on a DC of `list`.
void MeasureListItem(HWND list, MEASUREITEMSTRUCT* measure);
// 1 when something was drawn, 0 otherwise.
int DrawListItem(HWND list, const DRAWITEMSTRUCT* item);
