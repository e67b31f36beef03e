// The texts the display draws over a backing store, and the character set between the system and
// FLTK. Pure functions of the drawing records: no display needed.
#ifdef QUORBEL_WITH_FLTK
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fltk/shown_texts.h"
#include "platform/fltk/text_encoding.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "tests/support/named_case.h"

namespace {

// A window's store drawn on through a window DC, as a paint handler draws.
class ShownTextsTest : public ::testing::Test {
  protected:
    // The window DC must be had before anything is drawn; TearDown gives it back before the
    // window's records are forgotten.
    void SetUp() override { dc = gdi_window_dc(window, 200, 100); }
    void TearDown() override {
        gdi_release_window_dc(dc);
        gdi_forget_window(window);
    }

    void text(int x, int y, const std::string& words) {
        TextOut(dc, x, y, words.c_str(), static_cast<int>(words.size()));
    }
    void fill(RECT rect, int brush = WHITE_BRUSH) { FillRect(dc, &rect, GetStockObject(brush)); }

    // Hands the drawing records made since the last call to shownTexts, then clears them so that
    // none is taken twice. shownTexts itself lives as long as the test, so earlier texts stay
    // until something covers them. The result is flat: a tabbed text gives one entry for each
    // piece.
    std::vector<std::string> shown() {
        shownTexts.take(gdi_recorded_ops(window));
        gdi_clear_recorded_ops(window);
        std::vector<std::string> words;
        for (const ShownText& t : shownTexts.texts()) {
            for (const std::string& piece : t.pieces) {
                words.push_back(piece);
            }
        }
        return words;
    }

    // A handle made from a bare number; no window is created. The DC and the records are both
    // asked for by it.
    HWND window = handle_from_index<HWND>(0x51DE);
    HDC dc = nullptr;
    ShownTexts shownTexts;
};

TEST_F(ShownTextsTest, a_fill_over_a_text_takes_it_away_and_a_fill_of_the_next_row_does_not) {
    text(0, 0, "first");
    text(0, 20, "second");
    // Ends above row 16, so it covers the text at 0 and stays clear of the one at 20.
    fill(RECT{0, 0, 200, 16});
    EXPECT_EQ(shown(), (std::vector<std::string>{"second"}));
    // Starts 16 rows below the top of the text at 20, which must count as past its end.
    fill(RECT{0, 36, 200, 52});
    EXPECT_EQ(shown(), (std::vector<std::string>{"second"})) << "the row below the text is no cover";
}

// A list item's brush is deleted right after its fill, before the display reads the records.
TEST_F(ShownTextsTest, a_fill_with_a_brush_deleted_since_still_covers_the_text) {
    text(0, 0, "old row");
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    const RECT row{0, 0, 200, 20};
    FillRect(dc, &row, brush);
    DeleteObject(brush);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ShownTextsTest, a_shorter_text_in_the_same_place_replaces_a_longer_one) {
    text(0, 0, "Receiving a long name");
    // No fill comes between the two: the second text alone has to remove the first, also where it
    // is shorter.
    text(0, 0, "Done");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Done"}));
}

TEST_F(ShownTextsTest, a_hollow_brush_covers_nothing_and_records_taken_in_parts_add_up) {
    text(10, 10, "kept");
    // This call takes and clears the first record, so "kept" can be in the later result only if
    // shownTexts remembers it.
    EXPECT_EQ(shown(), (std::vector<std::string>{"kept"}));
    fill(RECT{0, 0, 200, 100}, NULL_BRUSH);
    text(10, 40, "more");
    EXPECT_EQ(shown(), (std::vector<std::string>{"kept", "more"}));
}

TEST_F(ShownTextsTest, tabbed_text_is_shown_in_its_pieces_at_the_stops) {
    const std::string line = "date\tstatus\turl";
    // Positions from the left edge: "date" starts at 0, "status" at the first stop, 50, and "url"
    // at the second, 120.
    const int stops[] = {50, 120};
    TabbedTextOut(dc, 0, 0, line.c_str(), static_cast<int>(line.size()), 2, stops, 0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"date", "status", "url"}));
    // One call to TabbedTextOut stays one text with three pieces, not three texts.
    ASSERT_EQ(shownTexts.texts().size(), 1u);
    EXPECT_EQ(shownTexts.texts()[0].pieceX, (std::vector<int>{0, 50, 120}));
}

// The first string of each case below goes to the NamedCase base, the other two to these fields in
// order.
struct Conversion : NamedCase {
    std::string system;
    std::string shown;
};

class TextEncodingTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(TextEncodingTest, shows_utf8_as_it_is_and_other_bytes_as_latin1) {
    EXPECT_EQ(utf8_shown(GetParam().system), GetParam().shown);
}

// A Latin-1 byte from 0x80 up becomes two bytes: 0xE9 gives 0xC0 + 3 and 0x80 + 0x29, so C3 A9.
// Text that is valid UTF-8 passes unchanged. In the last case the C3 lacks its second byte, so the
// text is no UTF-8 and that byte is shown as the Latin-1 character it would be, C3 83.
INSTANTIATE_TEST_SUITE_P(DisplayText, TextEncodingTest,
                         ::testing::Values(Conversion{"ascii", "ftp://ann@host/x", "ftp://ann@host/x"},
                                           Conversion{"latin1_accents", "caf\xE9 \xFC",
                                                      "caf\xC3\xA9 \xC3\xBC"},
                                           Conversion{"top_of_the_set", "\xFF\xA0", "\xC3\xBF\xC2\xA0"},
                                           Conversion{"utf8_name", "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt",
                                                      "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt"},
                                           Conversion{"utf8_cut_short", "a\xC3", "a\xC3\x83"}),
                         CaseName());

// The other direction differs in what it does with broken input: each bad byte gives a question
// mark instead of a Latin-1 character.
TEST(DisplayText, typed_text_stays_utf8_and_broken_sequences_become_question_marks) {
    EXPECT_EQ(system_text("caf\xC3\xA9 \xE2\x82\xAC 5"), "caf\xC3\xA9 \xE2\x82\xAC 5");
    EXPECT_EQ(system_text("a\xC3"), "a?") << "a sequence cut short";
    // C1 81 would decode to 1 * 64 + 1 = 65, the code of 'A', which has a one-byte form; both
    // bytes are refused, hence two marks.
    EXPECT_EQ(system_text("\xC1\x81"), "??") << "an overlong 'A'";
    EXPECT_EQ(system_text("\x80x"), "?x") << "a continuation byte alone";
}

}  // namespace
#endif
