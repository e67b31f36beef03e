// The include-circle check that ./check.sh runs, on small trees of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// Returns the raw status of the shell command, which is 0 only if the checker ran and passed. The
// checker's output is discarded, so a failure it is meant to report does not clutter the test log.
int check_layers(const std::string& root) {
    const std::string command = std::string("python3 ") + QUORBEL_SOURCE_DIR +
                                "/scripts/check-layers --root " + root + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// Creates the folders first, since the names contain a path.
void write_header(const TempFolder& tree, const std::string& name, const std::string& includes) {
    std::filesystem::create_directories(std::filesystem::path(tree.path(name)).parent_path());
    write_file(tree.path(name), includes);
}

TEST(CheckLayers, fails_on_a_circle_through_three_folders_and_passes_once_it_is_broken) {
    TempFolder tree;
    write_header(tree, "transfer/run.h", "#include \"http/get.h\"\n");
    write_header(tree, "http/get.h", "#include \"net/pump.h\"\n#include \"platform/core/user.h\"\n");
    write_header(tree, "net/pump.h", "#include \"transfer/run.h\"\n");
    write_header(tree, "platform/core/user.h", "#include \"net/pump.h\"\n");  // the platform is not checked
    EXPECT_NE(check_layers(tree.path()), 0);

    // Writing the same header again removes the step from net back to transfer; the chain from
    // transfer through http to net remains and is allowed.
    write_header(tree, "net/pump.h", "#include \"net/socket.h\"\n");
    EXPECT_EQ(check_layers(tree.path()), 0);
}

}  // namespace
