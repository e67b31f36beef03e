// The backing store and drawing record of each window that has had a DC. Not for the system's code.
#pragma once

#include <vector>

#include "platform/gdi/gdi_window.h"

struct WindowStore {
    PixelSurface surface;
    std::vector<DrawRecord> records;

    void add(DrawRecord record);
};

WindowStore* find_window_store(HWND hwnd);
// Makes the store on first use and gives it the client size.
void open_window_store(HWND hwnd, int clientWidth, int clientHeight);
