// The index of a download folder: names that two URLs share, names of the program's own files, and
// the index file itself.
#include "entry/download_index.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/kernel/kernel.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks which file name a URL gets in a download folder and how the index file remembers that
// choice between runs. The naming tests work in memory: ChooseDownloadName reads and updates an
// index, and asks a callback whether a file exists. The file tests write a real urlindex.txt in a
// temporary folder and read it back. Both rest on the same rule, that an index entry counts only
// as long as its file is there, so the order of choosing a name and creating its file matters.
const std::string ONE = "http://h/longname-one.bin";
const std::string TWO = "http://h/longname-two.bin";

class ChooseDownloadNameTest : public ::testing::Test {
  protected:
    // Records the choice in the index but creates no file. Until a file of that name is in the
    // set, the entry looks stale to the next call, which is why most tests go through download
    // instead.
    std::string choose(const std::string& shortName, const std::string& url, bool programFolder = false) {
        return ChooseDownloadName(index, shortName, url, programFolder,
                                  [this](const std::string& name) { return files.count(name) > 0; });
    }
    // As the download does once the name is chosen.
    std::string download(const std::string& shortName, const std::string& url, bool programFolder = false) {
        const std::string name = choose(shortName, url, programFolder);
        files.insert(name);
        return name;
    }

    DownloadIndex index;
    // Stands in for the folder's contents. The look-up is case-sensitive, so a name has to be
    // asked for in the spelling it was stored with.
    std::set<std::string> files;
};

TEST_F(ChooseDownloadNameTest, a_second_url_with_the_same_short_name_gets_the_next_free_name) {
    EXPECT_EQ(download("longname.bin", ONE), "longname.bin");
    // The stem is cut so that stem and number together fill eight characters: "longname" becomes
    // "longna" plus "~1".
    EXPECT_EQ(download("longname.bin", TWO), "longna~1.bin");
    EXPECT_EQ(download("longname.bin", "http://h/longname-three.bin"), "longna~2.bin");
    // Each URL keeps its own file on later runs, whatever order they come in.
    EXPECT_EQ(choose("longname.bin", TWO), "longna~1.bin");
    EXPECT_EQ(choose("longname.bin", ONE), "longname.bin");
    // Asking again for a known URL adds no entry: three URLs, three entries after five calls.
    EXPECT_EQ(index.size(), 3u);
}

TEST_F(ChooseDownloadNameTest, a_url_whose_name_is_now_made_another_way_takes_that_name) {
    EXPECT_EQ(download("a-long-file-name.tar.gz", ONE), "a-long-file-name.tar.gz");
    // The URL already has a file, but under a name that is no form of this one, so the newly made
    // name is used rather than the old one.
    EXPECT_EQ(download("a-long-f.gz", ONE), "a-long-f.gz");
    EXPECT_EQ(choose("a-long-file-name.tar.gz", ONE), "a-long-file-name.tar.gz");
    EXPECT_EQ(download("README", "http://h/one/README"), "README");
    EXPECT_EQ(download("README", "http://h/two/README"), "README~1");
    EXPECT_EQ(choose("README", "http://h/two/README"), "README~1") << "a name without extension is kept too";
}

TEST_F(ChooseDownloadNameTest, a_file_the_index_does_not_know_keeps_its_name_for_resume) {
    // A file with no entry may be a partial download, so the first URL that asks for exactly this
    // name gets it.
    files.insert("longname.bin");
    EXPECT_EQ(download("longname.bin", ONE), "longname.bin");
    files.insert("longna~1.bin");  // not written by the program: never taken over
    // Only the plain name is adopted like that. A numbered name that exists without an entry is
    // passed over, so the number moves on to 2.
    EXPECT_EQ(download("longname.bin", TWO), "longna~2.bin");
}

TEST_F(ChooseDownloadNameTest, a_name_whose_file_is_gone_is_free_again) {
    EXPECT_EQ(download("longname.bin", ONE), "longname.bin");
    files.erase("longname.bin");
    EXPECT_EQ(download("longname.bin", TWO), "longname.bin");
    // The new URL's entry replaces the stale one; two entries for one name would leave its owner
    // unclear.
    EXPECT_EQ(index.size(), 1u);
}

