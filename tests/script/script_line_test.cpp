// The pieces of a script line and of a wait: carets, quoted texts, TIMEOUT numbers, the matcher.
#include "script/script_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/scripted_user.h"
#include "platform/testing.h"
#include "script/script_match.h"

namespace {

struct CaretCase {
    std::string written;
    std::string yields;
};

// A caret and a letter in either case give the control character with the letter's alphabet
// number, so ^M is 13 and ^Z is 26. A double caret is used up as a pair, which leaves the M of ^^M
// a plain letter. Other carets, including one at the end, stay as written.
TEST(ScriptCarets, convert_as_the_table_says) {
    const CaretCase cases[] = {
        {"user^M", "user\r"},
        {"user^m", "user\r"},
        {"^A^a^Z^z", "\x01\x01\x1a\x1a"},
        {"^[", "\x1b"},
        {"a^^b", "a^b"},
        {"^^M", "^M"},
        {"^1", "^1"},
        {"end^", "end^"},
        {"^@", "^@"},
        {"plain text", "plain text"},
    };
    for (const CaretCase& c : cases) {
        EXPECT_EQ(ConvertCarets(c.written), c.yields) << c.written;
    }
}

// The reset clears recorded message boxes and beeps, so each test counts its own from zero.
class QuotedArgumentTest : public ::testing::Test {
  protected:
    void SetUp() override { platform_reset_for_test(); }
    void TearDown() override { platform_reset_for_test(); }
};

TEST_F(QuotedArgumentTest, takes_the_text_between_the_first_blank_quote_and_the_last_character) {
    std::string text = "sentinel";
    EXPECT_EQ(ParseQuotedArgument(nullptr, "SEND \"user^M\"", 3, text), 0);
    EXPECT_EQ(text, "user\r");
    // The closing quote is the last character of the line, not the next quote found, so inner
    // quotes need no escaping.
    EXPECT_EQ(ParseQuotedArgument(nullptr, "SEND \"say \"hi\" now\"", 3, text), 0);
    EXPECT_EQ(text, "say \"hi\" now");
    // An empty text is valid and replaces the earlier value.
    EXPECT_EQ(ParseQuotedArgument(nullptr, "WAITSTRING \"\"", 3, text), 0);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(QuotedArgumentTest, a_caret_before_the_closing_quote_stays_a_caret) {
    std::string text;
    // The closing quote is not part of the text, so the caret stands at its end and has nothing to
    // combine with.
    EXPECT_EQ(ParseQuotedArgument(nullptr, "SEND \"a^\"", 1, text), 0);
    EXPECT_EQ(text, "a^");
}

TEST_F(QuotedArgumentTest, a_fault_leaves_the_text_alone) {
    std::string text = "sentinel";
    // A tab before the quote does not count as the blank required there. The number passed in, 7
    // here, is repeated in the message.
    EXPECT_EQ(ParseQuotedArgument(nullptr, "SEND\t\"a\"", 7, text), -1);
    // The opening quote is found, but the last character is not a quote, which gives the other
    // message.
    EXPECT_EQ(ParseQuotedArgument(nullptr, "SEND \"a", 8, text), -1);
    EXPECT_EQ(text, "sentinel");
    ASSERT_EQ(headless::message_boxes().size(), 2u);
    EXPECT_EQ(headless::message_boxes()[0].text, "Missing quotes 7");
    EXPECT_EQ(headless::message_boxes()[1].text, "Missing 8");
    EXPECT_EQ(headless::beep_count(), 2);
}

TEST(ScriptTimeoutNumber, reads_the_number_after_the_keyword) {
    int seconds = -99;
    EXPECT_TRUE(ReadTimeoutNumber("TIMEOUT 30", seconds));
    EXPECT_EQ(seconds, 30);
    // Any run of tabs and blanks may precede the number, and reading stops at the first character
    // that is not a digit.
    EXPECT_TRUE(ReadTimeoutNumber("timeout\t  7 seconds", seconds));
    EXPECT_EQ(seconds, 7);
    EXPECT_TRUE(ReadTimeoutNumber("TIMEOUT 12abc", seconds));
    EXPECT_EQ(seconds, 12);
    // Set again so that a failed read which stored something would be seen.
    seconds = -99;
    EXPECT_FALSE(ReadTimeoutNumber("TIMEOUT", seconds));
    EXPECT_FALSE(ReadTimeoutNumber("TIMEOUT -", seconds));
    EXPECT_FALSE(ReadTimeoutNumber("TIMEOUT x5", seconds));
    EXPECT_EQ(seconds, -99);
}

TEST(ScriptStatements, are_told_by_their_keyword_in_any_case) {
    EXPECT_EQ(ClassifyScriptLine(""), ScriptStatement::Empty);
    EXPECT_EQ(ClassifyScriptLine("!SEND \"x\""), ScriptStatement::Comment);
    EXPECT_EQ(ClassifyScriptLine("exit"), ScriptStatement::Exit);
    EXPECT_EQ(ClassifyScriptLine("Exit now"), ScriptStatement::Exit);
    EXPECT_EQ(ClassifyScriptLine("TimeOut\t5"), ScriptStatement::Timeout);
    EXPECT_EQ(ClassifyScriptLine("WaitString \"x\""), ScriptStatement::WaitString);
    // The keyword must be followed by a blank, a tab or the end of the line; a quote directly
    // after it is not enough.
    EXPECT_EQ(ClassifyScriptLine("SEND\"x\""), ScriptStatement::Unknown);
    // Leading blanks are not skipped, so an indented statement is unknown.
    EXPECT_EQ(ClassifyScriptLine(" EXIT"), ScriptStatement::Unknown);
}

// Feeds `received` and gives the position just after the byte that completed the match, or -1.
int match_end(const std::string& awaited, const std::string& received) {
    MatchWindow match;
    // Must come before the first MatchByte, as it sets the awaited text.
    StartMatch(match, awaited);
    for (size_t i = 0; i < received.size(); ++i) {
        if (MatchByte(match, received[i])) {
            return static_cast<int>(i + 1);
        }
    }
    return -1;
}

TEST(ScriptMatcher, finds_the_text_in_either_case) {
    // The position counts every byte, control characters too: 7 for Welcome, 2 for the line end
    // and 6 for LOGIN: make 15.
    EXPECT_EQ(match_end("login:", "Welcome\r\nLOGIN: "), 15);
    EXPECT_EQ(match_end("PASSWORD", "password"), 8);
    EXPECT_EQ(match_end("ok", "o"), -1);
}

// The progress lives in the MatchWindow, so a prompt that arrives in pieces is found as long as
// StartMatch is not called again between them.
TEST(ScriptMatcher, keeps_what_it_saw_from_one_read_to_the_next) {
    MatchWindow match;
    StartMatch(match, "Name?");
    for (char c : std::string("Na")) {
        EXPECT_FALSE(MatchByte(match, c));
    }
    EXPECT_FALSE(MatchByte(match, 'm'));
    EXPECT_FALSE(MatchByte(match, 'e'));
    EXPECT_TRUE(MatchByte(match, '?'));
}

TEST(ScriptMatcher, passes_over_control_characters) {
    // CR, LF and DEL are left out of the comparison but still counted: 3 + 3 + 2 = 8.
    EXPECT_EQ(match_end("login", "log\r\n\x7fin"), 8);
    EXPECT_EQ(match_end("a\rb", "a\rb"), -1) << "an awaited control character is never found";
}

TEST(ScriptMatcher, finds_a_text_that_straddles_the_full_window) {
    // These lengths move the six awaited characters across the 256th byte: at 250 they end on it,
    // at 256 they begin right after it.
    for (size_t banner = 250; banner <= 256; ++banner) {
        const std::string received = std::string(banner, '-') + "login:";
        EXPECT_EQ(match_end("login:", received), static_cast<int>(received.size())) << banner;
    }
    // A long banner must not wear the matcher out; the x is still found at 5000 + 1.
    EXPECT_EQ(match_end("x", std::string(5000, '-') + "x"), 5001);
}

}  // namespace
