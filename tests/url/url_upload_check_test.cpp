#include <gtest/gtest.h>

#include "platform/core/messages.h"
#include "platform/headless/scripted_user.h"
#include "platform/testing.h"
#include "url/url.h"

namespace {

class CheckUploadUrlTest : public ::testing::Test {
  protected:
    void SetUp() override { platform_reset_for_test(); }
    void TearDown() override { platform_reset_for_test(); }
    ParsedUrl url;
};

TEST_F(CheckUploadUrlTest, password_is_reported_and_accepted) {
    EXPECT_EQ(CheckUploadUrl("ftp://ann:pw@host/dir/", url), 0);
    const auto& boxes = headless::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No password here please");
    EXPECT_EQ(boxes[0].caption, "Message");
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].flags & (MB_ICONMASK | MB_TASKMODAL), MB_ICONINFORMATION | MB_TASKMODAL);
}

TEST_F(CheckUploadUrlTest, checks_syntax_silently) {
    EXPECT_EQ(CheckUploadUrl("FTP://ann@host:2121/dir/", url), 0);
    EXPECT_EQ(url.protocol, PROTOCOL_FTP);
    EXPECT_EQ(url.host, "host");
    EXPECT_EQ(url.port, 2121);
    EXPECT_EQ(url.path, "/dir/");
    EXPECT_EQ(url.storedForm, "");
    EXPECT_EQ(CheckUploadUrl("http://host/", url), 0);
    EXPECT_EQ(url.path, "/");
    for (const char* bad : {"h/dir/", "news://h/dir/", "ftp://host", "/", "ftp://h:70000/d/"}) {
        EXPECT_EQ(CheckUploadUrl(bad, url), -1) << bad;
    }
    EXPECT_TRUE(headless::message_boxes().empty());
    EXPECT_TRUE(headless::opened_dialogs().empty());
}

}  // namespace
