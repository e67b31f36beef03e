// The listings of a folder with a plain file, a name with two spaces, a UTF-8 name, a folder and
// a link, as the four FTP servers the tests start sent them, and hostile or broken ones.
#include "ftp/folder_listing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/named_case.h"

namespace {

// Runs listings through the parser and compares the names, the refused lines and the failure text
// with a table. Each case's lines are joined with CR LF and then with LF alone, and the text is
// fed whole, without its last line end, cut in two at each inner byte, and byte by byte, so the
// result may not depend on how the data arrived. Two further tests feed a reader until it passes
// its byte bound or its name bound, and check what it has kept.
struct Expected {
    std::string name;
    ListedKind kind;
    // -1 where no size is expected. Folder and link rows expect it even when the server states a
    // number: sub has 4096 in its LIST line and the link has 9. The width matters too, as old.tar
    // has 123456789012 bytes, more than 32 bits hold.
    int64_t size;
    // Left out in rows without a target. A link can lack one as well: type=OS.unix=symlink in MLSD
    // does not say where it points, while type=OS.unix=slink:plain.bin does.
    std::string linkTarget = {};
    // Compares all four members, so one comparison of two vectors covers count, order, kind, size
    // and target.
    bool operator==(const Expected&) const = default;
};

// An aggregate with a base class: the inner braces that start each row, as in {"vsftpd_list"},
// fill the NamedCase part, and the members follow in this order. Reordering the members breaks the
// rows.
struct ListingCase : NamedCase {
    ListingFormat format;
    // Written without line ends; joined() adds them, so that one row serves for both kinds of line
    // end.
    std::vector<std::string> lines;
    // In the order of the lines. A "total 16" line and the entries "." and ".." are expected
    // neither here nor in refused: they are dropped silently.
    std::vector<Expected> names;
    // A name that was read but not accepted stands here alone, such as a/b, or "" when nothing
    // follows the blank. A line that gave no usable entry stands here entire, such as "Hello
    // there" or the MLSD line without a type.
    std::vector<std::string> refused = {};  // the names or lines, in order
};

// The literal is split because a hex escape takes in each hex digit that follows: \xAF directly
// before c would be read as \xAFc, and \xB8 before d likewise. It has to be defined ahead of
// CASES, which copies it while the file's globals are initialized in order.
const std::string UTF8_NAME =
    "\xC3\xBCn\xC3\xAF"
    "c\xC3\xB8"
    "d\xC3\xA9.txt";  // "ünïcødé.txt"

// The rows pin down details that are easy to lose. In LIST, one blank ends the time and the rest
// is the name, so "09:05  leading blank" gives " leading blank". In MLSD, fact names and values
// match in either case, as Type=File shows. Refused names are those with a slash, a backslash or a
// control character, a lone E9 byte that is no UTF-8, a right-to-left override, an empty name and
// one of 256 bytes. Only the name is checked this way: the link "up" keeps its target ../../..
// unchanged.
const ListingCase CASES[] = {
    {{"vsftpd_list"},
     ListingFormat::list,
     {"lrwxrwxrwx    1 0        0               9 Jan 05 02:51 link -> plain.bin",
      "-rw-r--r--    1 0        0               7 Jan 05 02:51 name with  spaces.txt",
      "-rw-r--r--    1 0        0               5 Jan 05 02:51 plain.bin",
      "drwxr-xr-x    2 0        0            4096 Jan 05 02:51 sub",
      "-rw-r--r--    1 0        0               2 Jan 05 02:51 " + UTF8_NAME},
     {{"link", ListedKind::link, -1, "plain.bin"},
      {"name with  spaces.txt", ListedKind::file, 7},
      {"plain.bin", ListedKind::file, 5},
      {"sub", ListedKind::folder, -1},
      {UTF8_NAME, ListedKind::file, 2}}},
    {{"proftpd_list_with_total_and_dots"},
     ListingFormat::list,
     {"total 16", "drwxr-xr-x   3 root     root         4096 Jan  5 02:51 .",
      "drwxr-xr-x   3 root     root         4096 Jan  5 02:51 ..",
      "lrwxrwxrwx   1 root     root            9 Jan  5 02:51 link -> plain.bin",
      "-rw-r--r--   1 root     root            7 Jan  5 02:51 name with  spaces.txt",
      "drwxr-xr-x   2 root     root         4096 Jan  5 02:51 sub",
      "-rw-r--r--   1 root     root            2 Jan  5 02:51 " + UTF8_NAME},
     {{"link", ListedKind::link, -1, "plain.bin"},
      {"name with  spaces.txt", ListedKind::file, 7},
      {"sub", ListedKind::folder, -1},
      {UTF8_NAME, ListedKind::file, 2}}},
    {{"proftpd_mlsd"},
     ListingFormat::mlsd,
     {"modify=20270105025153;perm=fle;type=cdir;unique=FE00UACA045;UNIX.group=0;UNIX.groupname=nogroup;"
      "UNIX.mode=0755;UNIX.owner=0;UNIX.ownername=ftp; .",
      "modify=20270105025153;perm=adfr;size=5;type=file;unique=FE00UACA07D;UNIX.group=0;"
      "UNIX.groupname=nogroup;UNIX.mode=0644;UNIX.owner=0;UNIX.ownername=ftp; plain.bin",
      "modify=20270105025153;perm=adfr;size=9;type=OS.unix=symlink;unique=FE00UACA07D;UNIX.group=0;"
      "UNIX.groupname=nogroup;UNIX.mode=0777;UNIX.owner=0;UNIX.ownername=ftp; link",
      "modify=20270105025153;perm=fle;type=dir;unique=FE00UACA061;UNIX.group=0;UNIX.groupname=nogroup;"
      "UNIX.mode=0755;UNIX.owner=0;UNIX.ownername=ftp; sub",
      "modify=20270105025153;perm=adfr;size=7;type=file;unique=FE00UACA07E;UNIX.group=0;"
      "UNIX.groupname=nogroup;UNIX.mode=0644;UNIX.owner=0;UNIX.ownername=ftp; name with  spaces.txt",
      "modify=20270105025153;perm=flcdmpe;type=pdir;unique=FE00UACAAE6;UNIX.group=0;"
      "UNIX.groupname=nogroup;UNIX.mode=0777;UNIX.owner=0;UNIX.ownername=ftp; ..",
      "modify=20270105025153;perm=adfr;size=2;type=file;unique=FE00UACA08E;UNIX.group=0;"
      "UNIX.groupname=nogroup;UNIX.mode=0644;UNIX.owner=0;UNIX.ownername=ftp; " +
          UTF8_NAME},
     {{"plain.bin", ListedKind::file, 5},
      {"link", ListedKind::link, -1},
      {"sub", ListedKind::folder, -1},
      {"name with  spaces.txt", ListedKind::file, 7},
      {UTF8_NAME, ListedKind::file, 2}}},
    {{"pure_ftpd_list"},
     ListingFormat::list,
     {"lrwxrwxrwx    1 0          0                   9 Jan  5 02:51 link -> plain.bin",
      "-rw-r--r--    1 0          0                   5 Jan  5 02:51 plain.bin",
      "drwxr-xr-x    2 0          0                4096 Jan  5 02:51 sub"},
     {{"link", ListedKind::link, -1, "plain.bin"},
      {"plain.bin", ListedKind::file, 5},
      {"sub", ListedKind::folder, -1}}},
    {{"pure_ftpd_mlsd"},
     ListingFormat::mlsd,
     {"type=cdir;sizd=4096;modify=20270105025153;UNIX.mode=0755;unique=fe00gaca010; .",
      "type=file;size=5;modify=20270105025153;UNIX.mode=0644;unique=fe00gaca0cd; plain.bin",
      "type=OS.unix=slink:plain.bin;size=9;modify=20270105025153;UNIX.mode=0777;unique=fe00gaca0df; link",
      "type=dir;sizd=4096;modify=20270105025153;UNIX.mode=0755;unique=fe00gaca09c; sub",
      "type=pdir;sizd=4096;modify=20270105025153;UNIX.mode=0777;unique=fe00gacabc5; ..",
      "type=file;size=2;modify=20270105025153;UNIX.mode=0644;unique=fe00gaca0d0; " + UTF8_NAME},
     {{"plain.bin", ListedKind::file, 5},
      {"link", ListedKind::link, -1, "plain.bin"},
      {"sub", ListedKind::folder, -1},
      {UTF8_NAME, ListedKind::file, 2}}},
    {{"pyftpdlib_mlsd_follows_links"},
     ListingFormat::mlsd,
     {"modify=20270105025153;perm=radfwMT;size=5;type=file;unique=fe00gaca77a; link",
      "modify=20270105025153;perm=eldfmMTcp;size=4096;type=dir;unique=fe00gaca0fb; sub"},
     {{"link", ListedKind::file, 5}, {"sub", ListedKind::folder, -1}}},
    {{"unix_with_years_devices_and_no_group"},
     ListingFormat::list,
     {"-rw-r--r-- 1 ann 123456789012 Dec 31  2025 old.tar", "crw-rw-rw- 1 root root 1, 3 Jan  1 00:00 null",
      "prw-r--r-- 1 root root 0 Jan  1 00:00 fifo", "-rw-r--r-- 1 ann ann 3 jan 1 09:05  leading blank"},
     {{"old.tar", ListedKind::file, 123456789012}, {" leading blank", ListedKind::file, 3}},
     {"crw-rw-rw- 1 root root 1, 3 Jan  1 00:00 null", "prw-r--r-- 1 root root 0 Jan  1 00:00 fifo"}},
    {{"dos_iis"},
     ListingFormat::list,
     {"01-05-27  02:49AM       <DIR>          sub folder",
      "12-31-2026  11:59PM               1234 report 2026.pdf",
      "01-05-27  02:49AM                    0 empty"},
     {{"sub folder", ListedKind::folder, -1},
      {"report 2026.pdf", ListedKind::file, 1234},
      {"empty", ListedKind::file, 0}}},
    {{"hostile_names_are_refused"},
     ListingFormat::mlsd,
     {"type=file;size=1; ../../etc/passwd", "type=file;size=1; a\\b", "type=file;size=1; bell\x07",
      "type=file;size=1; latin\xE9", "type=file;size=1; \xE2\x80\xAEgnp.exe", "type=file;size=1; ",
      "type=dir; ..", "type=file;size=1; " + std::string(256, 'x'), "type=file;size=1; fine"},
     {{"fine", ListedKind::file, 1}},
     {"../../etc/passwd", "a\\b", "bell\x07", "latin\xE9", "\xE2\x80\xAEgnp.exe", "", std::string(256, 'x')}},
    {{"hostile_list_names_are_refused"},
     ListingFormat::list,
     {"-rw-r--r-- 1 u g 1 Jan 05 02:51 a/b", "lrwxrwxrwx 1 u g 1 Jan 05 02:51 up -> ../../..",
      "drwxr-xr-x 2 u g 1 Jan 05 02:51 tab\tname"},
     {{"up", ListedKind::link, -1, "../../.."}},
     {"a/b", "tab\tname"}},
    {{"lines_that_are_no_listing"},
     ListingFormat::list,
     {"Hello there", "-rw-r--r-- 1 u g huge Jan 05 02:51 x", "type=file;size=1; x", "01-05-27 2:49 x y"},
     {},
     {"Hello there", "-rw-r--r-- 1 u g huge Jan 05 02:51 x", "type=file;size=1; x", "01-05-27 2:49 x y"}},
    {{"mlsd_without_a_name_or_type"},
     ListingFormat::mlsd,
     {"type=file;size=1;", "size=1; untyped", "Type=File;Size=3; upper"},
     {{"upper", ListedKind::file, 3}},
     {"type=file;size=1;", "size=1; untyped"}},
};

// The last line gets its end too, so the caller can cut off exactly one end to get the unended
// form.
std::string joined(const ListingCase& c, const char* end) {
    std::string text;
    for (const std::string& line : c.lines) {
        text += line + end;
    }
    return text;
}

// Converts the parser's entries to Expected first, so that a mismatch is reported as one
// difference between whole lists. The text in how tells which way of feeding gave it, since one
// test calls this hundreds of times.
void expect_listing(const ListingCase& c, const FolderListing& listing, const std::string& how) {
    std::vector<Expected> names;
    for (const ListedName& n : listing.names) {
        names.push_back({n.name, n.kind, n.size, n.linkTarget});
    }
    EXPECT_EQ(names, c.names) << how;
    std::vector<std::string> refused;
    for (const RefusedLine& r : listing.refused) {
        refused.push_back(r.text);
        // Only the presence of a reason is required; its wording can change without touching the
        // table.
        EXPECT_FALSE(r.reason.empty()) << how;
    }
    EXPECT_EQ(refused, c.refused) << how;
    // Refused lines are no failure of the listing: the text must stay empty even for
    // lines_that_are_no_listing, where no name at all is found.
    EXPECT_EQ(listing.failure, "") << how;
}

class FolderListingCases : public ::testing::TestWithParam<ListingCase> {};

TEST_P(FolderListingCases, reads_whole_and_split_at_every_point) {
    const ListingCase& c = GetParam();
    // The expected names are the same for both ends, so a CR that stayed on a name would show as a
    // mismatch.
    for (const char* end : {"\r\n", "\n"}) {
        const std::string text = joined(c, end);
        expect_listing(c, ReadFolderListing(c.format, text), "whole");
        // Without the last line end too: a server may close right after the last name.
        expect_listing(c, ReadFolderListing(c.format, text.substr(0, text.size() - std::strlen(end))),
                       "unended");
        // Runs from 1 to size - 1, so both pieces hold at least one byte. With CR LF some cuts
        // fall between the CR and the LF, and with UTF8_NAME some fall inside a character; neither
        // may change the result.
        for (size_t cut = 1; cut < text.size(); ++cut) {
            // A new reader for each cut, because a reader carries its unfinished line and its
            // names from one Feed to the next.
            FolderListingReader reader(c.format);
            reader.Feed(std::string_view(text).substr(0, cut));
            reader.Feed(std::string_view(text).substr(cut));
            expect_listing(c, reader.Finish(), "cut at " + std::to_string(cut));
        }
        FolderListingReader bytewise(c.format);
        for (const char byte : text) {
            // The view covers a loop variable that is gone after this round, so the reader passes
            // only if it keeps its own copy of an unfinished line.
            bytewise.Feed(std::string_view(&byte, 1));
        }
        expect_listing(c, bytewise.Finish(), "byte by byte");
    }
}

INSTANTIATE_TEST_SUITE_P(Listings, FolderListingCases, ::testing::ValuesIn(CASES), CaseName());

TEST(FolderListingBounds, a_listing_that_never_ends_stops_at_the_byte_bound_keeping_what_came) {
    FolderListingReader reader(ListingFormat::mlsd);
    // A complete line goes in before the flood, so that there is a name to keep when the reader
    // stops.
    ASSERT_TRUE(reader.Feed("type=file;size=1; first\r\n"));
    // Holds no line end, so the whole flood is a single line that never finishes. The bound
    // therefore has to count bytes received, not lines completed.
    const std::string filler(1024 * 1024, 'x');
    bool going = true;
    size_t fed = 0;
    // The second condition ends the loop even if Feed never returns false. Taking the 16 MiB of
    // the failure text, the 25 bytes of the first line and sixteen fillers already pass the bound.
    while (going && fed <= MAX_LISTING_BYTES) {
        going = reader.Feed(filler);
        fed += filler.size();
    }
    EXPECT_FALSE(going);
    // A reader that has stopped stays stopped: this line is complete and valid, yet "late" must
    // not show up among the names below.
    EXPECT_FALSE(reader.Feed("type=file;size=1; late\r\n"));
    const FolderListing listing = reader.Finish();
    EXPECT_EQ(listing.failure, "the listing passed 16 MiB");
    // Asserted rather than expected, because the next line reads names[0].
    ASSERT_EQ(listing.names.size(), 1u);
    EXPECT_EQ(listing.names[0].name, "first");
}

TEST(FolderListingBounds, too_many_names_stop_at_the_name_bound) {
    FolderListingReader reader(ListingFormat::mlsd);
    bool going = true;
    // Counts up to the bound inclusive, so one name too many can be offered: with 100000, f0 to
    // f99999 fill the list and f100000 goes past it.
    for (size_t i = 0; going && i <= MAX_LISTING_NAMES; ++i) {
        going = reader.Feed("type=file;size=1; f" + std::to_string(i) + "\n");
    }
    EXPECT_FALSE(going);
    const FolderListing listing = reader.Finish();
    EXPECT_EQ(listing.failure, "the listing passed 100000 names");
    // The names up to the bound are kept, and the one that passed it is not added.
    EXPECT_EQ(listing.names.size(), MAX_LISTING_NAMES);
}

}  // namespace
