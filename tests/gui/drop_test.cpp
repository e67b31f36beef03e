// Drags from another program onto the main window: a link on any part of it adds the URL, a file
// dropped in send mode asks for its target and joins the send list.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/named_case.h"

namespace {

// Runs the program on a private display, drags text out of a second program's window with
// simulated mouse steps, and judges the outcome by the list file written to the program's folder.
// The link tests drop in the mode the program starts in and look in urlr.txt. The send tests first
// pick another row of the mode list, then answer the target question and look in urls.txt. The
// main window must be up before a drag, since the drag needs its id.
class DropTest : public GuiTest {
  protected:
    // Drags `text` from a drag source program to (x, y) of the main window, in steps, as a hand
    // does, so the window sees the drag pass over it.
    void drag_onto(const std::string& main, const std::string& text, int x, int y) {
        source = TestProcess::start({QUORBEL_DRAG_SOURCE, text}, folder.path(),
                                    {"DISPLAY=" + server->display()}, folder.path("source.out"));
        const auto window = desk->wait_window("Drag source", GUI_BOUND);
        ASSERT_TRUE(window) << read_file(folder.path("source.out"));
        desk->mouse_down(*window, 60, 60);
        // A drop at (300, 200) passes (75, 50), (150, 100) and (225, 150) on its way. Multiplying
        // before dividing matters: step / 4 alone is zero until the last step.
        for (int step = 1; step <= 4; ++step) {
            desk->move_mouse(main, x * step / 4, y * step / 4);
        }
        desk->move_mouse(main, x + 2, y + 2);
        // The button is held until the source shows this title. A refusal is recorded without
        // leaving the function, so the button still comes up.
        EXPECT_TRUE(desk->wait_window("Accepted", GUI_BOUND)) << "the window refused the drag";
        desk->mouse_up();
    }

    // A member of the derived class goes before those of GuiTest, so the drag source ends while
    // its display still runs.
    std::unique_ptr<TestProcess> source;
};

struct LinkCase : NamedCase {
    int x, y;
};

class LinkDropTest : public DropTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkDropTest, adds_the_link_to_the_receive_list) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const std::string url = "http://127.0.0.1:9/dragged.txt";
    drag_onto(main, url, GetParam().x, GetParam().y);
    EXPECT_TRUE(wait_file_holds("urlr.txt", url)) << read_file(folder.path("urlr.txt")) << program_output();
}

INSTANTIATE_TEST_SUITE_P(DropTest, LinkDropTest,
                         ::testing::Values(LinkCase{"on_the_work_list", 300, LIST_TOP + 60},
                                           LinkCase{"on_the_toolbar", NEW_BUTTON_X, TOOLBAR_Y},
                                           LinkCase{"on_the_column_header", 300, LIST_TOP - 16}),
                         CaseName());

TEST_F(DropTest, a_file_dropped_in_send_mode_asks_its_target_and_joins_the_send_list) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, MODE_LIST_X, MODE_LIST_Y);
    desk->click(main, MODE_LIST_X, MODE_LIST_Y + MODE_ROW_HEIGHT);  // "Send"
    write_file(folder.path("report.txt"), "x");
    // The dragged text is a file URI ended by CR LF, as lines of a text/uri-list are.
    drag_onto(main, "file://" + folder.path("report.txt") + "\r\n", 300, LIST_TOP + 60);
    ASSERT_TRUE(desk->wait_window("Enter URL ", GUI_BOUND));
    desk->type("ftp://127.0.0.1:9/in/");
    desk->key("Return");
    // The typed target ends in a slash, and the entry expected is that target with the file's name
    // added.
    EXPECT_TRUE(wait_file_holds("urls.txt", "ftp://127.0.0.1:9/in/report.txt"))
        << read_file(folder.path("urls.txt"));
}

TEST_F(DropTest, a_folder_dropped_in_send_mode_adds_each_of_its_files_under_its_name) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, MODE_LIST_X, MODE_LIST_Y);
    desk->click(main, MODE_LIST_X, MODE_LIST_Y + MODE_ROW_HEIGHT);  // "Send"
    std::filesystem::create_directories(folder.path("my photos/2026"));
    write_file(folder.path("my photos/a b.jpg"), "a");
    write_file(folder.path("my photos/2026/c.jpg"), "c");
    // The space travels percent-encoded in the URI, but the expected entries hold a plain space
    // and keep the folder's own name in the path.
    drag_onto(main, "file://" + folder.path("my%20photos") + "\r\n", 300, LIST_TOP + 60);
    ASSERT_TRUE(desk->wait_window("Enter URL ", GUI_BOUND));
    desk->type("ftp://127.0.0.1:9/in/");
    desk->key("Return");
    EXPECT_TRUE(wait_file_holds("urls.txt", "ftp://127.0.0.1:9/in/my photos/2026/c.jpg"))
        << read_file(folder.path("urls.txt"));
    EXPECT_NE(read_file(folder.path("urls.txt")).find("ftp://127.0.0.1:9/in/my photos/a b.jpg"),
              std::string::npos);
    desk->screenshot(folder.path("folder-drop.png"));
}

}  // namespace
