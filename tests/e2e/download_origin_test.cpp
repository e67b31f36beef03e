// A downloaded file says where it came from, in the attribute file managers show.
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/canned_http_server.h"
#include "tests/support/program_run.h"

namespace {

std::string origin_of(const std::string& path) {
    char value[512];
    const ssize_t length = ::getxattr(path.c_str(), "user.xdg.origin.url", value, sizeof value);
    return length < 0 ? "(none)" : std::string(value, static_cast<size_t>(length));
}

bool keeps_attributes(const TempFolder& folder) {
    const std::string probe = folder.path("probe");
    write_file(probe, "");
    return ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0 || errno != ENOTSUP;
}

TEST(DownloadOriginTest, the_file_records_its_url_without_the_password_also_when_resumed) {
    TempFolder folder;
    if (!keeps_attributes(folder)) {
        GTEST_SKIP() << "this file system keeps no extended attributes";
    }
    CannedHttpServer server(std::vector<std::string>{
        "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody",
        "HTTP/1.0 206 Partial Content\r\nContent-Length: 5\r\nContent-Range: bytes 5-9/10\r\n\r\n"
        "56789"});
    const std::string url = "http://ann:s3cret@127.0.0.1:" + std::to_string(server.port());
    write_file(folder.path("half.bin"), "01234");
    const ProgramRun run = run_quorbel_in(folder, "add " + url + "/new.bin add " + url + "/half.bin receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("new.bin")), "body");
    EXPECT_EQ(read_file(folder.path("half.bin")), "0123456789");
    EXPECT_EQ(origin_of(folder.path("new.bin")), server.url("/new.bin"));
    EXPECT_EQ(origin_of(folder.path("half.bin")), server.url("/half.bin"));
}

}  // namespace
