#include "ui/schedule_display.h"

#include <cstdio>

#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "transfer/schedule.h"
#include "ui/panel_drawing.h"
#include "windows/main_windows.h"
#include "windows/screen_scale.h"
#include "windows/ui_resources.h"

namespace {

constexpr int RIGHT_MARGIN = 8;

std::string run_text(const char* what, int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%s at %02d:%02d", what, hour, minute);
    return text;
}

}  // namespace

std::string ScheduledRunsText() {
    std::string text;
    if (schedule.receiveScheduled) {
        text = run_text("Receive", schedule.receiveHour, schedule.receiveMinute);
    }
    if (schedule.sendScheduled) {
        text += (text.empty() ? "" : "   ") + run_text("Send", schedule.sendHour, schedule.sendMinute);
    }
    return text;
}

void DrawScheduledRuns(HDC dc, int width) {
    const std::string text = ScheduledRunsText();
    if (text.empty()) {
        return;
    }
    HGDIOBJ previous = SelectObject(dc, uiResources.listFont);
    const int textWidth = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
    SelectObject(dc, previous);
    DrawPanelText(dc, text.c_str(), width - textWidth - ScreenPixels(RIGHT_MARGIN), 0);
}

void ShowScheduledRuns() {
    if (statusLine) {
        InvalidateRect(statusLine, nullptr, TRUE);
    }
}
