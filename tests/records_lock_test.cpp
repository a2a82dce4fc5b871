// One game per directory: the lock a game holds on the directory it runs in,
// seen from a second process, and gone with the first one however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "records_file.h"
#include "records_lock.h"
#include "temp_dir.h"

namespace venmora {
namespace {

namespace fs = std::filesystem;
using records_lock::DirectoryLock;
using State = DirectoryLock::State;

// A second process that takes the lock on dir, says whether it got it, and
// then waits, still holding it, until it is killed.
class Holder {
public:
    explicit Holder(const std::string& dir) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const rlimit noCore{0, 0};  // it may be made to crash
            ::setrlimit(RLIMIT_CORE, &noCore);
            const DirectoryLock lock = DirectoryLock::take(dir.c_str());
            const char got = lock.state() == State::Held ? 'y' : 'n';
            (void)!::write(fds[1], &got, 1);
            // A save while holding it: the lock is on the directory, not on the file a save replaces.
            records_file::save((dir + "/deta.zef").c_str(), records_file::Values{});
            (void)!::write(fds[1], &got, 1);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char got[2] = {};
        std::size_t n = 0;
        for (ssize_t r; n < 2 && (r = ::read(fds[0], got + n, 2 - n)) > 0;) n += static_cast<std::size_t>(r);
        held_ = n == 2 && got[0] == 'y';
        ::close(fds[0]);
    }
    ~Holder() { kill(SIGKILL); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool held() const { return held_; }
    void kill(int sig) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

class RecordsLock : public testing::InFreshDir {};

TEST_F(RecordsLock, ASecondProcessIsRefusedWhileTheFirstHoldsIt) {
    fs::create_directory("game");
    Holder first("game");
    ASSERT_TRUE(first.held());
    EXPECT_TRUE(fs::exists("game/deta.zef"));  // its save went through

    EXPECT_EQ(DirectoryLock::take("game").state(), State::Busy);
    // The same directory by another way there is the same directory.
    fs::create_directory_symlink("game", "shortcut");
    EXPECT_EQ(DirectoryLock::take("shortcut").state(), State::Busy);
    EXPECT_EQ(DirectoryLock::take((fs::current_path() / "game").c_str()).state(), State::Busy);
    // Another directory is another game's.
    fs::create_directory("other");
    EXPECT_EQ(DirectoryLock::take("other").state(), State::Held);
}

TEST_F(RecordsLock, IsGoneWhenTheFirstProcessEndsHoweverItEnds) {
    for (const int sig : {SIGKILL, SIGTERM, SIGABRT}) {  // killed, asked to end, crashed
        Holder first(".");
        ASSERT_TRUE(first.held()) << "signal " << sig;
        ASSERT_EQ(DirectoryLock::take(".").state(), State::Busy) << "signal " << sig;
        first.kill(sig);
        EXPECT_EQ(DirectoryLock::take(".").state(), State::Held) << "signal " << sig;
    }
}

TEST_F(RecordsLock, IsLetGoWhenTheLockGoes) {
    {
        const DirectoryLock mine = DirectoryLock::take(".");
        ASSERT_EQ(mine.state(), State::Held);
        // Even this process cannot take it twice.
        EXPECT_EQ(DirectoryLock::take(".").state(), State::Busy);
    }
    Holder next(".");
    EXPECT_TRUE(next.held());
}

TEST_F(RecordsLock, ADirectoryThatCannotBeOpenedIsNoLockAndSaysWhy) {
    const DirectoryLock lock = DirectoryLock::take("missing");
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_NE(lock.error().find("missing"), std::string::npos) << lock.error();
}

TEST_F(RecordsLock, CurrentDirectoryIsAbsolute) {
    EXPECT_EQ(fs::path(records_lock::currentDirectory()), fs::current_path());
}

}  // namespace
}  // namespace venmora
