// Text dragged from a browser onto the running program's main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/core/text_access.h"
#include "platform/shell/shell.h"
#include "resources/dialogs/username_ids.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"

namespace {

constexpr DWORD ALL_EFFECTS = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

class DropTargetTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fixed local time makes the stamp of new entries predictable: 14:05:30 on this day is
        // written as 03/07/97 14:05, without the seconds.
        set_test_clock(nullptr, [] { return LocalTime{1997, 3, 7, 14, 5, 30}; });
    }

    std::vector<std::string> list_lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < SendMessage(queueList, LB_GETCOUNT, 0, 0); ++i) {
            lines.push_back(list_box_text(queueList, i));
        }
        return lines;
    }
};

TEST_F(DropTargetTest, dropped_link_in_receive_mode_becomes_an_entry) {
    ASSERT_NE(start(), nullptr);
    const int blocksBefore = live_global_blocks();
    // The scheme is dropped in capitals and listed in small letters. With no key held the effect
    // is a move.
    EXPECT_EQ(headless::drop_text(mainWindow, "HTTP://h/page.html"), DROPEFFECT_MOVE);
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\thttp://h/page.html"});
    // The file's line has the program directory between the time and the state, which the line in
    // the list leaves out.
    EXPECT_EQ(read_file(folder.path("urlr.txt")),
              "03/07/97 14:05\t" + programDirectory() + " Awaiting_command\thttp://h/page.html\r\n");
    EXPECT_EQ(headless::beep_count(), 0);
    EXPECT_EQ(live_global_blocks(), blocksBefore);  // the medium was released
}

