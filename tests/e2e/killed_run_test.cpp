// Long runs of small files killed (SIGKILL) at random moments and started again until the list is
// empty: no entry is lost, none is logged twice, and each kill costs at most the entry in progress
// fetched again. Against nginx and vsftpd on loopback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

constexpr int MAX_KILLS = 12;
constexpr int FINAL_RUNS = 3;
constexpr auto RUN_BOUND = std::chrono::seconds(60);

std::string name_of(int i) {
    return "f" + std::to_string(i) + ".bin";
}

std::string contents_of(int i) {
    return random_bytes(1024, static_cast<unsigned>(i) + 1);
}

size_t lines_in(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class KilledRunTest : public ::testing::Test {
  protected:
    // Serves `count` files from `served` and lists them, as the program writes its queue file.
    void list_files(const std::string& served, const std::function<std::string(const std::string&)>& url,
                    int count) {
        std::string dosFolder = "C:" + folder.path();
        std::replace(dosFolder.begin(), dosFolder.end(), '/', '\\');
        std::string queue;
        for (int i = 0; i < count; ++i) {
            write_file(served + "/" + name_of(i), contents_of(i));
            const std::string address = url("/" + name_of(i));
            urls.push_back(address);
            queue += "12/24/26 12:00\t" + dosFolder + " Awaiting_command\t" + address + "\r\n";
        }
        write_file(folder.path("urlr.txt"), queue);
        write_file(folder.path("p.ini"), "[Quorbel]\n");
    }

    pid_t start_receive() const {
        const std::string binary = QUORBEL_BINARY;
        const std::string profile = folder.path("p.ini");
        std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("--headless"),
                                   const_cast<char*>("--profile"),    const_cast<char*>(profile.c_str()),
                                   const_cast<char*>("receive"),      nullptr};
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Only async-signal-safe calls: the servers' threads run in this process.
            const int null = ::open("/dev/null", O_RDWR);
            if (null < 0 || ::chdir(folder.path().c_str()) != 0) {
                ::_exit(127);
            }
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // Lets the run log `more` entries (or end), then kills it at once. True when it was killed.
    bool kill_after(pid_t pid, size_t more, std::mt19937& random) {
        const size_t target = lines_in(read_file(folder.path("logr.txt"))) + more;
        const auto limit = std::chrono::steady_clock::now() + RUN_BOUND;
        int status = 0;
        while (std::chrono::steady_clock::now() < limit) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                return false;
            }
            if (lines_in(read_file(folder.path("logr.txt"))) >= target) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        // Somewhere within the next entries: inside a transfer, between the writes of one ...
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return true;
    }

    // Runs until the list is empty, killing the first runs; the number of kills.
    int run_with_kills(unsigned seed) {
        std::mt19937 random(seed);
        int kills = 0;
        while (kills < MAX_KILLS && kill_after(start_receive(), 5 + random() % 30, random)) {
            ++kills;
        }
        for (int run = 0; run < FINAL_RUNS && !read_file(folder.path("urlr.txt")).empty(); ++run) {
            const ProgramRun finished = run_quorbel_in(folder, "receive", "", 60);
            EXPECT_NE(finished.status, RUN_TIMED_OUT) << finished.output;
        }
        return kills;
    }

    // Every file fetched whole and logged at most once; `requests` counts each file's takes at the
    // server. An entry a kill caught is fetched again, or, when its file was already whole, leaves
    // the list as "File Exists" does, without a log record: at most one such entry per kill.
    void expect_each_once(int kills, const std::map<std::string, int>& requests) {
        EXPECT_GT(kills, 0);
        EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
        EXPECT_FALSE(std::filesystem::exists(folder.path("urlr.don")));
        std::map<std::string, int> logged;
        std::istringstream log(read_file(folder.path("logr.txt")));
        for (std::string line; std::getline(log, line);) {
            const size_t url = line.find("    ");
            ASSERT_NE(url, std::string::npos) << line;
            ++logged[line.substr(url + 4, line.size() - url - 5)];  // without the CR
        }
        const std::set<std::string> listed(urls.begin(), urls.end());
        for (const auto& [url, times] : logged) {
            EXPECT_TRUE(listed.count(url)) << url << " was never listed";
        }
        int caught = 0;
        for (size_t i = 0; i < urls.size(); ++i) {
            const int n = static_cast<int>(i);
            EXPECT_LE(logged[urls[i]], 1) << urls[i];
            EXPECT_EQ(read_file(folder.path(name_of(n))), contents_of(n)) << name_of(n);
            const auto found = requests.find(name_of(n));
            caught += logged[urls[i]] == 0 || (found != requests.end() && found->second > 1) ? 1 : 0;
        }
        EXPECT_LE(caught, kills) << "entries fetched again or left unlogged";
    }

    // Requests per file name in a server's log, found as `before` NAME `after`.
    static std::map<std::string, int> requests_in(const std::string& log, const std::string& before,
                                                  const std::string& after) {
        std::map<std::string, int> counted;
        for (size_t at = log.find(before); at != std::string::npos; at = log.find(before, at + 1)) {
            const size_t start = at + before.size();
            const size_t end = log.find(after, start);
            if (end != std::string::npos) {
                ++counted[log.substr(start, end - start)];
            }
        }
        return counted;
    }

    TempFolder folder;
    std::vector<std::string> urls;
};

TEST_F(KilledRunTest, http_run_killed_again_and_again_fetches_and_logs_each_file_once) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    list_files(
        nginx->docroot(), [&](const std::string& path) { return nginx->url(path); }, 400);
    const unsigned seed = std::random_device{}();
    const int kills = run_with_kills(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_each_once(kills,
                     requests_in(read_file(nginx->folder() + "/.run/nginx-access.log"), "\"GET /", " "));
}

TEST_F(KilledRunTest, ftp_run_killed_again_and_again_fetches_and_logs_each_file_once) {
    auto vsftpd = VsftpdPeer::start();
    if (!vsftpd) {
        GTEST_SKIP() << "vsftpd is not installed";
    }
    list_files(
        vsftpd->root(), [&](const std::string& path) { return vsftpd->url(path); }, 300);
    const unsigned seed = std::random_device{}();
    const int kills = run_with_kills(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each take of an entry asks for the size, and for the file unless it is whole already.
    const std::string log = read_file(vsftpd->folder() + "/.run/vsftpd.log");
    std::map<std::string, int> takes = requests_in(log, "\"RETR ", "\"");
    for (const auto& [name, times] : requests_in(log, "\"SIZE ", "\"")) {
        takes[name] = std::max(takes[name], times);
    }
    expect_each_once(kills, takes);
}

}  // namespace
