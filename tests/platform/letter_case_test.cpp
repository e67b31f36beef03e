// Letter case of names and keywords: ASCII letters fold, every other byte of an 8-bit text stays.
#include "platform/kernel/letter_case.h"

#include <gtest/gtest.h>

namespace {

// Checks the case helpers at the edges where folding goes wrong: bytes above 127, the characters
// next to the letter ranges, and texts of unequal length. The first test covers conversion, the
// second equality and ordering.
TEST(LetterCase, folds_ascii_letters_only) {
    EXPECT_EQ(upper_case("ftp://H\xE9te/a-Z_1"), "FTP://H\xE9TE/A-Z_1");
    EXPECT_EQ(lower_case("CONTENT-LENGTH: \xC9"), "content-length: \xC9");
    // These are 0x40, 0x5B, 0x60 and 0x7B, each one step outside A-Z or a-z, so a range that is
    // off by one changes them.
    EXPECT_EQ(upper_case("@[`{"), "@[`{") << "the neighbours of the letters are no letters";
    EXPECT_EQ(lower_case("@[`{"), "@[`{");
}

TEST(LetterCase, compares_without_case_and_orders_by_unsigned_byte) {
    EXPECT_TRUE(equal_ignoring_case("UserName", "USERNAME"));
    EXPECT_FALSE(equal_ignoring_case("USERNAME", "USERNAMES"));
    EXPECT_FALSE(equal_ignoring_case("\xC9", "\xE9")) << "no case beyond ASCII";
    EXPECT_EQ(compare_ignoring_case("Apple", "apple"), 0);
    EXPECT_LT(compare_ignoring_case("apple", "Banana"), 0);
    // A text that is a prefix of the other sorts first, whatever the case.
    EXPECT_LT(compare_ignoring_case("app", "APPLE"), 0);
    // 0xE9 is 233 as an unsigned byte but -23 as a signed char, which would put it before 'z'
    // (122).
    EXPECT_GT(compare_ignoring_case("\xE9t\xE9", "zed"), 0) << "bytes above 127 sort after the letters";
}

}  // namespace
