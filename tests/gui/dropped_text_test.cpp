// What an XDND drop's text becomes: file paths for a file-manager drop, or one URL. Pure parsing,
// no display needed.
#ifdef QUORBEL_WITH_FLTK
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/fltk/dropped_text.h"

namespace {

using Paths = std::vector<std::string>;

TEST(DroppedFilePaths, decodes_file_uris_and_strips_line_ends) {
    // %20 becomes a blank and %2f a slash; the host localhost counts as this machine, just as an
    // empty one does.
    EXPECT_EQ(dropped_file_paths("file:///tmp/a%20b.txt\r\nfile://localhost/srv/c%2fd\r\n"),
              (Paths{"/tmp/a b.txt", "/srv/c/d"}));
    // A line that starts with # is a comment in a URI list and gives no path.
    EXPECT_EQ(dropped_file_paths("# comment\nfile:///x\n"), (Paths{"/x"}));
    // Escapes without two hex digits stay as they were written.
    EXPECT_EQ(dropped_file_paths("file:///bad%zzescape%4"), (Paths{"/bad%zzescape%4"}));
}

TEST(DroppedFilePaths, refuses_lists_that_are_not_all_local_files) {
    // One entry that is not a local file refuses the whole list, and a list without entries gives
    // no value rather than an empty vector.
    for (const char* list : {"", "\r\n", "file:///a\r\nhttp://host/b\r\n", "file://otherhost/a",
                             "file:relative", "file:///nul%00byte", "/plain/path"}) {
        EXPECT_EQ(dropped_file_paths(list), std::nullopt) << list;
    }
}

TEST(DroppedUrl, takes_one_url_without_line_ends) {
    EXPECT_EQ(dropped_url("http://host/file.zip\r\n"), "http://host/file.zip");
    EXPECT_EQ(dropped_url("  ftp://host/pub/x  "), "ftp://host/pub/x");
    // Refused: no scheme, an empty one, one with a digit, a blank inside, and two URLs.
    for (const char* text :
         {"", "just words", "://host", "ht1p://host", "http://a b", "http://a\nhttp://b"}) {
        EXPECT_EQ(dropped_url(text), std::nullopt) << text;
    }
}

}  // namespace
#endif
