// The progress window: its figures and their arithmetic, the percentage bar, and its one button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "entry/progress_figures.h"
#include "entry/transfer.h"
#include "entry/transfer_progress.h"
#include "platform/core/resource_types.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "platform/testing.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
// The plain colour a pixel must have. PROGRESS_BAR_COLOR, which the recorded fills carry, has a
// palette flag in addition, so the two are not interchangeable.
constexpr COLORREF BLUE = RGB(0, 0, 255);

// A plain main window as the owner, and a clock the test sets.
class ProgressWindowTest : public ::testing::Test {
  protected:
    // The platform is reset before anything is made on it. The class must be registered under
    // appInstance before CreateWindow can use it, and the owner window must exist before a test
    // opens the progress window.
    void SetUp() override {
        platform_reset_for_test();
        FreshTestTransfer();
        appInstance = handle_from_index<HINSTANCE>(1);
        WNDCLASS wc{};
        // The owner has no handling of its own, so results posted to it have no effect beyond what
        // posted_results() collects.
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = appInstance;
        wc.lpszClassName = "ProgressOwner";
        RegisterClass(&wc);
        mainWindow = CreateWindow("ProgressOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr,
                                  nullptr, appInstance, nullptr);
        // The clock reads the member each time it is asked, so a test moves time on by assigning
        // to now.
        set_test_clock([this] { return now; }, {});
    }

    // Takes things down in the opposite order: the run with its window first, then the owner. The
    // clock must go as well, because its function refers to this fixture object, which is about to
    // end.
    void TearDown() override {
        CloseRun();
        DestroyWindow(mainWindow);
        mainWindow = nullptr;
        appInstance = nullptr;
        clear_test_clock();
        platform_reset_for_test();
        FreshTestTransfer();
    }

    HWND open() {
        open_run_in_window();
        return ProgressWindow();
    }

    // A control that has not been written yet gives "", which tests use to tell "not shown" from a
    // shown zero.
    std::string text(int id) {
        char buffer[256] = {};
        GetDlgItemText(ProgressWindow(), id, buffer, sizeof buffer);
        return buffer;
    }

    HWND bar() { return GetDlgItem(ProgressWindow(), IDC_PROGRESS_BAR); }
    RECT bar_rect() {
        RECT rect;
        GetClientRect(bar(), &rect);
        return rect;
    }

    // One refresh with these figures, `elapsed` milliseconds after the data began.
    void update(int32_t start, int32_t position, int32_t size, DWORD elapsed, int mode = MODE_RECEIVE) {
        TestTransfer().startPosition = start;
        TestTransfer().bytePosition = position;
        TestTransfer().fileSize = size;
        // The start is not zero, so a duration taken from the raw clock instead of the difference
        // would be wrong. The clock must be set before UpdateProgress is called.
        TestTransfer().startTime = 70000;
        now = 70000 + elapsed;
        UpdateProgress(TestTransfer(), mode);
    }

    // Fills are kept in the order they were drawn. Text and other drawing on the bar is left out.
    std::vector<DrawRecord> bar_fills() {
        std::vector<DrawRecord> fills;
        for (const DrawRecord& record : gdi_recorded_ops(bar())) {
            if (record.kind == DrawKind::FillRect) {
                fills.push_back(record);
            }
        }
        return fills;
    }

    // The results posted to the main window so far; other messages are dispatched.
    std::vector<WPARAM> posted_results() {
        std::vector<WPARAM> results;
        MSG msg;
        // Messages are removed as they are read, so a result is returned by one call only.
        // Dispatching the others also delivers pending paints, and some tests call this just for
        // that effect.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == UM_TRANSFER_DONE && msg.hwnd == mainWindow) {
                results.push_back(msg.wParam);
            } else {
                DispatchMessage(&msg);
            }
        }
        return results;
    }

    // headless::press returns an action for a script. Here it is run at once on the open window.
    void press_button() { headless::press(IDC_PROGRESS_BUTTON)(ProgressWindow()); }

    DWORD now = 0;
};

