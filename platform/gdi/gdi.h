// The drawing layer: brushes, pens, fonts and bitmaps in one handle space, device contexts on window
// backing stores and on memory bitmaps, text measuring, and the picture, icon, cursor and string
// resources. Window DCs come from the windowing core (GetDC, BeginPaint); see gdi_window.h.
//
// Pixels: fills, lines, frames, focus rectangles and BitBlt write 32-bit pixels into the backing
// store of the window or bitmap. Text is measured and recorded, and in OPAQUE mode its box is filled
// with the background colour, but its glyphs are not rasterised yet.
#pragma once

#include "platform/types.h"

// Stock objects. They are never deleted and are not counted by gdi_live_objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

constexpr int LF_FACESIZE = 32;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;

struct LOGFONT {
    int lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: the default size
    int lfWidth;   // not used for matching: widths always follow the height
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;  // 32: every bitmap is kept as 32-bit pixels
    void* bmBits;      // always nullptr: the pixels are not handed out this way
};

struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
};

HGDIOBJ GetStockObject(int index);  // nullptr for an index without a stock object
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);  // width 0 draws 1 pixel wide
HFONT CreateFontIndirect(const LOGFONT* font);
// FALSE for an unknown handle and for an object still selected into a DC; TRUE for stock objects,
// which stay.
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* buffer);  // bitmaps only; the count of bytes copied
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);           // the previous object of that kind, or nullptr

int gdi_live_objects();  // objects created and not yet deleted, stock objects excluded
int gdi_live_dcs();      // window DCs not released and memory DCs not deleted

// System colours.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
COLORREF GetSysColor(int index);  // 0 (black) for an unknown index

// Device contexts.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int MM_TEXT = 1;

HDC CreateCompatibleDC(HDC dc);  // a memory DC holding a 1 x 1 bitmap until another is selected
BOOL DeleteDC(HDC dc);           // memory DCs only; window DCs go back through ReleaseDC/EndPaint
int GetDeviceCaps(HDC dc, int index);
COLORREF SetTextColor(HDC dc, COLORREF color);  // each setter returns the previous value
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
int GetMapMode(HDC dc);
int SetMapMode(HDC dc, int mode);  // MM_TEXT only; 0 for any other mode
BOOL DPtoLP(HDC dc, POINT* points, int count);

// Drawing. Rectangles exclude their right and bottom edges; a line excludes its end point.
DWORD MoveTo(HDC dc, int x, int y);  // the previous position, x in the low word
BOOL LineTo(HDC dc, int x, int y);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void DrawFocusRect(HDC dc, const RECT* rect);  // dotted and inverting: drawing it twice removes it
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
constexpr DWORD SRCCOPY = 0x00CC0020;
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);  // SRCCOPY only
// Each target pixel takes the source pixel it falls on, so whole multiples stay crisp.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);  // SRCCOPY only

// Text. Extents carry the width in the low word and the height in the high word. Tab stops are
// relative to the tab origin; a tab moves to the first stop greater than the current position.
// Past the last stop, stops go on at the distance between the last two, the origin counting as the
// stop before the first, so one stop gives stops at its every multiple. Without stops, or when that
// distance is not positive, stops are 8 average character widths apart.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
LONG TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount, const int* tabStops,
                   int tabOrigin);
DWORD GetTextExtent(HDC dc, const char* text, int count);
DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabCount, const int* tabStops);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// Resources. Names match without regard to case; "#number" names the built-in pictures.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);  // nullptr for an unknown name
constexpr const char* IDI_APPLICATION = "#32512";
HICON LoadIcon(HINSTANCE instance, const char* name);
BOOL DestroyIcon(HICON icon);  // the built-in icon stays
int gdi_live_icons();          // icons loaded by name and not yet destroyed

constexpr const char* IDC_ARROW = "#32512";
constexpr const char* IDC_WAIT = "#32514";
HCURSOR LoadCursor(HINSTANCE instance, const char* name);  // the system cursors only

// Copies at most size - 1 characters and a terminating zero; returns the count copied, 0 for an
// unknown entry.
int LoadString(HINSTANCE instance, UINT id, char* buffer, int size);
