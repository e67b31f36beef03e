// The normal window comes back where and as large as it was left, as large to the eye after the
// screen's density changed; a place on no screen, the drop window and a maximized window change
// nothing.
#include <gtest/gtest.h>

#include "platform/core/window_internal.h"
#include "platform/gdi/gdi_window.h"
#include "tests/support/app_fixture.h"

namespace {

class WindowGeometryTest : public AppFixture {
  protected:
    void TearDown() override {
        gdi_set_screen(1024, 768, 96);  // the density is the platform's, not reset with the windows
        AppFixture::TearDown();
    }
    RECT rect_of(HWND hwnd) {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return rect;
    }
    void close(HWND hwnd) {
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        ASSERT_FALSE(IsWindow(hwnd));
        platform_reset_for_test();
    }
};

TEST_F(WindowGeometryTest, the_next_start_takes_the_place_and_size_of_the_last_exit) {
    HWND hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    const RECT first = rect_of(hwnd);
    MoveWindow(hwnd, 130, 70, 640, 410, TRUE);
    close(hwnd);
    EXPECT_EQ(profile_value("WindowLeft"), "130");
    EXPECT_EQ(profile_value("WindowTop"), "70");
    EXPECT_EQ(profile_value("WindowWidth"), "640");
    EXPECT_EQ(profile_value("WindowHeight"), "410");

    hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    const RECT second = rect_of(hwnd);
    EXPECT_EQ(second.left, 130);
    EXPECT_EQ(second.top, 70);
    EXPECT_EQ(second.right - second.left, 640);
    EXPECT_EQ(second.bottom - second.top, 410);
    EXPECT_TRUE(first.left != 130 || first.right - first.left != 640) << "the default place differs";
}

TEST_F(WindowGeometryTest, a_place_off_every_screen_or_no_size_is_ignored) {
    HWND plain = start();
    ASSERT_NE(plain, nullptr);
    const RECT fallback = rect_of(plain);
    SendMessage(plain, WM_QUERYENDSESSION, 0, 0);
    platform_reset_for_test();
    set_screen_areas({RECT{0, 0, 1024, 768}, RECT{1024, 0, 2048, 768}});
    const struct {
        const char* keys;
        bool taken;
    } cases[] = {
        {"WindowLeft=1500\nWindowTop=100\nWindowWidth=400\nWindowHeight=300\n", true},  // second screen
        {"WindowLeft=2100\nWindowTop=100\nWindowWidth=400\nWindowHeight=300\n", false},
        {"WindowLeft=-900\nWindowTop=-800\nWindowWidth=400\nWindowHeight=300\n", false},
        {"WindowLeft=100\nWindowTop=100\nWindowWidth=0\nWindowHeight=300\n", false},
        {"WindowLeft=100\nWindowTop=100\n", false},
    };
    for (const auto& c : cases) {
        write_profile(std::string("[Quorbel]\n") + c.keys);
        HWND hwnd = start();
        ASSERT_NE(hwnd, nullptr) << c.keys;
        const RECT rect = rect_of(hwnd);
        if (c.taken) {
            EXPECT_EQ(rect.left, 1500) << c.keys;
            EXPECT_EQ(rect.right - rect.left, 400) << c.keys;
        } else {
            EXPECT_EQ(rect.left, fallback.left) << c.keys;
            EXPECT_EQ(rect.right - rect.left, fallback.right - fallback.left) << c.keys;
        }
        DestroyWindow(hwnd);
        platform_reset_for_test();
        set_screen_areas({RECT{0, 0, 1024, 768}, RECT{1024, 0, 2048, 768}});
    }
}

TEST_F(WindowGeometryTest, the_drop_window_and_a_maximized_window_keep_the_last_normal_place) {
    write_profile("[Quorbel]\nWindowLeft=30\nWindowTop=40\nWindowWidth=500\nWindowHeight=300\n");
    HWND hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    close(hwnd);
    EXPECT_EQ(profile_value("WindowWidth"), "500");

    write_profile(
        "[Quorbel]\nWindowMode=1\nWindowLeft=30\nWindowTop=40\nWindowWidth=500\nWindowHeight=300\n");
    hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_LT(rect_of(hwnd).right - rect_of(hwnd).left, 200) << "the drop window has its own size";
    close(hwnd);
    EXPECT_EQ(profile_value("WindowLeft"), "30");
    EXPECT_EQ(profile_value("WindowWidth"), "500");
}

// The size is kept in 96 dots-per-inch pixels: a window left at 192 comes back half as many pixels
// wide at 96, and a size left at 96 doubles at 192; the place stays in the screen's pixels.
TEST_F(WindowGeometryTest, the_size_follows_the_screens_density) {
    const struct {
        int dotsPerInch;
        const char* widthKept;
        int widthShown;
    } cases[] = {{192, "640", 1280}, {96, "640", 640}, {144, "640", 960}};
    for (const auto& c : cases) {
        write_profile("[Quorbel]\nWindowLeft=130\nWindowTop=70\nWindowWidth=640\nWindowHeight=410\n");
        gdi_set_screen(2560, 1600, c.dotsPerInch);
        set_screen_areas({RECT{0, 0, 2560, 1600}});
        HWND hwnd = start();
        ASSERT_NE(hwnd, nullptr) << c.dotsPerInch;
        EXPECT_EQ(rect_of(hwnd).left, 130) << c.dotsPerInch;
        EXPECT_EQ(rect_of(hwnd).right - rect_of(hwnd).left, c.widthShown) << c.dotsPerInch;
        EXPECT_EQ(rect_of(hwnd).bottom - rect_of(hwnd).top, 410 * c.dotsPerInch / 96) << c.dotsPerInch;
        close(hwnd);
        EXPECT_EQ(profile_value("WindowWidth"), c.widthKept) << c.dotsPerInch;
        EXPECT_EQ(profile_value("WindowHeight"), "410") << c.dotsPerInch;
        EXPECT_EQ(profile_value("WindowLeft"), "130") << c.dotsPerInch;
    }
}

}  // namespace