void expect_fill(const DrawRecord& fill, RECT rect, COLORREF color) {
    EXPECT_EQ(fill.rect.left, rect.left);
    EXPECT_EQ(fill.rect.top, rect.top);
    EXPECT_EQ(fill.rect.right, rect.right);
    EXPECT_EQ(fill.rect.bottom, rect.bottom);
    // The whole value is compared, including any flag beyond red, green and blue.
    EXPECT_EQ(fill.color, color);
}

TEST_F(ProgressWindowTest, opening_shows_the_mode_caption_and_the_waiting_texts) {
    const struct {
        int16_t mode;
        const char* caption;
    } cases[] = {{MODE_RECEIVE, "Receiving..."}, {MODE_SEND, "Sending..."}};
    for (const auto& c : cases) {
        FreshTestTransfer();
        // The mode is set before opening because the caption is expected as soon as the window is
        // there.
        SetMode(c.mode);
        HWND window = open();
        ASSERT_NE(window, nullptr);
        char caption[32];
        GetWindowText(window, caption, sizeof caption);
        EXPECT_STREQ(caption, c.caption);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(text(IDC_PROGRESS_STATUS), "Waiting...");
        EXPECT_EQ(text(IDC_PROGRESS_FILE_SIZE), "Unknown");
        EXPECT_EQ(text(IDC_PROGRESS_BUTTON), "Cancel");
        EXPECT_EQ(RunIsWorking(), 1);
        CloseRun();
    }
}

TEST_F(ProgressWindowTest, opening_again_keeps_the_window_and_closing_releases_it) {
    const int instancesBefore = live_proc_instances();
    HWND window = open();
    // The changed status is a marker: if the second open set the window up anew, "Waiting..."
    // would be back.
    TestTransfer().report->status("Connecting..");
    EXPECT_EQ(open(), window);
    EXPECT_EQ(text(IDC_PROGRESS_STATUS), "Connecting..");
    // Two calls to open() add a single procedure instance, and closing gives it back. A growing
    // count would mean a leak with each run.
    EXPECT_EQ(live_proc_instances(), instancesBefore + 1);

    CloseRun();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(live_proc_instances(), instancesBefore);
    TestTransfer().report->status("Done");  // nothing to write to any more
    UpdateProgress(TestTransfer(), MODE_RECEIVE);
}

TEST_F(ProgressWindowTest, resumed_half_file_after_ten_seconds_shows_rate_remaining_and_fifty_percent) {
    open();
    // The rate counts only this run: (1500000 - 500000) bytes in 10 s is 100000 a second. The
    // remaining 1500000 bytes at 100 per ms take 15000 ms. The percentage counts the whole file,
    // with the resumed part: 1500000 of 3000000 is 50.
    update(500000, 1500000, 3000000, 10000);
    EXPECT_EQ(text(IDC_PROGRESS_BYTE_COUNT), "1500000");
    EXPECT_EQ(text(IDC_PROGRESS_ELAPSED), "00:00:10");
    EXPECT_EQ(text(IDC_PROGRESS_RATE), "100000");
    EXPECT_EQ(text(IDC_PROGRESS_REMAINING), "00:00:15");
    EXPECT_EQ(text(IDC_PROGRESS_STATUS), "Receiving");
    EXPECT_EQ(text(IDC_PROGRESS_PERCENT), "50 %");
    EXPECT_EQ(TestTransfer().percentDone, 50);

    const RECT rect = bar_rect();
    ASSERT_GT(rect.right, 0);
    // Whole-number arithmetic, so the edge falls on a full pixel. Both fills must use the same
    // edge or a gap would show between them.
    const int half = 50 * rect.right / 100;
    const std::vector<DrawRecord> fills = bar_fills();
    ASSERT_EQ(fills.size(), 2u);
    expect_fill(fills[0], RECT{0, 0, half, rect.bottom}, PROGRESS_BAR_COLOR);
    expect_fill(fills[1], RECT{half, 0, rect.right, rect.bottom}, WHITE);
    const PixelSurface* pixels = gdi_window_surface(bar());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->color_at(0, 0), BLUE) << "the palette-relative flag is not part of the colour";
    // The right and bottom edges of a rectangle are not part of it, so the last blue column is
    // half - 1 and white begins at half.
    EXPECT_EQ(pixels->color_at(half - 1, rect.bottom - 1), BLUE);
    EXPECT_EQ(pixels->color_at(half, 0), WHITE);
}

