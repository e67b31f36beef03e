#include "windows/screen_scale.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace {

constexpr int STANDARD_DOTS_PER_INCH = 96;

int dots_per_inch() {
    return std::max(GetDeviceCaps(nullptr, LOGPIXELSY), STANDARD_DOTS_PER_INCH);
}

}  // namespace

int ScreenPixels(int standardPixels) {
    return standardPixels * dots_per_inch() / STANDARD_DOTS_PER_INCH;
}

int StandardPixels(int screenPixels) {
    // Rounded, so that a size read back and scaled again comes out as it was written.
    const int dpi = dots_per_inch();
    return (screenPixels * STANDARD_DOTS_PER_INCH + dpi / 2) / dpi;
}

int PictureZoom() {
    return dots_per_inch() / STANDARD_DOTS_PER_INCH;
}
