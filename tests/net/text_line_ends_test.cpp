// Line ends in ASCII type, fed whole, split at every point and byte by byte: a CR LF cut between
// two blocks converts as one.
#include "entry/text_line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reader as the download pump uses it: each block converted in place, one byte ahead.
std::string read_wire(const std::vector<std::string>& blocks) {
    WireTextReader reader;
    std::string local;
    for (const std::string& block : blocks) {
        // The block starts one byte in because the output may be one byte longer than the input: a
        // CR held back from the previous block comes out ahead of this block's own bytes, and
        // without the spare byte it would overwrite input not yet read.
        std::string room = " " + block;
        const size_t count = reader.convert(room.data() + 1, block.size(), room.data());
        local += room.substr(0, count);
    }
    // At most one byte can still be held when the input ends, the last CR of "a\r" for example.
    // Without this call that CR would be lost.
    char end[1];
    return local + std::string(end, reader.finish(end));
}

// One writer serves all the blocks, since it has to remember how the last one ended: "one\r"
// followed by "\ntwo" must not gain a second CR.
std::string write_wire(const std::vector<std::string>& blocks) {
    WireTextWriter writer;
    std::string wire;
    for (const std::string& block : blocks) {
        // In the worst case each byte is a bare LF that becomes two, so "\n\n" needs all 4 bytes.
        std::string room(2 * block.size(), '\0');
        wire += room.substr(0, writer.convert(block.data(), block.size(), room.data()));
    }
    return wire;
}

// Whole, cut at each point, and one byte per block.
std::vector<std::vector<std::string>> splits(const std::string& text) {
    std::vector<std::vector<std::string>> all{{text}};
    // Both ends are included, so the first or the last block can be empty. An empty block must not
    // disturb what is remembered from the one before.
    for (size_t at = 0; at <= text.size(); ++at) {
        all.push_back({text.substr(0, at), text.substr(at)});
    }
    // For an empty text this list stays empty, so the converter is given no block at all.
    std::vector<std::string> bytes;
    for (char c : text) {
        bytes.emplace_back(1, c);
    }
    all.push_back(bytes);
    return all;
}

struct LineEndCase {
    const char* name;
    std::string from;
    std::string to;
};

// Only the CR directly before an LF is dropped: "a\r\r\nb" keeps its first CR, and the CR LF this
// leaves in the result is not converted again.
TEST(WireTextReaderTest, turns_cr_lf_into_lf_wherever_the_blocks_are_cut) {
    const LineEndCase cases[] = {
        {"lines", "one\r\ntwo\r\n", "one\ntwo\n"},
        {"bare_lf_stays", "one\ntwo", "one\ntwo"},
        {"lone_cr_stays", "a\rb", "a\rb"},
        {"cr_at_the_very_end", "a\r", "a\r"},
        {"cr_before_cr_lf", "a\r\r\nb", "a\r\nb"},
        {"empty_lines", "\r\n\r\n\r\n", "\n\n\n"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        for (const auto& blocks : splits(c.from)) {
            EXPECT_EQ(read_wire(blocks), c.to) << c.name << " in " << blocks.size() << " blocks";
        }
    }
}

TEST(WireTextWriterTest, turns_a_bare_lf_into_cr_lf_wherever_the_blocks_are_cut) {
    const LineEndCase cases[] = {
        {"lines", "one\ntwo\n", "one\r\ntwo\r\n"}, {"cr_lf_stays", "one\r\ntwo", "one\r\ntwo"},
        {"lone_cr_stays", "a\rb", "a\rb"},         {"empty_lines", "\n\n", "\r\n\r\n"},
        {"cr_cr_lf", "\r\r\n", "\r\r\n"},
    };
    for (const auto& c : cases) {
        for (const auto& blocks : splits(c.from)) {
            EXPECT_EQ(write_wire(blocks), c.to) << c.name << " in " << blocks.size() << " blocks";
        }
    }
}

// The round trip is exact only because the text holds no CR of its own; a CR LF in it would come
// back as a plain LF.
TEST(WireTextTest, a_text_with_lf_line_ends_comes_back_unchanged) {
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text += "line " + std::to_string(i) + (i % 7 == 0 ? "\n\n" : "\n");
    }
    EXPECT_EQ(read_wire({write_wire({text.substr(0, 1001), text.substr(1001)})}), text);
}

}  // namespace
