// The file name a Content-Disposition value proposes, from well-formed and hostile values.
#include "http/content_disposition.h"

#include <gtest/gtest.h>

#include "http/http_header.h"

namespace {

struct NameCase {
    const char* name;
    const char* value;
    // Empty when the value proposes no name that can be used.
    const char* fileName;
};

// An extended name (filename*) beats a plain one in either order, but only if its charset is
// UTF-8, its escapes are whole and the decoded bytes are UTF-8. Otherwise the plain name counts,
// and cut_escape, which has none, ends up empty.
TEST(ContentDispositionTest, reads_the_proposed_name_and_refuses_what_does_not_read) {
    // Path parts are cut after decoding, so an escaped separator counts like a written one:
    // "..%2F..profile" becomes "../..profile", then "..profile", and its two leading dots become
    // underscores, "__profile". A name of dots alone is refused instead. In
    // backslash_path_parts_go the header itself holds doubled backslashes, which the quoted string
    // reduces to single ones before the cut leaves win.ini.
    const NameCase cases[] = {
        {.name = "token", .value = "attachment; filename=report.pdf", .fileName = "report.pdf"},
        {.name = "quoted", .value = "attachment; filename=\"my report.pdf\"", .fileName = "my report.pdf"},
        {.name = "escaped_quote", .value = "attachment; filename=\"a\\\"b.txt\"", .fileName = "a\"b.txt"},
        {.name = "any_letter_case", .value = "Attachment; FileName = x.bin ;", .fileName = "x.bin"},
        {.name = "inline", .value = "inline; filename=x.bin", .fileName = "x.bin"},
        {.name = "after_other_parameters",
         .value = "attachment; size=5; creation-date=\"Wed, 12 Feb 1997 16:29:51 -0500\"; filename=x.bin",
         .fileName = "x.bin"},
        {.name = "extended_wins",
         .value = "attachment; filename=\"plain.bin\"; filename*=UTF-8''%E2%82%AC%20rates.bin",
         .fileName = "\xE2\x82\xAC rates.bin"},
        {.name = "extended_first",
         .value = "attachment; filename*=utf-8'en'x%41.bin; filename=plain.bin",
         .fileName = "xA.bin"},
        {.name = "other_charset_leaves_plain",
         .value = "attachment; filename*=ISO-8859-1''%A3.bin; filename=plain.bin",
         .fileName = "plain.bin"},
        {.name = "bad_escape_leaves_plain",
         .value = "attachment; filename*=UTF-8''%G1.bin; filename=plain.bin",
         .fileName = "plain.bin"},
        {.name = "cut_escape", .value = "attachment; filename*=UTF-8''a.bin%4", .fileName = ""},
        {.name = "extended_not_utf8_leaves_plain",
         .value = "attachment; filename*=UTF-8''%FF%FE.bin; filename=plain.bin",
         .fileName = "plain.bin"},
        {.name = "first_of_each_counts",
         .value = "attachment; filename=a.bin; filename=b.bin",
         .fileName = "a.bin"},
        {.name = "path_parts_go", .value = "attachment; filename=\"../../etc/passwd\"", .fileName = "passwd"},
        {.name = "backslash_path_parts_go",
         .value = "attachment; filename=\"..\\\\..\\\\win.ini\"",
         .fileName = "win.ini"},
        {.name = "encoded_path_parts_go",
         .value = "attachment; filename*=UTF-8''..%2F..%2Fx.sh",
         .fileName = "x.sh"},
        {.name = "dots_only", .value = "attachment; filename=\"..\"", .fileName = ""},
        {.name = "hidden", .value = "attachment; filename=.bash_profile", .fileName = "_bash_profile"},
        {.name = "hidden_after_path_parts",
         .value = "attachment; filename*=UTF-8''..%2F..profile",
         .fileName = "__profile"},
        {.name = "ends_in_separator", .value = "attachment; filename=\"dir/\"", .fileName = ""},
        {.name = "empty", .value = "attachment; filename=\"\"", .fileName = ""},
        {.name = "open_quote", .value = "attachment; filename=\"never closed.bin", .fileName = ""},
        {.name = "no_equals", .value = "attachment; filename", .fileName = ""},
        {.name = "no_parameters", .value = "attachment", .fileName = ""},
        {.name = "junk_after_quote", .value = "attachment; filename=\"a.bin\"x", .fileName = ""},
        {.name = "raw_bytes_not_utf8", .value = "attachment; filename=\"\xFF.bin\"", .fileName = ""},
    };
    for (const NameCase& c : cases) {
        // The case's name goes into the message because one loop runs the whole table, and a
        // failure does not stop it.
        EXPECT_EQ(DispositionFileName(c.value), c.fileName) << c.name;
    }
}

// The two fields differ in letter case, so the names must be matched without regard to it: a
// parser that missed the lower-case one would answer second.bin. A header without the field leaves
// the name empty.
TEST(ContentDispositionTest, the_header_keeps_the_first_fields_name) {
    const HttpAnswer answer = ParseHttpHeader(
        "HTTP/1.1 200 OK\r\ncontent-disposition: attachment; filename=first.bin\r\n"
        "Content-Disposition: attachment; filename=second.bin\r\n\r\n");
    EXPECT_EQ(answer.dispositionName, "first.bin");
    EXPECT_EQ(ParseHttpHeader("HTTP/1.1 200 OK\r\n\r\n").dispositionName, "");
}

}  // namespace
