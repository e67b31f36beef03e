/*
 * Checks how a URL path is turned into a short local file name, how the transfer type follows from
 * that name, and how a local path is cut to its last part or a file is sized. The name tests are
 * plain calls that share nothing. The size test depends on the global settings, so its fixture
 * points the download directory at a temporary folder before the body runs and puts the old
 * settings back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "entry/local_names.h"
#include "entry/transfer.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"

namespace {

struct ShortNameCase {
    const char* path;
    const char* shortName;
    int16_t type;
};

TEST(ShortName, makes_eight_dot_three_names_and_their_types) {
    // The stem is cut to eight bytes and the extension to three, and file.tar.gz keeps just its
    // first and last part. The cut counts bytes: an a and four two-byte letters make nine, so the
    // eighth byte is half a letter and becomes an underscore.
    const ShortNameCase cases[] = {
        {"/pub/index.html", "index.htm", TRANSFER_TEXT},
        {"/pub/readme.txt", "readme.txt", TRANSFER_TEXT},
        {"/pub/setup.exe", "setup.exe", TRANSFER_BINARY},
        {"/pub/averylongname.zip", "averylon.zip", TRANSFER_BINARY},
        {"/pub/file.tar.gz", "file.gz", TRANSFER_BINARY},
        {"/pub/README", "README", TRANSFER_BINARY},
        {"/pub/rel.2/README", "README", TRANSFER_BINARY},
        {"/pub/", "index.htm", TRANSFER_TEXT},
        {"/", "index.htm", TRANSFER_TEXT},
        {"/pub/?page=2", "index.htm", TRANSFER_TEXT},
        {"/cgi/get.cgi?x=1", "get.cgi", TRANSFER_BINARY},
        {"/pub/INDEX.HTM", "INDEX.HTM", TRANSFER_TEXT},
        {"/pub/Notes.TxT", "Notes.TxT", TRANSFER_TEXT},
        {"/pub/short.tx", "short.tx", TRANSFER_BINARY},
        {"no-slash.txt", "no-slash.txt", TRANSFER_TEXT},
        {"/dir/..\\..\\etc\\passwd", "passwd", TRANSFER_BINARY},
        {"/dir/sub\\evil.txt", "evil.txt", TRANSFER_TEXT},
        {"/dir/C:boot.ini", "C_boot.ini", TRANSFER_BINARY},
        {"/dir/a:b.t:t", "a_b.t_t", TRANSFER_BINARY},
        {"/\x1b[2J\x07.bin", "_[2J_.bin", TRANSFER_BINARY},
        {"/\x7f", "_", TRANSFER_BINARY},
        {"/\x01\x02", "__", TRANSFER_BINARY},
        {"/\xE2\x80\xAEgnp.exe", "_gnp.exe", TRANSFER_BINARY},
        {"/a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt", "a\xC3\xA9\xC3\xA9\xC3\xA9_.txt",
         TRANSFER_TEXT},  // cut in a character
        {"/Gr\xFC\xDF"
         "e.txt",
         "Gr__e.txt", TRANSFER_TEXT},
    };
    for (const ShortNameCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::string name = ShortName(c.path);
        EXPECT_EQ(name, c.shortName);
        // A separator or colon left in the name could lead the file out of the download directory,
        // whatever the row expects.
        EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos);
        EXPECT_EQ(TransferTypeOfName(name), c.type);
    }
}

TEST(ShortName, make_short_name_gives_the_transfer_type_of_the_name) {
    std::string text = "/pub/setup.exe";
    // MakeShortName replaces the path by the name in its argument and returns the type, so the
    // text is set anew below.
    EXPECT_EQ(MakeShortName(text), TRANSFER_BINARY);
    EXPECT_EQ(text, "setup.exe");

    text = "/pub/index.html";
    EXPECT_EQ(MakeShortName(text), TRANSFER_TEXT);
    EXPECT_EQ(text, "index.htm");
}

TEST(StripToFileName, keeps_what_follows_the_last_separator) {
    EXPECT_EQ(StripToFileName("C:\\DL\\file.zip"), "file.zip");
    EXPECT_EQ(StripToFileName("C:file.zip"), "file.zip");
    EXPECT_EQ(StripToFileName("/home/ann/f.bin"), "f.bin");
    EXPECT_EQ(StripToFileName("plain.txt"), "plain.txt");
    // Nothing follows the trailing backslash, so the result is empty; there is no fallback to
    // index.htm as in ShortName.
    EXPECT_EQ(StripToFileName("C:\\DL\\"), "");
}

class LocalFileSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = settings;
        settings.DOWNLOAD = native_to_dos(folder.path());
    }
    void TearDown() override { settings = saved_; }

    TempFolder folder;

  private:
    Settings saved_;
};

TEST_F(LocalFileSizeTest, sizes_files_in_the_download_directory) {
    write_file(folder.path("b.zip"), std::string(512, 'x'));
    write_file(folder.path("empty.txt"), "");
    std::filesystem::create_directory(folder.path("sub.dir"));
    EXPECT_EQ(LocalFileSize("b.zip"), 512);
    EXPECT_EQ(LocalFileSize("empty.txt"), 0);
    // A missing file and a directory give the same 0 as an empty file.
    EXPECT_EQ(LocalFileSize("missing.zip"), 0);
    EXPECT_EQ(LocalFileSize("sub.dir"), 0);
}

}  // namespace
