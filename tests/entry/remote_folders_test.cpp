// Which remote folders an upload makes first: those that carry the names of the local folders
// holding its file, so a file sent alone makes none that a folder send would not.
#include "entry/remote_folders.h"

#include <gtest/gtest.h>

#include "tests/support/named_case.h"

namespace {

struct FoldersCase : NamedCase {
    const char* localDirectory;
    const char* remotePath;
    std::vector<std::string> folders;
};

const FoldersCase CASES[] = {
    {{"file_of_a_sent_folder"}, "C:\\l\\x\\sub\\", "in/x/sub/u1.bin", {"in/x", "in/x/sub"}},
    {{"absolute_remote_path"}, "C:\\l\\x\\", "/home/q/in/x/u1.bin", {"/home/q/in/x"}},
    {{"file_sent_alone"}, "C:\\data\\", "in/a.bin", {}},
    {{"file_at_the_login_folder"}, "C:\\l\\x\\", "u1.bin", {}},
    {{"names_must_match_exactly"}, "C:\\l\\X\\", "in/x/u1.bin", {}},
    {{"match_ends_at_the_first_difference"}, "C:\\a\\in\\x\\", "up/x/u1.bin", {"up/x"}},
    {{"whole_remote_path_matches"}, "C:\\in\\x\\", "in/x/u1.bin", {"in", "in/x"}},
    {{"doubled_separators"}, "C:\\l\\x\\", "in//x/u1.bin", {"in//x"}},
};

class RemoteFoldersCases : public ::testing::TestWithParam<FoldersCase> {};

TEST_P(RemoteFoldersCases, are_the_folders_named_as_the_local_ones_outermost_first) {
    EXPECT_EQ(RemoteFoldersToMake(GetParam().localDirectory, GetParam().remotePath), GetParam().folders);
}

INSTANTIATE_TEST_SUITE_P(Uploads, RemoteFoldersCases, ::testing::ValuesIn(CASES), CaseName());

}  // namespace
