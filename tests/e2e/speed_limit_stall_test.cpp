// Under the speed limit the program pauses on purpose, for longer than StallTimeout when the limit
// is low: those pauses are no stall, and a healthy transfer goes through whole.
#include <gtest/gtest.h>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

constexpr int BOUND_SECONDS = 40;

struct LimitedCase {
    const char* name;
    bool upload;
};

void PrintTo(const LimitedCase& c, std::ostream* out) {
    *out << c.name;
}

class SpeedLimitStallTest : public ::testing::TestWithParam<LimitedCase> {
  protected:
    void SetUp() override {
        nginx = NginxPeer::start();
        if (!nginx) {
            GTEST_SKIP() << "nginx is not installed";
        }
    }

    std::unique_ptr<NginxPeer> nginx;
    TempFolder folder;
};

// 192 KiB at 32 KiB/s: a piece of 32 KiB or more that moves at once (a socket buffer's worth) is
// held back for longer than the second StallTimeout gives.
TEST_P(SpeedLimitStallTest, a_transfer_held_back_longer_than_the_stall_timeout_completes) {
    const bool upload = GetParam().upload;
    const std::string contents = random_bytes(192 * 1024, 7);
    write_file(folder.path("p.ini"), "[Quorbel]\nSpeedLimit=32\nStallTimeout=1\n");
    std::string args;
    if (upload) {
        write_file(folder.path("up.bin"), contents);
        args = "send-to " + nginx->url("/upload/") + " up.bin send";
    } else {
        write_file(nginx->docroot() + "/big.bin", contents);
        args = "add " + nginx->url("/big.bin") + " receive";
    }
    const ProgramRun run = run_quorbel_in(folder, args, "", BOUND_SECONDS);
    ASSERT_NE(run.status, RUN_TIMED_OUT);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Timed out"), std::string::npos) << run.output;
    EXPECT_EQ(read_file(upload ? nginx->uploadDir() + "/up.bin" : folder.path("big.bin")), contents);
}

INSTANTIATE_TEST_SUITE_P(Directions, SpeedLimitStallTest,
                         ::testing::Values(LimitedCase{"download", false}, LimitedCase{"upload", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
