// Basic types and handle kinds of the platform layer. The system's code uses these names so that it
// reads like the algorithms it implements; the widths are the ones the system relies on.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using LONG_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are opaque values made from table indices; 0 means none. A destroyed handle is never
// reused within a process run, so a stale handle is detected instead of reaching another object.
#define QUORBEL_DECLARE_HANDLE(name) \
    struct name##__ {                \
        int unused;                  \
    };                               \
    using name = name##__*

QUORBEL_DECLARE_HANDLE(HWND);
QUORBEL_DECLARE_HANDLE(HMENU);
QUORBEL_DECLARE_HANDLE(HINSTANCE);
QUORBEL_DECLARE_HANDLE(HDC);
QUORBEL_DECLARE_HANDLE(HGDIOBJ);
QUORBEL_DECLARE_HANDLE(HICON);
QUORBEL_DECLARE_HANDLE(HCURSOR);
QUORBEL_DECLARE_HANDLE(HGLOBAL);
QUORBEL_DECLARE_HANDLE(HDROP);
QUORBEL_DECLARE_HANDLE(HMONITOR);
#undef QUORBEL_DECLARE_HANDLE

// GDI objects share one handle space so that SelectObject and DeleteObject take any of them.
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HMODULE = HINSTANCE;
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

template <typename Handle>
Handle handle_from_index(uintptr_t index) {
    return reinterpret_cast<Handle>(index);
}
template <typename Handle>
uintptr_t index_from_handle(Handle handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = void (*)();

struct POINT {
    int x;
    int y;
};

struct RECT {
    int left;
    int top;
    int right;
    int bottom;
};

struct SIZE {
    int cx;
    int cy;
};

constexpr WORD LOWORD(uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(unsigned low, unsigned high) {
    return static_cast<LPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr DWORD MAKELONG(unsigned low, unsigned high) {
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}