TEST_F(ChooseDownloadNameTest, only_the_files_of_the_names_at_stake_are_looked_at) {
    for (int i = 0; i < 100; ++i) {
        download("file" + std::to_string(i) + ".bin", "http://h/file" + std::to_string(i) + ".bin");
    }
    int looks = 0;
    // The callback counts its calls. None of the hundred other entries shares a form of this name,
    // so at most the name itself needs a look.
    ChooseDownloadName(index, "longname.bin", ONE, false, [&](const std::string&) {
        ++looks;
        return false;
    });
    EXPECT_LE(looks, 1) << "a long list would pay for every file of the folder on each download";
    // The new entry is recorded although the callback said that no such file exists.
    EXPECT_EQ(index.size(), 101u);
}

TEST_F(ChooseDownloadNameTest, the_programs_files_are_never_taken_in_the_program_folder) {
    // The mixed case is deliberate: "URLS.TXT" must be refused just like its lower-case form.
    for (const std::string own : {"urlr.txt", "URLS.TXT", "logr.txt", "logs.txt", "url.txt", "pxftp.txt",
                                  "pxhttp.txt", "urlindex.txt"}) {
        files.insert(own);
        const std::string name = download(own, "http://h/" + own, true);
        EXPECT_NE(name, own);
        EXPECT_NE(name.find("~1."), std::string::npos) << name;
    }
    // The file is in the set from the loop above but has no entry under its plain name, so outside
    // the program folder it is kept as a file to resume.
    EXPECT_EQ(choose("urlr.txt", "http://other/urlr.txt", false), "urlr.txt")
        << "another folder holds no lists";
    // The index's name has its first numbered form from the program folder above.
    const std::pair<std::string, std::string> everywhere[] = {
        {"urlindex.txt", "urlind~2.txt"}, {"TEMP.TXT", "TEMP~1.TXT"}, {"quorbel.lck", "quorbe~1.lck"}};
    for (const auto& [own, instead] : everywhere) {
        // These names are refused even with programFolder false. "quorbel" has seven characters
        // and loses one to make room for "~1", while "TEMP" is short enough to stay whole.
        EXPECT_EQ(choose(own, "http://other/" + own, false), instead) << "every download folder has it";
    }
}

// Each length of the number is a family of its own: "longn~10.bin" is as much the URL's as "longna~1.bin".
TEST_F(ChooseDownloadNameTest, a_url_keeps_a_numbered_name_of_any_length_and_a_gone_one_is_freed) {
    // The upper-case entry shows that forms are matched without regard to case, and that the
    // answer keeps the recorded spelling.
    index = {{"longname.bin", "http://h/zero"},
             {"LONGNA~1.BIN", ONE},
             {"longn~10.bin", TWO},
             {"long~100.bin", "http://h/hundred"},
             {"other~10.bin", "http://h/other"}};
    files = {"longname.bin", "LONGNA~1.BIN", "longn~10.bin", "long~100.bin", "other~10.bin"};
    EXPECT_EQ(choose("longname.bin", ONE), "LONGNA~1.BIN");
    EXPECT_EQ(choose("longname.bin", TWO), "longn~10.bin");
    EXPECT_EQ(choose("longname.bin", "http://h/hundred"), "long~100.bin");
    // "other~10.bin" belongs to the same URL but has another stem, so it is not reused. Number 1
    // is taken by the upper-case entry, which leaves 2.
    EXPECT_EQ(download("longname.bin", "http://h/other"), "longna~2.bin")
        << "another family is no form of it";
    files.erase("longn~10.bin");
    DownloadIndexChange change;
    ChooseDownloadName(
        index, "longname.bin", "http://h/new", false,
        [this](const std::string& name) { return files.count(name) > 0; }, &change);
    // Only the entry whose file was erased goes. The optional last argument reports how many
    // entries the call dropped.
    EXPECT_EQ(change.dropped, 1u);
    EXPECT_EQ(index.named("longn~10.bin"), nullptr);
    EXPECT_NE(index.named("other~10.bin"), nullptr);
}