TEST_F(ProgressWindowTest, send_mode_reads_sending) {
    open();
    update(0, 10, 100, 0, MODE_SEND);
    EXPECT_EQ(text(IDC_PROGRESS_STATUS), "Sending");
}

TEST_F(ProgressWindowTest, rate_counts_whole_seconds_and_is_zero_in_the_first) {
    // Milliseconds are cut to whole seconds: 1999 ms counts as 1, so 900 bytes give 900. Below one
    // second the rate is 0, which avoids a division by zero. In the last row the clock starts 4096
    // ms before it wraps, and 4096 + 5904 = 10000 ms, so 5000 bytes give 500. Its position is past
    // the size, and the remaining time is then zero.
    const struct {
        DWORD startTime;
        DWORD now;
        int32_t start;
        int32_t position;
        const char* rate;
        const char* remaining;  // "" while it is not told
    } cases[] = {
        {70000, 70999, 0, 900, "0", ""},
        {70000, 71000, 0, 900, "900", "00:00:00"},  // 100 bytes left at 0.9 per ms: 111 ms
        {70000, 71999, 0, 900, "900", "00:00:00"},
        {70000, 72000, 0, 900, "450", "00:00:00"},
        {70000, 75000, 400, 400, "0", ""},                // no progress yet: the remaining time stays
        {0xFFFFF000u, 5904, 0, 5000, "500", "00:00:00"},  // the tick count wrapped: 10 s
    };
    for (const auto& c : cases) {
        // A new window for each row, because a remaining time that cannot be told is not written
        // and the text of the row before would stay.
        open();
        // The fields are set here and not through update(), which has a fixed start time.
        TestTransfer().startPosition = c.start;
        TestTransfer().bytePosition = c.position;
        TestTransfer().fileSize = 1000;
        TestTransfer().startTime = c.startTime;
        now = c.now;
        UpdateProgress(TestTransfer(), MODE_RECEIVE);
        EXPECT_EQ(text(IDC_PROGRESS_RATE), c.rate) << c.now;
        EXPECT_EQ(text(IDC_PROGRESS_REMAINING), c.remaining) << c.now;
        CloseRun();
    }
}

TEST_F(ProgressWindowTest, remaining_time_follows_the_single_precision_rate) {
    // The arguments are size, position and bytes per second. 7 is a marker that shows whether the
    // result was written.
    DWORD remaining = 7;
    EXPECT_TRUE(RemainingTime(3000000, 1500000, 100000, &remaining));
    EXPECT_EQ(remaining, 15000u);
    // 1000 bytes at 0.001 per ms: a hair under 1 000 000 ms in single precision (double gives it exactly).
    EXPECT_TRUE(RemainingTime(1000, 0, 1, &remaining));
    EXPECT_EQ(remaining, 999999u);
    // With nothing left, the answer is a known zero, which is different from not being able to
    // tell.
    EXPECT_TRUE(RemainingTime(1000, 1000, 5, &remaining));
    EXPECT_EQ(remaining, 0u);
    remaining = 7;
    // An unknown size or a rate of zero gives false and leaves the output alone, so the 7 must
    // still be there after both calls.
    EXPECT_FALSE(RemainingTime(0, 100, 5, &remaining));
    EXPECT_FALSE(RemainingTime(1000, 100, 0, &remaining));
    EXPECT_EQ(remaining, 7u);
    // 2 000 000 000 bytes at one byte a second is more milliseconds than a DWORD holds.
    EXPECT_TRUE(RemainingTime(2000000000, 0, 1, &remaining));
    // The true figure, 2 000 000 000 000 ms, is held at the largest DWORD instead of wrapping
    // round to a small, believable time.
    EXPECT_EQ(remaining, 0xFFFFFFFFu);
}

