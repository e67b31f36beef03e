// The layer check that ./check.sh runs, on small trees of its own and on the source tree.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/named_case.h"
#include "tests/support/temp_folder.h"

namespace {

// The status is the command's exit code, or -1 when it could not be started or did not end by
// exiting. The output holds standard output and standard error together.
struct CheckRun {
    int status;
    std::string output;
};

// The script is taken from the source tree whichever root it is to check. popen hands the line to
// a shell, so the quotes keep a root with blanks in one piece, and 2>&1 is needed because the pipe
// carries standard output only.
CheckRun check_layers(const std::string& root) {
    const std::string command =
        std::string("python3 ") + QUORBEL_SOURCE_DIR + "/scripts/check-layers --root '" + root + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    // Without a pipe the loop is skipped. A line longer than 511 characters arrives in pieces,
    // which the appending joins again.
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = pipe ? pclose(pipe) : -1;
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256,
    // which WEXITSTATUS turns back into 1. The -1 of a failed popen does not count as an exit and
    // stays -1.
    return CheckRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

using TreeFile = std::pair<const char*, const char*>;  // path, contents

// Adds to what the tree already holds, so a second call lays a case's files over the first set.
void write_tree(const TempFolder& tree, const std::vector<TreeFile>& files) {
    for (const auto& [name, contents] : files) {
        // Names such as resources/dialogs/new_dialog.cpp lie several folders deep. A folder that
        // already exists is no error here.
        std::filesystem::create_directories(std::filesystem::path(tree.path(name)).parent_path());
        write_file(tree.path(name), contents);
    }
}

// Every include points down, ftp/ includes its neighbour http/, and the top folders include
// anything, each other too.
const std::vector<TreeFile> CLEAN_TREE = {
    {"app/commands.cpp", "#include \"ui/new_dialog.h\"\n#include \"platform/core/user.h\"\n"},
    {"ui/new_dialog.cpp", "#include \"resources/dialogs/new_ids.h\"\n#include \"transfer/run.h\"\n"},
    {"transfer/run.cpp", "#include \"ftp/ftp_transfer.h\"\n#include \"sftp/sftp_transfer.h\"\n"},
    {"ftp/ftp_transfer.cpp", "#include \"http/proxy_tunnel.h\"\n#include \"ftp/ftp_reply.h\"\n"},
    {"http/proxy_tunnel.cpp", "#include \"net/connection.h\"\n"},
    {"net/connection.cpp", "  #  include \"windows/main_windows.h\"\n"},
    {"resources/dialogs/new_dialog.cpp",
     "#include \"resources/dialogs/new_ids.h\"\n#include \"platform/core/resource_types.h\"\n"},
    {"platform/core/user.cpp", "#include \"platform/types.h\"\n#include <unistd.h>\n"},
    {"tests/ui/new_dialog_test.cpp", "#include \"app/commands.h\"\n#include \"resources/ids.h\"\n"},
    {"fuzz/url_fuzz.cpp", "#include \"tests/support/temp_folder.h\"\n#include \"url/url.h\"\n"},
    {"bench/receive_bench.cpp", "#include \"tests/support/peer_servers.h\"\n"},
    {"help/index.html", "#include \"app/commands.h\"\n"},  // not code
};

// A case is CLEAN_TREE plus a few files, with the exit code and the pieces of output they must
// lead to.
struct LayerCase : NamedCase {
    std::vector<TreeFile> added;
    int status;
    // Each is looked for on its own, so their order in the list does not matter and further output
    // is allowed. A line break inside a piece ties two output lines together, as in one_step_up,
    // where the file must follow its heading directly.
    std::vector<std::string> messages;
};

class CheckLayersTest : public ::testing::TestWithParam<LayerCase> {};

// The case clean_tree shows that the base tree passes alone, so a failure in another case comes
// from its added files.
TEST_P(CheckLayersTest, exits_and_names_what_breaks_the_layers) {
    TempFolder tree;
    write_tree(tree, CLEAN_TREE);
    write_tree(tree, GetParam().added);
    const CheckRun run = check_layers(tree.path());
    EXPECT_EQ(run.status, GetParam().status) << run.output;
    for (const std::string& message : GetParam().messages) {
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\nin:\n" << run.output;
    }
    // A passing check must print nothing at all, on standard error either.
    if (GetParam().status == 0) {
        EXPECT_EQ(run.output, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    CheckLayers, CheckLayersTest,
    ::testing::Values(
        LayerCase{"clean_tree", {}, 0, {}},
        LayerCase{"build_tree_is_not_a_folder_of_the_system",
                  {{"build-asan/CMakeCache.txt", ""},
                   {"build-asan/CMakeFiles/CompilerIdCXX/CMakeCXXCompilerId.cpp", "#include \"app/x.h\"\n"}},
                  0,
                  {}},
        LayerCase{"resources_including_ui",
                  {{"resources/dialogs/about_dialog.cpp", "#include \"ui/about_dialog.h\"\n"},
                   {"resources/dialogs/log_dialog.cpp", "#include \"ui/log_dialog.h\"\n"}},
                  1,
                  {"upward include: resources -> ui\n",
                   "  resources/dialogs/about_dialog.cpp: #include \"ui/about_dialog.h\"\n",
                   "  resources/dialogs/log_dialog.cpp: #include \"ui/log_dialog.h\"\n"}},
        LayerCase{"one_step_up",
                  {{"settings/profile.cpp", "#include \"windows/main_windows.h\"\n"}},
                  1,
                  {"upward include: settings -> windows\n  settings/profile.cpp: #include "
                   "\"windows/main_windows.h\""}},
        LayerCase{"platform_including_the_system",
                  {{"platform/winsock/winsock.cpp", "#include \"net/connection.h\"\n"}},
                  1,
                  {"upward include: platform -> net\n"}},
        LayerCase{"system_including_tests",
                  {{"queue/queue_file.cpp", "#include \"tests/support/temp_folder.h\"\n"}},
                  1,
                  {"upward include: queue -> tests\n"}},
        LayerCase{"neighbour_not_allowed",
                  {{"sftp/sftp_login.cpp", "#include \"http/proxy_tunnel.h\"\n"}},
                  1,
                  {"include across a layer: sftp -> http (allowed only: ftp -> http)\n",
                   "  sftp/sftp_login.cpp: #include \"http/proxy_tunnel.h\"\n"}},
        LayerCase{"neighbours_in_a_circle",
                  {{"http/http_request.cpp", "#include \"ftp/ftp_reply.h\"\n"}},
                  1,
                  {"include across a layer: http -> ftp", "include circle: ftp, http\n"}},
        LayerCase{"circle_among_the_top_folders",
                  {{"bench/bench_main.cpp", "#include \"fuzz/url_fuzz.h\"\n"},
                   {"tests/support/bench_servers.h", "#include \"bench/bench_main.h\"\n"}},
                  1,
                  {"include circle: bench, fuzz, tests\n"}},
        LayerCase{
            "folder_without_a_place",
            {{"gadgets/clock.h", "#include \"platform/types.h\"\n"}},
            1,
            {"folder gadgets/ has no place in the layers: add it to LAYERS in scripts/check-layers\n"}}),
    CaseName());

// Holds the project itself to the layers: a forbidden include, or a new code folder without a
// place in LAYERS, fails this test, and the printed output says where.
TEST(CheckLayers, passes_on_the_source_tree) {
    const CheckRun run = check_layers(QUORBEL_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
