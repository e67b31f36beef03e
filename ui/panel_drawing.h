// The list font and the texts drawn on the grey panels.
#pragma once

#include "platform/types.h"

void CreateListFont();
void DrawPanelText(HDC dc, const char* text, int x, int y);