TEST_F(ProgressWindowTest, finished_file_shows_100_even_when_the_float_share_is_99) {
    constexpr int32_t size = 1000015;
    // In single precision the hundredth part is rounded up a little, so dividing the size by it
    // gives slightly less than 100, and cutting off the fraction leaves 99.
    const float hundredth = static_cast<float>(size) / 100.0f;
    // Guards the choice of size: if the plain division gave 100 here, the rest would pass without
    // testing anything.
    ASSERT_EQ(static_cast<int>(static_cast<float>(size) / hundredth), 99) << "the case this test is about";

    open();
    update(0, size, size, 4000);
    EXPECT_EQ(TestTransfer().percentDone, 100);
    EXPECT_EQ(text(IDC_PROGRESS_PERCENT), "100 %");
    const RECT rect = bar_rect();
    const std::vector<DrawRecord> fills = bar_fills();
    // Two fills are drawn even at 100, but the blue one already covers the whole bar.
    ASSERT_EQ(fills.size(), 2u);
    expect_fill(fills[0], RECT{0, 0, rect.right, rect.bottom}, PROGRESS_BAR_COLOR);
}

TEST_F(ProgressWindowTest, percentage_is_a_truncated_share_capped_at_100) {
    // Fractions are cut off, so 999 of 1000 is 99 and 100 is not shown early. 5000 of 4000 would
    // be 125 and is capped. A size of 0 gives 0 without dividing. In the last row, position times
    // 100 would not fit in 32 bits.
    const struct {
        int32_t position;
        int32_t size;
        uint16_t percent;
    } cases[] = {
        {1, 3, 33},        {2, 3, 66},   {999, 1000, 99}, {33, 33, 100},
        {5000, 4000, 100}, {0, 4000, 0}, {7, 0, 0},       {2000000000, 2100000000, 95},
    };
    for (const auto& c : cases) {
        // No row expects 42, so a function that merely handed its third argument back would fail.
        EXPECT_EQ(PercentDone(c.position, c.size, 42), c.percent) << c.position << " of " << c.size;
    }
}

TEST_F(ProgressWindowTest, unknown_size_keeps_percentage_zero_and_its_text_unwritten) {
    open();
    // A percentage left from before must be set to 0, not kept, when the size is unknown.
    TestTransfer().percentDone = 42;
    update(0, 5000, 0, 2000);
    EXPECT_EQ(TestTransfer().percentDone, 0);
    EXPECT_EQ(text(IDC_PROGRESS_PERCENT), "");
    EXPECT_EQ(text(IDC_PROGRESS_REMAINING), "");
    EXPECT_EQ(text(IDC_PROGRESS_BYTE_COUNT), "5000");
    EXPECT_EQ(text(IDC_PROGRESS_ELAPSED), "00:00:02");
    // Bytes, elapsed time and rate do not need the size, so they are still shown: 5000 bytes in 2
    // s is 2500.
    EXPECT_EQ(text(IDC_PROGRESS_RATE), "2500");
    const RECT rect = bar_rect();
    const std::vector<DrawRecord> fills = bar_fills();
    ASSERT_EQ(fills.size(), 1u) << "no blue part";
    expect_fill(fills[0], RECT{0, 0, rect.right, rect.bottom}, WHITE);
}