TEST_F(DropTargetTest, dropped_text_that_is_no_url_beeps_adds_nothing_and_says_why) {
    ASSERT_NE(start(), nullptr);
    // The drag is accepted for having text at all, so the effect is still a move. Whether the text
    // is a URL is found out at the drop, and the refusal shows as a beep and a status text, not as
    // a message box.
    EXPECT_EQ(headless::drop_text(mainWindow, "just some words"), DROPEFFECT_MOVE);
    EXPECT_EQ(shown_list_status(), "Not a URL: no scheme such as http://");
    EXPECT_EQ(headless::drop_text(mainWindow, "gopher://h/x"), DROPEFFECT_MOVE);
    EXPECT_EQ(shown_list_status(), "Scheme not supported: gopher (http, https and ftp are)");
    EXPECT_EQ(headless::beep_count(), 2);
    EXPECT_TRUE(list_lines().empty());
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(DropTargetTest, data_without_text_is_refused_during_the_drag) {
    ASSERT_NE(start(), nullptr);
    // No text at all stands for data in some other format. It is turned away before the drop, so
    // there is no beep either.
    EXPECT_EQ(headless::drop_text(mainWindow, std::nullopt), DROPEFFECT_NONE);
    EXPECT_EQ(headless::drop_text(mainWindow, std::nullopt, MK_CONTROL), DROPEFFECT_NONE);
    EXPECT_EQ(headless::beep_count(), 0);
    EXPECT_TRUE(list_lines().empty());
}

TEST_F(DropTargetTest, keys_and_allowed_effects_choose_the_effect) {
    struct Case {
        DWORD keys;
        DWORD allowed;
        DWORD effect;
    };
    // Without a key the first allowed effect of move, copy and link is taken, so copy and link
    // together give copy. A key asks for one effect only and gets none when that one is not
    // allowed: Ctrl with move and link gives none.
    const Case cases[] = {
        {MK_CONTROL, ALL_EFFECTS, DROPEFFECT_COPY},
        {MK_SHIFT, ALL_EFFECTS, DROPEFFECT_MOVE},
        {MK_CONTROL | MK_SHIFT, ALL_EFFECTS, DROPEFFECT_LINK},
        {0, ALL_EFFECTS, DROPEFFECT_MOVE},
        {0, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY},
        {0, DROPEFFECT_LINK, DROPEFFECT_LINK},
        {0, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {MK_CONTROL, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_NONE},
        {MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},
        {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    ASSERT_NE(start(), nullptr);
    size_t added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys << " allowed " << c.allowed);
        // The number grows only with accepted drops. A refused URL was not listed and can be used
        // again; the first six cases add an entry and the last four do not.
        const std::string url = "ftp://h/f" + std::to_string(added);  // a listed URL is not added again
        EXPECT_EQ(headless::drop_text(mainWindow, url.c_str(), c.keys, c.allowed), c.effect);
        added += c.effect != DROPEFFECT_NONE;
        EXPECT_EQ(list_lines().size(), added);  // a refused drag adds nothing
    }
}

TEST_F(DropTargetTest, drop_in_send_mode_parses_and_adds_nothing) {
    ASSERT_NE(start(), nullptr);
    SwitchMode(MODE_SEND);
    // The URL has a user but no password, so parsing it asks for one. That the dialog opens shows
    // that the text is parsed in send mode too, although no entry comes of it.
    headless::script_dialog("USERNAME",
                            {headless::set_item_text(IDC_PASSWORD, "pw"), headless::press(IDC_PASSWORD_OK)});
    EXPECT_EQ(headless::drop_text(mainWindow, "ftp://ann@h/f"), DROPEFFECT_MOVE);
    EXPECT_EQ(headless::opened_dialogs(), std::vector<std::string>{"USERNAME"});
    EXPECT_TRUE(list_lines().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path("urls.txt")));
}

TEST_F(DropTargetTest, answers_for_its_two_interfaces_only) {
    ASSERT_NE(start(), nullptr);
    IDropTarget* target = registered_drop_target(mainWindow);
    ASSERT_NE(target, nullptr);
    void* object = &object;
    EXPECT_EQ(target->QueryInterface(IID_IDropTarget, &object), S_OK);
    EXPECT_EQ(object, target);
    // A successful QueryInterface hands out a reference of its own, which the caller has to give
    // back.
    target->Release();
    EXPECT_EQ(target->QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(object, target);
    target->Release();
    const IID other{0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    EXPECT_EQ(target->QueryInterface(other, &object), E_NOINTERFACE);
    // Before this call the variable still held the target, so a null pointer here shows that the
    // refusal itself cleared it.
    EXPECT_EQ(object, nullptr);
}

TEST_F(DropTargetTest, shutdown_gives_back_every_reference_and_ends_ole) {
    ASSERT_NE(start(), nullptr);
    IDropTarget* target = registered_drop_target(mainWindow);
    ASSERT_NE(target, nullptr);
    target->AddRef();  // our own, so that the object outlives the shutdown and can be asked
    EXPECT_EQ(RegisterDragDrop(mainWindow, target), DRAGDROP_E_ALREADYREGISTERED);
    SendMessage(mainWindow, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(mainWindow));
    EXPECT_EQ(registered_drop_target(mainWindow), nullptr);
    // The error is no longer that a target is registered but that OLE is not initialized, which
    // shows that the shutdown ended OLE as well as the registration.
    EXPECT_EQ(RegisterDragDrop(mainWindow, target), CO_E_NOTINITIALIZED);
    // A count of 0 means that the test held the last reference. The object is gone after this line
    // and must not be used again.
    EXPECT_EQ(target->Release(), 0u);
}

TEST_F(DropTargetTest, without_ole_the_user_is_told_and_paste_still_works) {
    // Has to come before the start, since the program initializes OLE while it starts and this
    // makes just the next attempt fail.
    ole_fail_next_initialize_for_test();
    ASSERT_NE(start(), nullptr);
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    const auto& box = headless::message_boxes()[0];
    EXPECT_EQ(box.text,
              "Requires OLE2.DLL for Windows 3.1 to support drag and drop from browser. Use Copy and Paste");
    EXPECT_EQ(box.caption, "Message");
    EXPECT_EQ(box.flags, MB_ICONINFORMATION | MB_TASKMODAL);
    EXPECT_EQ(box.owner, mainWindow);
    EXPECT_EQ(headless::drop_text(mainWindow, "ftp://h/f"), DROPEFFECT_NONE);
    headless::set_clipboard_text("ftp://h/f");
    // Command 112 pastes the clipboard text, which adds the same URL that the drop just before
    // could not.
    SendMessage(mainWindow, WM_COMMAND, 112, 0);
    headless::clear_clipboard();
    EXPECT_EQ(list_lines().size(), 1u);
}

}  // namespace
