#include "ui/list_status.h"

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "queue/queue_line.h"
#include "transfer/entry_ends.h"
#include "transfer/run_commands.h"
#include "ui/panel_drawing.h"
#include "ui/schedule_display.h"
#include "ui/status_line_parts.h"
#include "windows/main_windows.h"
#include "windows/screen_scale.h"
#include "windows/ui_resources.h"

namespace {

// Right of the help area, which menu and toolbar help texts use.
constexpr int LIST_STATUS_X = 320;
constexpr int LIST_STATUS_TEXT_X = LIST_STATUS_X + 8;

struct ListFacts {
    long selected = 0;
    long count = 0;
    int mode = -1;
    std::string focusedReason;
    bool operator==(const ListFacts&) const = default;
};

ListFacts shownFacts;
StatusLineParts parts;
std::string shownText;

std::string focused_reason() {
    const auto caret = static_cast<int>(SendMessage(queueList, LB_GETCARETINDEX, 0, 0));
    if (caret < 0) {
        return {};
    }
    QueueLineFields fields;
    SplitQueueLine(list_box_text(queueList, caret), fields);
    return fields.url.empty() ? std::string() : LastReason(fields.url);
}

ListFacts current_facts() {
    return ListFacts{static_cast<long>(SendMessage(queueList, LB_GETSELCOUNT, 0, 0)),
                     static_cast<long>(SendMessage(queueList, LB_GETCOUNT, 0, 0)), CurrentMode(),
                     focused_reason()};
}

void draw(const std::string& text) {
    RECT client{};
    GetClientRect(statusLine, &client);
    const RECT area{ScreenPixels(LIST_STATUS_X), 0, client.right, client.bottom};
    HDC dc = GetDC(statusLine);
    FillRect(dc, &area, uiResources.greyBrush);
    DrawPanelText(dc, text.c_str(), ScreenPixels(LIST_STATUS_TEXT_X), 0);
    DrawScheduledRuns(dc, client.right);  // the fill above went over it
    ReleaseDC(statusLine, dc);
}

void show() {
    const std::string text = StatusLineText(parts);
    if (text != shownText) {
        shownText = text;
        draw(text);
    }
}

}  // namespace

void ShowSelectionCount() {
    if (!queueList || !statusLine) {
        return;
    }
    ListFacts facts = current_facts();
    if (facts != shownFacts) {
        parts.message.clear();
        parts.selection =
            SelectionText(facts.selected, facts.count, facts.mode == MODE_SEND, facts.focusedReason);
        shownFacts = std::move(facts);
        show();
    }
}

void ShowListMessage(const std::string& text) {
    if (queueList && statusLine) {
        ListFacts facts = current_facts();
        parts.selection =
            SelectionText(facts.selected, facts.count, facts.mode == MODE_SEND, facts.focusedReason);
        shownFacts = std::move(facts);
        parts.message = text;
        show();
    }
}

void PaintListStatus() {
    if (!shownText.empty()) {
        draw(shownText);
    }
}