TEST_F(ProgressWindowTest, durations_are_hours_minutes_and_seconds) {
    // 3723000 ms is 3600 + 120 + 3 seconds. Hours are not wrapped into days and may take more than
    // two digits: the largest DWORD is 4294967 whole seconds, or 1193 hours, 2 minutes and 47
    // seconds.
    const struct {
        DWORD milliseconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},       {999, "00:00:00"},        {59999, "00:00:59"},
        {3723000, "01:02:03"}, {360001000, "100:00:01"}, {0xFFFFFFFFu, "1193:02:47"},
    };
    for (const auto& c : cases) {
        // The size must allow for that longest text, ten characters and the closing zero.
        char text[DURATION_TEXT_SIZE];
        FormatDuration(c.milliseconds, text);
        EXPECT_STREQ(text, c.text) << c.milliseconds;
    }
}

TEST_F(ProgressWindowTest, repaint_draws_the_bar_at_the_painted_percentage) {
    open();
    update(0, 250, 1000, 2000);
    // Forgets the fills of the update, so that those counted below come from the repaint.
    gdi_clear_recorded_ops(bar());
    InvalidateRect(bar(), nullptr, TRUE);
    // InvalidateRect only marks the bar as dirty. Emptying the message queue is what gets it
    // painted, and the returned results are not needed.
    posted_results();
    const RECT rect = bar_rect();
    const std::vector<DrawRecord> fills = bar_fills();
    ASSERT_EQ(fills.size(), 2u);
    expect_fill(fills[0], RECT{0, 0, 25 * rect.right / 100, rect.bottom}, PROGRESS_BAR_COLOR);
    EXPECT_EQ(text(IDC_PROGRESS_PERCENT), "25 %");
}

TEST_F(ProgressWindowTest, many_updates_leak_no_drawing_objects) {
    open();
    // One update comes before the counting, so objects made on first use and then kept are not
    // mistaken for leaks.
    update(0, 0, 100000, 0);
    const int objects = gdi_live_objects();
    const int dcs = gdi_live_dcs();
    // 201 updates run through the whole range, so even one object or device context lost per
    // update would show clearly.
    for (int32_t position = 0; position <= 100000; position += 500) {
        update(0, position, 100000, 1000 + static_cast<DWORD>(position));
    }
    // Painting in answer to a message is a path apart from drawing during an update, so it is
    // included in the count.
    InvalidateRect(bar(), nullptr, TRUE);
    posted_results();
    EXPECT_EQ(TestTransfer().percentDone, 100);
    EXPECT_EQ(gdi_live_objects(), objects);
    EXPECT_EQ(gdi_live_dcs(), dcs);
}

TEST_F(ProgressWindowTest, cancel_posts_cancelled_once_and_sets_the_flag) {
    open();
    press_button();
    // The second press must add nothing: a second result could be taken for the end of the next
    // run.
    press_button();
    EXPECT_EQ(posted_results(), (std::vector<WPARAM>{TR_CANCELLED}));
    EXPECT_EQ(TestTransfer().cancelRequested, 1);
    EXPECT_TRUE(IsWindow(ProgressWindow())) << "the end of the run destroys it";
}

TEST_F(ProgressWindowTest, button_after_done_posts_close) {
    open();
    // The state of the run decides what the button means. Once it is no longer working, a press
    // closes, and it must not set the cancel flag.
    run.working = 0;
    press_button();
    EXPECT_EQ(posted_results(), (std::vector<WPARAM>{TR_CLOSE}));
    EXPECT_EQ(TestTransfer().cancelRequested, 0);
}

TEST_F(ProgressWindowTest, system_menu_close_acts_like_the_button) {
    const struct {
        int16_t runWorking;
        WPARAM result;
    } cases[] = {{1, TR_CANCELLED}, {0, TR_CLOSE}};
    for (const auto& c : cases) {
        HWND window = open();
        // Set after open(), because opening marks the run as working.
        run.working = c.runWorking;
        // This is what the system menu sends for Close. The usual handling would destroy the
        // window, but it has to stay until CloseRun() takes it down, just as with the button.
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(posted_results(), (std::vector<WPARAM>{c.result}));
        EXPECT_TRUE(IsWindow(window));
        CloseRun();
    }
}

}  // namespace
