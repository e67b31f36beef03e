// One program directory, one program: a second one stops before it touches the lists.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/kernel/kernel.h"
#include "tests/support/program_run.h"

namespace {

// The lock as another process holds it: the descriptor's own flock.
class ForeignLock {
  public:
    // O_CREAT makes the lock file if no program has done so yet. A failed open leaves -1, which
    // take() reports as false.
    explicit ForeignLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0600)) {}
    ~ForeignLock() { release(); }
    // A flock belongs to the open file, not to the process, so this second open conflicts with the
    // program's lock even inside one test process. LOCK_NB makes it fail at once instead of
    // waiting.
    bool take() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    // Closing the descriptor drops the lock. Setting -1 keeps the destructor from closing the same
    // number again.
    void release() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

TEST(DirectoryLockTest, a_held_directory_is_refused_to_others_until_released) {
    TempFolder folder;
    ASSERT_EQ(LockProgramDirectory(folder.path().c_str()), DirectoryLock::Held);
    // The temporary ends with this statement, so its descriptor is closed before the next step.
    EXPECT_FALSE(ForeignLock(folder.path("quorbel.lck")).take());
    UnlockProgramDirectory();
    ForeignLock other(folder.path("quorbel.lck"));
    ASSERT_TRUE(other.take());
    EXPECT_EQ(LockProgramDirectory(folder.path().c_str()), DirectoryLock::HeldByOther);
    other.release();
    EXPECT_EQ(LockProgramDirectory(folder.path().c_str()), DirectoryLock::Held);
    UnlockProgramDirectory();
    // A directory that does not exist is told apart from one that is in use.
    EXPECT_EQ(LockProgramDirectory(folder.path("missing").c_str()), DirectoryLock::Unavailable);
}

TEST(DirectoryLockTest, a_second_program_on_the_directory_exits_2_and_leaves_the_lists_alone) {
    TempFolder folder;
    write_file(folder.path("urlr.txt"), "");
    ForeignLock running(folder.path("quorbel.lck"));
    ASSERT_TRUE(running.take());
    const ProgramRun second = run_quorbel_in(folder, "add http://127.0.0.1/a.bin receive");
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_NE(second.output.find("Another Quorbel is using this program directory"), std::string::npos)
        << second.output;
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
    running.release();
    // The same URL is accepted once the lock is gone, which shows that the lock alone caused the
    // exit status 2.
    EXPECT_EQ(run_quorbel_in(folder, "add http://127.0.0.1/a.bin").status, 0);
    EXPECT_NE(read_file(folder.path("urlr.txt")).find("http://127.0.0.1/a.bin"), std::string::npos);
}

}  // namespace