TEST(DownloadIndexNames, numbered_names_keep_eight_characters_and_the_extension) {
    // The limit counts bytes, not characters. Two four-byte characters fill eight bytes; cutting
    // to six would split the second, so only one stays before "~1". In the next case "gr" and two
    // two-byte characters make exactly six bytes, so both stay. That literal is in two pieces
    // because the "e" after \x9F would otherwise be read as another hex digit.
    const std::pair<std::string, std::string> cases[] = {
        {"longname.bin", "longna~1.bin"},
        {"ab.c", "ab~1.c"},
        {"noext", "noext~1"},
        {"abcdefgh", "abcdef~1"},
        // No UTF-8 character is cut in two, as a server-chosen name of long names may need.
        {"\xF0\x9F\x93\x84\xF0\x9F\x93\x84.pdf", "\xF0\x9F\x93\x84~1.pdf"},
        {"gr\xC3\xB6\xC3\x9F"
         "ere.bin",
         "gr\xC3\xB6\xC3\x9F~1.bin"}};
    for (const auto& [shortName, first] : cases) {
        DownloadIndex index{{shortName, "http://h/taken"}};
        // With every candidate taken the search ends and gives an empty name, so a caller has to
        // check for that.
        EXPECT_EQ(ChooseDownloadName(index, shortName, "http://h/other", false,
                                     [](const std::string&) { return true; })
                      .empty(),
                  true)
            << "every form is a file already";
        // Set afresh, because the call above may have changed the index.
        index = {{shortName, "http://h/taken"}};
        EXPECT_EQ(ChooseDownloadName(index, shortName, "http://h/other", false,
                                     [&](const std::string& name) { return name == shortName; }),
                  first);
    }
    // With 1 to 9 taken, the number needs two digits and the stem gives up one more character:
    // "longn" plus "~10" is again eight.
    std::set<std::string> taken{"longname.bin"};
    for (int i = 1; i <= 9; ++i) {
        taken.insert("longna~" + std::to_string(i) + ".bin");
    }
    DownloadIndex index{{"longname.bin", "http://h/taken"}};
    EXPECT_EQ(ChooseDownloadName(index, "longname.bin", "http://h/other", false,
                                 [&](const std::string& name) { return taken.count(name) > 0; }),
              "longn~10.bin");
}

TEST(DownloadIndexFile, an_appended_entry_reads_back_after_the_others_and_a_missing_index_is_made) {
    TempFolder folder;
    // The index functions take the folder in its DOS form, while the test's own file helpers use
    // the native path.
    const std::string dos = native_to_dos(folder.path());
    ASSERT_TRUE(AppendDownloadIndex(dos, {"one.bin", "http://h/one.bin"}));
    ASSERT_TRUE(AppendDownloadIndex(dos, {"two.bin", "http://h/two.bin"}));
    EXPECT_EQ(ReadDownloadIndex(dos),
              (DownloadIndex{{"one.bin", "http://h/one.bin"}, {"two.bin", "http://h/two.bin"}}));
}

TEST(DownloadIndexFile, is_written_safely_and_read_back_without_passwords) {
    TempFolder folder;
    const std::string dos = native_to_dos(folder.path());
    EXPECT_TRUE(ReadDownloadIndex(dos).empty());
    // The user and password are removed, and so is the line end, which would break the entry in
    // two. In the second URL the "@" comes after the host and belongs to the path, so it stays.
    const DownloadIndex index{{"longname.bin", DownloadIndexUrl("ftp://ann:s3cret@h/longname-one.bin\r\n")},
                              {"longna~1.bin", DownloadIndexUrl("http://h/a@b/longname-two.bin")}};
    ASSERT_TRUE(WriteDownloadIndex(dos, index));
    const std::string written = read_file(folder.path("urlindex.txt"));
    EXPECT_EQ(written,
              "longname.bin\tftp://h/longname-one.bin\r\nlongna~1.bin\thttp://h/a@b/longname-two.bin\r\n");
    // Adds a line without a tab, one with an empty name and a last one without a line end. The
    // first two are skipped and the third counts, which makes three entries with the two already
    // there.
    write_file(folder.path("urlindex.txt"), written + "no tab here\r\n\tno name\nlast\tline");
    const DownloadIndex back = ReadDownloadIndex(dos);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].url, "http://h/a@b/longname-two.bin");
    EXPECT_EQ(back[2].name, "last");
    EXPECT_EQ(back[2].url, "line");
}

