// Long local names of downloads.
#include <gtest/gtest.h>

#include "entry/long_names.h"

namespace {

TEST(LongNames, keeps_the_whole_last_segment_and_replaces_what_a_file_name_cannot_hold) {
    // The query goes before the last slash is looked for, so get.cgi?x=1/y gives get.cgi and not
    // y. A backslash is no separator here: it is replaced, and the segment stays whole.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/pub/ubuntu-24.04.1-desktop-amd64.iso", "ubuntu-24.04.1-desktop-amd64.iso"},
        {"/pub/file.tar.gz", "file.tar.gz"},
        {"/dl/get.cgi?x=1/y", "get.cgi"},
        {"/a b/Grüße.txt", "Grüße.txt"},
        {"/tab\there\x7f.bin", "tab_here_.bin"},
        {"/dir\\..\\evil", "dir_.._evil"},
        {"/x/..", "__"},
        {"/x/.", "_"},
        {"/x/", "_"},
        {"README", "README"},
        {"/\xE2\x80\xAEgnp.exe", "_gnp.exe"},  // would show as "exe.png"
        {"/a\xE2\x81\xA6"
         "b\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C.txt",
         "a_b___.txt"},
        {"/c1\xC2\x85\xC2\x9F\xC2\xA0.bin", "c1__\xC2\xA0.bin"},  // NEL and APC go, NBSP stays
        {"/latin\xE9\xFF.txt", "latin__.txt"},
        {"/cut\xE2\x80.txt", "cut__.txt"},
        {"/overlong\xC0\xAF.txt", "overlong__.txt"},
        {"/surrogate\xED\xA0\x80.txt", "surrogate___.txt"},
        {"/\xF0\x9F\x98\x80\xE2\x80\x8D.txt", "\xF0\x9F\x98\x80\xE2\x80\x8D.txt"},  // ZWJ is no control
    };
    // A control character becomes one underscore however many bytes it has, while bytes that are
    // not valid UTF-8 are replaced one by one, so the three surrogate bytes give three.
    for (const auto& c : cases) {
        EXPECT_EQ(MakeLongName(c.path), c.name) << c.path;
    }
}

TEST(LongNames, cuts_long_names_to_255_bytes_keeping_the_extension_and_whole_characters) {
    const std::string ascii = "/" + std::string(300, 'a') + ".tar.xz";
    const std::string name = MakeLongName(ascii);
    EXPECT_EQ(name.size(), 255u);
    EXPECT_EQ(name.substr(name.size() - 3), ".xz");

    std::string wide = "/";
    for (int i = 0; i < 200; ++i) {
        wide += "\xC3\xA9";  // é, two bytes
    }
    const std::string cut = MakeLongName(wide + ".zip");
    EXPECT_LE(cut.size(), 255u);
    EXPECT_EQ(cut.substr(cut.size() - 4), ".zip");
    // With .zip kept, 255 bytes would leave 251 for the stem, an odd number that splits a two-byte
    // letter; hence the limit above is tested as at most 255.
    EXPECT_EQ((cut.size() - 4) % 2, 0u) << "no character cut in two";

    // Without an extension the stem may fill all 255 bytes.
    const std::string noExtension = MakeLongName("/" + std::string(400, 'b'));
    EXPECT_EQ(noExtension, std::string(255, 'b'));
}

}  // namespace
