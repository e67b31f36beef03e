#include "ui/list_status.h"

#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "transfer/run_commands.h"
#include "ui/panel_drawing.h"
#include "ui/schedule_display.h"
#include "windows/main_windows.h"
#include "windows/ui_resources.h"

namespace {

// Right of the help area, which menu and toolbar help texts use.
constexpr int LIST_STATUS_X = 320;
constexpr int LIST_STATUS_TEXT_X = LIST_STATUS_X + 8;

struct ListFacts {
    long selected = 0;
    long count = 0;
    int mode = -1;
    bool operator==(const ListFacts&) const = default;
};

ListFacts shownFacts;
std::string shownText;

ListFacts current_facts() {
    return ListFacts{static_cast<long>(SendMessage(queueList, LB_GETSELCOUNT, 0, 0)),
                     static_cast<long>(SendMessage(queueList, LB_GETCOUNT, 0, 0)), CurrentMode()};
}

std::string selection_text(const ListFacts& facts) {
    if (facts.selected <= 0) {
        return {};
    }
    return std::to_string(facts.selected) + " of " + std::to_string(facts.count) +
           " selected: " + (facts.mode == MODE_SEND ? "Send" : "Receive") + " takes these";
}

void draw(const std::string& text) {
    RECT client{};
    GetClientRect(statusLine, &client);
    const RECT area{LIST_STATUS_X, 0, client.right, client.bottom};
    HDC dc = GetDC(statusLine);
    FillRect(dc, &area, uiResources.greyBrush);
    DrawPanelText(dc, text.c_str(), LIST_STATUS_TEXT_X, 0);
    DrawScheduledRuns(dc, client.right);  // the fill above went over it
    ReleaseDC(statusLine, dc);
}

void show(const ListFacts& facts, const std::string& text) {
    shownFacts = facts;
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
    const ListFacts facts = current_facts();
    if (facts != shownFacts) {
        show(facts, selection_text(facts));
    }
}

void ShowListMessage(const std::string& text) {
    if (queueList && statusLine) {
        show(current_facts(), text);
    }
}

void PaintListStatus() {
    if (!shownText.empty()) {
        draw(shownText);
    }
}
