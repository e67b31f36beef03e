/*
 * Gives the scroll bars' thickness in pixels, growing with the screen's dots per inch and never
 * below 16; any other index gives 0.
 */
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int STANDARD_DOTS_PER_INCH = 96;
constexpr int SCROLL_BAR_AT_STANDARD = 16;

}  // namespace

int GetSystemMetrics(int index) {
    if (index != SM_CXVSCROLL && index != SM_CYHSCROLL) {
        return 0;
    }
    const int dotsPerInch = GetDeviceCaps(nullptr, LOGPIXELSY);
    // At 144 dots per inch this is 16 * 144 / 96 = 24.
    return dotsPerInch > STANDARD_DOTS_PER_INCH
               ? SCROLL_BAR_AT_STANDARD * dotsPerInch / STANDARD_DOTS_PER_INCH
               : SCROLL_BAR_AT_STANDARD;
}