TEST(DownloadIndexFile, a_line_naming_a_path_outside_the_folder_is_no_entry) {
    TempFolder folder;
    write_file(folder.path("urlindex.txt"),
               "../up.bin\thttp://h/a\r\nsub/x.bin\thttp://h/b\r\n"
               "sub\\y.bin\thttp://h/c\r\n..\thttp://h/d\r\nok.bin\thttp://h/e\r\n");
    // A slash, a backslash or a bare ".." rules a line out. The good line comes last, so a bad one
    // must be skipped without ending the read.
    EXPECT_EQ(ReadDownloadIndex(native_to_dos(folder.path())).entries(),
              (std::vector<DownloadIndexEntry>{{"ok.bin", "http://h/e"}}));
}

// A freed name is taken again by appending a line: the later line must win, or the earlier URL
// would claim the new file on the next run.
TEST(DownloadIndexFile, a_later_line_for_a_name_replaces_the_earlier_one) {
    TempFolder folder;
    const std::string dos = native_to_dos(folder.path());
    write_file(folder.path("urlindex.txt"),
               "a.bin\thttp://h/old\r\nb.bin\thttp://h/b\r\nA.BIN\thttp://h/new\r\n");
    const DownloadIndex index = ReadDownloadIndex(dos);
    // The surviving entry stands where the later line was, after "b.bin", and not in the place of
    // the one it replaced. The names match although their case differs.
    EXPECT_EQ(index.entries(),
              (std::vector<DownloadIndexEntry>{{"b.bin", "http://h/b"}, {"A.BIN", "http://h/new"}}));
    ASSERT_NE(index.named("a.bin"), nullptr);
    EXPECT_EQ(index.named("a.bin")->url, "http://h/new");
    // The replaced entry must be gone from the look-up by URL too, not only from the one by name.
    EXPECT_EQ(index.latestOf("http://h/old"), nullptr);
    // The byte count covers only the entries still held, each measured as the line it would be
    // written as.
    EXPECT_EQ(index.bytes(),
              DownloadIndexLine(index.entries()[0]).size() + DownloadIndexLine(index.entries()[1]).size());
}

TEST(DownloadIndexFile, stale_entries_go_in_one_pass_and_keep_the_order_of_the_rest) {
    DownloadIndex index{{"gone.bin", "http://h/gone"},
                        {"here.bin", "http://h/here"},
                        {"urlindex.txt", "http://h/forged"},
                        {"urlr.txt", "http://h/list"},
                        {"last.bin", "http://h/last"}};
    const std::set<std::string> files{"here.bin", "urlindex.txt", "urlr.txt", "last.bin"};
    auto exists = [&](const std::string& name) { return files.count(name) > 0; };
    // A copy, since DropStaleEntries changes the index it is given and the same entries are needed
    // for both kinds of folder.
    DownloadIndex elsewhere = index;
    // "gone.bin" has no file, and "urlindex.txt" is reserved in every folder even though its file
    // exists. In the program's own folder "urlr.txt" goes as well, which makes three.
    EXPECT_EQ(DropStaleEntries(elsewhere, false, exists), 2u);
    EXPECT_EQ(elsewhere, (DownloadIndex{{"here.bin", "http://h/here"},
                                        {"urlr.txt", "http://h/list"},
                                        {"last.bin", "http://h/last"}}));
    EXPECT_EQ(DropStaleEntries(index, true, exists), 3u) << "the lists are the program's in its own folder";
    EXPECT_EQ(index, (DownloadIndex{{"here.bin", "http://h/here"}, {"last.bin", "http://h/last"}}));
}

// Many drops and adds: the look-ups stay right when the dropped entries are swept out.
TEST(DownloadIndexNames, drops_and_adds_keep_the_look_ups_whole) {
    DownloadIndex index;
    for (int i = 0; i < 200; ++i) {
        index.add({"f" + std::to_string(i) + ".bin", "http://h/" + std::to_string(i)});
        if (i % 2 == 0) {
            // Each even entry is dropped right after it is added, so dropped and live entries
            // alternate and a sweep has to move live ones without losing track of them.
            index.drop(index.atStake("http://h/" + std::to_string(i), "f" + std::to_string(i) + ".bin"));
        }
    }
    EXPECT_EQ(index.size(), 100u);
    for (int i = 0; i < 200; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        EXPECT_EQ(index.named(name) != nullptr, i % 2 == 1) << name;
        if (i % 2 == 1) {
            EXPECT_EQ(index.latestOf("http://h/" + std::to_string(i))->name, name);
        }
    }
}

}  // namespace
