/*
 * Keeps a surface and a list of drawing records per window, in one map keyed by the window handle.
 * Opening a store creates or resizes it; lookups do not create one, and forgetting the window
 * erases both parts together.
 */
#include "platform/gdi/window_store.h"

#include <unordered_map>

namespace {

constexpr size_t MAX_RECORDS = 8192;
constexpr uint32_t FRESH_STORE = opaque_pixel(RGB(255, 255, 255));

std::unordered_map<HWND, WindowStore>& stores() {
    static std::unordered_map<HWND, WindowStore> table;
    return table;
}

}  // namespace

void WindowStore::add(DrawRecord record) {
    if (records.size() >= MAX_RECORDS) {
        // Erasing shifts the remaining records down, so dropping 4096 at once keeps that cost
        // rare, where dropping one would repeat it on each add.
        records.erase(records.begin(), records.begin() + MAX_RECORDS / 2);
    }
    records.push_back(std::move(record));
}

WindowStore* find_window_store(HWND hwnd) {
    auto it = stores().find(hwnd);
    return it == stores().end() ? nullptr : &it->second;
}

void open_window_store(HWND hwnd, int clientWidth, int clientHeight) {
    stores()[hwnd].surface.resize(clientWidth, clientHeight, FRESH_STORE);
}

void gdi_forget_window(HWND hwnd) {
    stores().erase(hwnd);
}

const std::vector<DrawRecord>& gdi_recorded_ops(HWND hwnd) {
    // Gives windows without a store an empty list to refer to.
    static const std::vector<DrawRecord> none;
    const WindowStore* store = find_window_store(hwnd);
    return store ? store->records : none;
}

void gdi_clear_recorded_ops(HWND hwnd) {
    if (WindowStore* store = find_window_store(hwnd)) {
        store->records.clear();
    }
}

const PixelSurface* gdi_window_surface(HWND hwnd) {
    const WindowStore* store = find_window_store(hwnd);
    return store ? &store->surface : nullptr;
}
