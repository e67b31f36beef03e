/*
 * Checks three helpers that read parts of an HTTP answer: the class of a status code, the numbers
 * of a Content-Range value, and the URL a Location leads to. Each is called directly on text or
 * numbers, with no connection and no state between calls. The last two run over tables whose cases
 * include input that must be refused or handed back as it came.
 */
#include <gtest/gtest.h>

#include "http/http_header.h"

namespace {

// Both ends of each class are tried. 4xx and 5xx share the class Error, and a code outside 100 to
// 599 is Unreadable.
TEST(ClassOfStatus, classes_status_codes) {
    EXPECT_EQ(ClassOfStatus(0), HttpStatusClass::Unreadable);
    EXPECT_EQ(ClassOfStatus(99), HttpStatusClass::Unreadable);
    EXPECT_EQ(ClassOfStatus(100), HttpStatusClass::Informational);
    EXPECT_EQ(ClassOfStatus(600), HttpStatusClass::Unreadable);
    EXPECT_EQ(ClassOfStatus(199), HttpStatusClass::Informational);
    EXPECT_EQ(ClassOfStatus(200), HttpStatusClass::Success);
    EXPECT_EQ(ClassOfStatus(299), HttpStatusClass::Success);
    EXPECT_EQ(ClassOfStatus(300), HttpStatusClass::Redirection);
    EXPECT_EQ(ClassOfStatus(399), HttpStatusClass::Redirection);
    EXPECT_EQ(ClassOfStatus(400), HttpStatusClass::Error);
    EXPECT_EQ(ClassOfStatus(599), HttpStatusClass::Error);
}

// -1 stands for a number the value does not give. The end is inclusive: 512-811/812 is the last
// 300 bytes of 812.
struct RangeCase {
    const char* value;
    bool present;
    int64_t start;
    int64_t end;
    int64_t total;
};

// A refused value leaves all three numbers at -1, even if some of them could be read, as in "bytes
// 1-2/3x".
TEST(ParseContentRange, reads_satisfied_and_unsatisfied_ranges) {
    const RangeCase cases[] = {
        {"bytes 512-811/812", true, 512, 811, 812}, {"BYTES 0-0/1", true, 0, 0, 1},
        {"bytes */812", true, -1, -1, 812},         {"bytes 5-9/*", true, 5, 9, -1},
        {"bytes */*", false, -1, -1, -1},           {"bytes 9-5/10", false, -1, -1, -1},
        {"bytes 1-2", false, -1, -1, -1},           {"bytes=1-2/3", false, -1, -1, -1},
        {"items 1-2/3", false, -1, -1, -1},         {"bytes 1-2/3x", false, -1, -1, -1},
        {"bytes -1-2/3", false, -1, -1, -1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.value);
        ContentRange range = ParseContentRange(c.value);
        EXPECT_EQ(range.present, c.present);
        EXPECT_EQ(range.start, c.start);
        EXPECT_EQ(range.end, c.end);
        EXPECT_EQ(range.total, c.total);
    }
}

struct LocationCase {
    const char* location;
    const char* currentUrl;
    const char* resolved;
};

TEST(ResolveLocation, resolves_relative_locations_against_the_current_url) {
    // The query holds slashes on purpose. The directory must come from the path before the '?',
    // giving /dir/; cutting at the last slash of the text would give page.cgi?file=/x/. The line
    // end must not reach the result either.
    const char* current = "http://ann:pw@h:8080/dir/page.cgi?file=/x/y\r\n";
    // Login and port carry over while the host stays the same, but "//mirror" drops them. A colon
    // before the first slash marks a scheme, so "a:b.zip/x" stays as it is, and "/a:b" is a path.
    const LocationCase cases[] = {
        {"ftp://h/f", current, "ftp://h/f"},
        {"HTTP://Other/y", current, "HTTP://Other/y"},
        {"/new/path", current, "http://ann:pw@h:8080/new/path"},
        {"file.zip", current, "http://ann:pw@h:8080/dir/file.zip"},
        {"sub/file.zip", current, "http://ann:pw@h:8080/dir/sub/file.zip"},
        {"?file=2", current, "http://ann:pw@h:8080/dir/page.cgi?file=2"},
        {"//mirror/pub/f.zip", current, "http://mirror/pub/f.zip"},
        {"file.zip", "http://h/", "http://h/file.zip"},
        {"a:b.zip/x", "http://h/", "a:b.zip/x"},
        {"/a:b", "http://h/d/", "http://h/a:b"},
        {"file.zip", "no-scheme-here", "file.zip"},
        {"file.zip", "http://h", "file.zip"},
        {"", current, ""},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(ResolveLocation(c.location, c.currentUrl), c.resolved);
    }
}

}  // namespace
