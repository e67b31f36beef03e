/*
 * Feeds chunked HTTP bodies to ChunkedBody and checks both the bytes kept and the state reached.
 * One table serves three tests: the body whole, byte by byte, and cut in two at each inner
 * position. All of them go through check(), which makes a new decoder and has decode() pass it the
 * pieces in order and join what each one leaves. The outcome must not depend on where the cuts
 * fall.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/chunked_body.h"

namespace {

struct ChunkCase {
    const char* name;
    std::string coded;
    std::string decoded;  // what the file gets, up to a break
    BodyState state;
};

// 70000 is 0x11170, the size line of a_large_chunk. BIG has to stand above the table, which copies
// it: objects of one source file are initialized in the order they are defined.
const std::string BIG(70000, 'z');

// Broken bodies still state what was kept before the break: data_longer_than_its_size keeps "hel",
// then meets 'l' where the line end belongs. The size in size_beyond_64_bits is 2^64, one more
// than 64 bits hold.
const ChunkCase CHUNK_CASES[] = {
    {"two_chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", BodyState::ended},
    {"hex_sizes_any_case", "a\r\n0123456789\r\nB\r\nabcdefghijk\r\n0\r\n\r\n", "0123456789abcdefghijk",
     BodyState::ended},
    {"extensions_and_trailers", "5;name=\"v\"\r\nhello\r\n0 ; last\r\nX-Sum: 1\r\nX-More: 2\r\n\r\n", "hello",
     BodyState::ended},
    {"line_feeds_alone", "3\nabc\n0\n\n", "abc", BodyState::ended},
    {"leading_zeros", "0005\r\nhello\r\n00\r\n\r\n", "hello", BodyState::ended},
    {"framing_bytes_inside_data", "5\r\n0\r\n\r\n\r\n0\r\n\r\n", "0\r\n\r\n", BodyState::ended},
    {"a_large_chunk", "11170\r\n" + BIG + "\r\n0\r\n\r\n", BIG, BodyState::ended},
    {"bytes_after_the_end_are_not_the_body", "2\r\nok\r\n0\r\n\r\nHTTP/1.1 200 OK\r\n", "ok",
     BodyState::ended},
    {"nothing_yet", "", "", BodyState::partial},
    {"inside_a_chunk", "5\r\nhel", "hel", BodyState::partial},
    {"before_the_trailer_ends", "2\r\nok\r\n0\r\nX-Sum: 1\r\n", "ok", BodyState::partial},
    {"size_without_digits", "\r\nhello\r\n", "", BodyState::broken},
    {"size_not_hexadecimal", "5\r\nhello\r\nzz\r\n", "hello", BodyState::broken},
    {"negative_size", "-5\r\nhello\r\n", "", BodyState::broken},
    {"size_beyond_64_bits", "10000000000000000\r\n", "", BodyState::broken},
    {"data_longer_than_its_size", "3\r\nhello\r\n0\r\n\r\n", "hel", BodyState::broken},
    {"cr_without_lf_after_size", "3\rabc\r\n", "", BodyState::broken},
    {"cr_without_lf_after_data", "3\r\nabc\rx0\r\n\r\n", "abc", BodyState::broken},
    {"endless_extension", "1;" + std::string(70000, 'e') + "\r\nx\r\n0\r\n\r\n", "", BodyState::broken},
};

// Decodes the pieces one after another, in place as the download buffer is.
std::string decode(ChunkedBody& body, const std::vector<std::string>& pieces, BodyState& state) {
    std::string file;
    // The empty body cut into bytes gives no pieces at all, so its state comes from the new
    // decoder, which must be partial.
    state = body.state();
    // A copy, because decode() writes into the bytes it is given.
    for (std::string piece : pieces) {
        // decode() has to set this even when it keeps nothing: a leftover 99 would make substr
        // take a framing byte as data.
        size_t kept = 99;
        state = body.decode(piece.data(), piece.size(), kept);
        file += piece.substr(0, kept);
        EXPECT_EQ(state, body.state());
    }
    return file;
}

void check(const ChunkCase& c, const std::vector<std::string>& pieces) {
    ChunkedBody body;
    BodyState state = BodyState::partial;
    EXPECT_EQ(decode(body, pieces, state), c.decoded);
    EXPECT_EQ(state, c.state);
}

TEST(ChunkedBody, decodes_whole_bodies) {
    for (const ChunkCase& c : CHUNK_CASES) {
        SCOPED_TRACE(c.name);
        check(c, {c.coded});
    }
}

TEST(ChunkedBody, decodes_bodies_byte_by_byte) {
    for (const ChunkCase& c : CHUNK_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> pieces;
        for (char byte : c.coded) {
            pieces.emplace_back(1, byte);
        }
        check(c, pieces);
    }
}

TEST(ChunkedBody, decodes_bodies_split_at_every_point) {
    for (const ChunkCase& c : CHUNK_CASES) {
        if (c.coded.size() > 200) {
            continue;  // byte by byte covers them; every split of 70 KB is 70 KB of cases
        }
        for (size_t at = 1; at < c.coded.size(); ++at) {
            SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(at));
            check(c, {c.coded.substr(0, at), c.coded.substr(at)});
        }
    }
}

}  // namespace
