/*
 * Runs the queue file operations on small prepared files and compares the whole file afterwards,
 * so damage to a neighbouring line shows as well as a wrong result. Records are counted from 0;
 * callers pass the CRLF when they append or replace, and get a record back without it.
 * MODE_RECEIVE works on urlr.txt and MODE_SEND on urls.txt. The last tests check ReadFileLine
 * against known lines, then use it as the reference for LineCursor, which must return the same
 * lines and positions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "entry/local_names.h"
#include "queue/line_cursor.h"
#include "queue/queue_file.h"
#include "settings/transfer_mode.h"
#include "tests/queue/queue_test_environment.h"

namespace {

const std::string L0 = "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://h/a.zip";
const std::string L1 = "03/08/97 09:00\tC:\\DL Awaiting_command\thttp://u:pw@h/b_c.html";
// The layout a status rewrite leaves: a blank after the time, and a tab plus a blank after the
// status. L0 and L1 have the layout of waiting entries.
const std::string L2 = "03/09/97 23:59 C:\\DL Lost_Connection_(045%)\t ftp://h/c.zip";
const std::string CRLF = "\r\n";
const std::string THREE_LINES = L0 + CRLF + L1 + CRLF + L2 + CRLF;

class QueueFileTest : public QueueTestEnvironment {};

TEST_F(QueueFileTest, delete_first_line_keeps_the_others_byte_for_byte) {
    write("urlr.txt", THREE_LINES);
    EXPECT_EQ(DeleteQueueRecord(0, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), L1 + CRLF + L2 + CRLF);
    // The file shrinks by L0 and the two bytes of its CRLF.
    EXPECT_EQ(FileSizeByName(QueueFilePath(MODE_RECEIVE)),
              static_cast<LONG>(THREE_LINES.size() - L0.size() - 2));
}

TEST_F(QueueFileTest, delete_last_line_and_beyond_the_end) {
    write("urlr.txt", THREE_LINES);
    EXPECT_EQ(DeleteQueueRecord(2, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + L1 + CRLF);
    // Two lines are left, so index 2 is now one past the end. It is refused like a negative index,
    // and the file stays as it was.
    EXPECT_EQ(DeleteQueueRecord(2, MODE_RECEIVE), -1);
    EXPECT_EQ(DeleteQueueRecord(-1, MODE_RECEIVE), -1);
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + L1 + CRLF);
}

TEST_F(QueueFileTest, replace_by_shorter_and_by_longer_line) {
    write("urlr.txt", THREE_LINES);
    const std::string shorter = "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://h/x";
    EXPECT_EQ(ReplaceQueueRecord(0, shorter + CRLF, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), shorter + CRLF + L1 + CRLF + L2 + CRLF);

    // The 300 extra characters push L2 back, so the bytes behind the replaced line have to move
    // without loss.
    const std::string longer = "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://h/" + std::string(300, 'y');
    EXPECT_EQ(ReplaceQueueRecord(1, longer + CRLF, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), shorter + CRLF + longer + CRLF + L2 + CRLF);
}

TEST_F(QueueFileTest, replace_beyond_the_end_appends) {
    write("urlr.txt", L0 + CRLF);
    EXPECT_EQ(ReplaceQueueRecord(4, L1 + CRLF, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + L1 + CRLF);
}

// Without the added CRLF the new record would run on from L0 and the two entries would become one
// line.
TEST_F(QueueFileTest, a_last_line_without_its_line_end_is_ended_before_a_new_record) {
    write("urlr.txt", L0);
    EXPECT_EQ(AppendQueueRecord(L1 + CRLF, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + L1 + CRLF);
    write("urlr.txt", L0);
    EXPECT_EQ(ReplaceQueueRecord(3, L2 + CRLF, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + L2 + CRLF);
}

TEST_F(QueueFileTest, status_rewrite_changes_only_its_line) {
    write("urlr.txt", THREE_LINES);
    // The status brings its own tab. The tab after the time turns into a blank and one blank is
    // put before the URL, whose underscore is not mistaken for part of a status.
    EXPECT_EQ(RewriteRecordStatus(1, "No_such_site\t", MODE_RECEIVE), 0);
    const std::string rewritten = "03/08/97 09:00 C:\\DL No_such_site\t http://u:pw@h/b_c.html";
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + rewritten + CRLF + L2 + CRLF);

    // A rewritten line rewrites again without gathering blanks.
    EXPECT_EQ(RewriteRecordStatus(1, "User_Cancelled_(100%)\t", MODE_RECEIVE), 0);
    const std::string again = "03/08/97 09:00 C:\\DL User_Cancelled_(100%)\t http://u:pw@h/b_c.html";
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + again + CRLF + L2 + CRLF);
}

TEST_F(QueueFileTest, status_rewrite_leaves_line_without_status_alone) {
    const std::string strange = "03/07/97 14:05\tC:\\DL ftp://h/a.zip";
    write("urlr.txt", strange + CRLF);
    EXPECT_EQ(RewriteRecordStatus(0, "No_such_site\t", MODE_RECEIVE), -1);
    // A line past the end gives the same -1 as a line without a status.
    EXPECT_EQ(RewriteRecordStatus(3, "No_such_site\t", MODE_RECEIVE), -1);
    EXPECT_EQ(read("urlr.txt"), strange + CRLF);
}

// 70000 bytes lie past 65536, so an offset or size cut to 16 bits would corrupt the result. The
// edits hit the start, the middle and the end of the file.
TEST_F(QueueFileTest, edits_file_larger_than_64_kb) {
    std::vector<std::string> lines;
    std::string contents;
    for (int i = 0; contents.size() < 70000; ++i) {
        lines.push_back("03/07/97 14:05\tC:\\DL Awaiting_command\tftp://h/file" + std::to_string(i) + ".zip" +
                        std::string(60, 'p'));
        contents += lines.back() + CRLF;
    }
    write("urlr.txt", contents);
    ASSERT_EQ(DeleteQueueRecord(0, MODE_RECEIVE), 0);
    lines.erase(lines.begin());
    // The lines are some 119 bytes long, so about 590 are made and indexes 500 and 501 exist after
    // the deletion.
    ASSERT_EQ(ReplaceQueueRecord(500, lines[501] + CRLF, MODE_RECEIVE), 0);
    lines[500] = lines[501];
    size_t last = lines.size() - 1;
    // The last line starts beyond 64 KB, at about byte 69800.
    ASSERT_EQ(RewriteRecordStatus(static_cast<int>(last), "Connect_Failed\t", MODE_RECEIVE), 0);
    lines[last] = "03/07/97 14:05 C:\\DL Connect_Failed\t " + lines[last].substr(lines[last].find("ftp://"));

    std::string expected;
    for (const std::string& line : lines) {
        expected += line + CRLF;
    }
    EXPECT_EQ(read("urlr.txt"), expected);
    std::string record;
    ReadQueueRecord(static_cast<int>(last), record, MODE_RECEIVE);
    EXPECT_EQ(record, lines[last]);
}

TEST_F(QueueFileTest, reads_line_n_without_line_end) {
    write("urlr.txt", THREE_LINES);
    std::string record = "stale";
    EXPECT_EQ(ReadQueueRecord(1, record, MODE_RECEIVE), 0);
    EXPECT_EQ(record, L1);
    // Reading past the end succeeds with an empty record, so callers must look at the text too; -1
    // is what a missing file gives. The old contents of `record` are cleared in both cases.
    EXPECT_EQ(ReadQueueRecord(5, record, MODE_RECEIVE), 0);
    EXPECT_EQ(record, "");
}

TEST_F(QueueFileTest, read_and_delete_create_missing_file_empty) {
    std::string record = "stale";
    EXPECT_EQ(ReadQueueRecord(0, record, MODE_RECEIVE), -1);
    EXPECT_EQ(record, "");
    EXPECT_TRUE(exists("urlr.txt"));
    EXPECT_EQ(read("urlr.txt"), "");
    std::filesystem::remove(native("urlr.txt"));

    DeleteQueueRecord(0, MODE_RECEIVE);
    EXPECT_TRUE(exists("urlr.txt"));
    EXPECT_EQ(read("urlr.txt"), "");
    // A missing queue counts as an empty one here: the file is created without troubling the user,
    // unlike in the replace and rewrite test below.
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(QueueFileTest, replace_and_rewrite_of_missing_file_report_open_error) {
    // The result is -1 although the record does get stored in the newly created file.
    EXPECT_EQ(ReplaceQueueRecord(0, L0 + CRLF, MODE_RECEIVE), -1);
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF);
    std::filesystem::remove(native("urlr.txt"));

    EXPECT_EQ(RewriteRecordStatus(0, "No_such_site\t", MODE_RECEIVE), -1);
    EXPECT_EQ(read("urlr.txt"), "");
    const auto& boxes = headless::message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "File open error");
        EXPECT_EQ(box.caption, "error");
        // With no owner window to disable, MB_TASKMODAL is what keeps the user from the program's
        // other windows.
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_TRUE(box.flags & MB_TASKMODAL);
    }
}

// An edit takes effect only through the rename, so a failure there must leave the old contents
// complete.
TEST_F(QueueFileTest, failed_rename_leaves_old_queue_file_whole) {
    write("urlr.txt", THREE_LINES);
    for (int step = 0; step < 3; ++step) {
        kernel_fail_next_rename_for_test();
        int result = step == 0   ? DeleteQueueRecord(0, MODE_RECEIVE)
                     : step == 1 ? ReplaceQueueRecord(1, L0 + CRLF, MODE_RECEIVE)
                                 : RewriteRecordStatus(2, "No_such_file\t", MODE_RECEIVE);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(read("urlr.txt"), THREE_LINES);
    }
    // No half-finished copy may stay in the folder after a failure.
    EXPECT_EQ(names(), std::vector<std::string>{"urlr.txt"});
    ASSERT_EQ(headless::message_boxes().size(), 3u);
    EXPECT_EQ(headless::message_boxes()[0].text, "File open error");
}

TEST_F(QueueFileTest, append_creates_owner_only_file_of_current_mode) {
    EXPECT_EQ(AppendQueueRecord(L0 + CRLF, MODE_RECEIVE), 0);
    EXPECT_EQ(AppendQueueRecord(L1 + CRLF, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), L0 + CRLF + L1 + CRLF);
    struct stat status {};
    ASSERT_EQ(::stat(native("urlr.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    ASSERT_EQ(DeleteQueueRecord(0, MODE_RECEIVE), 0);
    // The edit puts a new file in place of the old one, so the owner-only mode has to be set again
    // and is checked a second time.
    ASSERT_EQ(::stat(native("urlr.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EXPECT_EQ(AppendQueueRecord(L2 + CRLF, MODE_SEND), 0);
    EXPECT_EQ(read("urls.txt"), L2 + CRLF);
    EXPECT_EQ(read("urlr.txt"), L1 + CRLF);
}

TEST_F(QueueFileTest, file_size_by_name) {
    write("a.bin", std::string(70000, 'x'));
    EXPECT_EQ(FileSizeByName(settings.INSTALLDIR + "\\a.bin"), 70000);
    EXPECT_EQ(FileSizeByName(settings.INSTALLDIR + "\\none.bin"), -1);
}

struct LineRead {
    int length;
    std::string text;
};

// The closing read of length -2 is kept in the result, so the vector holds one element more than
// the file has lines.
std::vector<LineRead> read_all_lines(const std::string& path) {
    std::vector<LineRead> reads;
    HFILE file = _lopen(path.c_str(), OF_READ);
    char buffer[LINE_BUFFER_SIZE];
    int length = 0;
    do {
        length = ReadFileLine(file, buffer);
        reads.push_back(
            {length, length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string()});
    } while (length != -2);
    _lclose(file);
    return reads;
}

// Six reads: ab, cd, two empty lines, x with its lone CR dropped at the end of the file, and the
// end mark.
TEST_F(QueueFileTest, read_file_line_ends_at_crlf_or_lf_and_1023_bytes) {
    write("lines.txt", "ab\r\ncd\n\r\n\nx\r");
    std::vector<LineRead> reads = read_all_lines(settings.INSTALLDIR + "\\lines.txt");
    ASSERT_EQ(reads.size(), 6u);
    EXPECT_EQ(reads[0].text, "ab");
    EXPECT_EQ(reads[1].text, "cd");
    EXPECT_EQ(reads[2].length, 0);
    EXPECT_EQ(reads[3].length, 0);
    EXPECT_EQ(reads[4].text, "x");
    EXPECT_EQ(reads[5].length, -2);

    // 1021 characters and CRLF make exactly 1023 bytes, so the line fits in one read. With one
    // character more, the CR is the 1023rd byte, and the LF left over reads as an empty line.
    const std::string longest(1021, 'w');
    write("long.txt", longest + CRLF + longest + "w" + CRLF);
    reads = read_all_lines(settings.INSTALLDIR + "\\long.txt");
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].text, longest);
    EXPECT_EQ(reads[1].text, longest + "w");  // 1023 bytes taken; the LF is left for the next read
    EXPECT_EQ(reads[2].length, 0);
    EXPECT_EQ(reads[3].length, -2);
}

// Lines of every length up to past the limit, empty ones, bare LFs and stray CRs, over several
// blocks of the cursor: both readers must divide the file alike, position for position.
TEST_F(QueueFileTest, line_cursor_divides_a_file_as_read_file_line_does) {
    std::string contents;
    for (int i = 0; contents.size() < 300 * 1024; ++i) {
        // Steps of 37 wrap at 1100: 0, 37, up to 1073, then 10. Short lines and ones over the
        // limit so alternate and fall differently on the block borders.
        const size_t length = static_cast<size_t>((i * 37) % 1100);
        contents += std::string(length, static_cast<char>('a' + i % 26));
        contents += i % 5 == 0 ? "\n" : i % 7 == 0 ? "\r\r\n" : "\r\n";
    }
    contents += "last\r";
    write("lines.txt", contents);
    const std::string path = settings.INSTALLDIR + "\\lines.txt";
    const std::vector<LineRead> expected = read_all_lines(path);
    HFILE file = _lopen(path.c_str(), OF_READ);
    // A second handle has its own file pointer, so ReadFileLine can step through the file without
    // disturbing the cursor.
    HFILE positions = _lopen(path.c_str(), OF_READ);
    LineCursor cursor(file);
    char buffer[LINE_BUFFER_SIZE];
    for (size_t i = 0; i < expected.size(); ++i) {
        std::string text;
        ASSERT_EQ(cursor.next(&text), expected[i].length) << "line " << i;
        ASSERT_EQ(text, expected[i].text) << "line " << i;
        ReadFileLine(positions, buffer);
        // Moving by 0 from the current place only reports it. The cursor must give the place after
        // the line it returned, not how far it has read ahead.
        ASSERT_EQ(cursor.position(), _llseek(positions, 0, FILE_CURRENT)) << "line " << i;
    }
    _lclose(file);
    _lclose(positions);
}

}  // namespace
