// SIGTERM, SIGINT and SIGHUP never end the process by themselves: they wait,
// blocked, until the one thread that takes them hands them on, and once that
// has stopped they are taken and dropped. ctest runs each test in a process of
// its own; run together, the first must come first, as it starts the taker.
#include "signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace end_signals = venmora::end_signals;

struct Received {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<int> signals;
    std::vector<std::thread::id> threads;

    void add(int sig) {
        const std::lock_guard lock(mutex);
        signals.push_back(sig);
        threads.push_back(std::this_thread::get_id());
        arrived.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, 5s, [&] { return signals.size() >= count; });
    }
};

bool pending(int sig) {
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, sig) == 1;
}

TEST(EndSignals, WaitUntilTakenThenEachReachesTheReceiverOnceOnAThreadOfItsOwn) {
    end_signals::block();
    // Raised before there is a taker: held, not acted on.
    ASSERT_EQ(kill(getpid(), SIGHUP), 0);
    EXPECT_TRUE(pending(SIGHUP));

    Received got;
    end_signals::start([&](int sig) { got.add(sig); });
    ASSERT_TRUE(got.waitFor(1)) << "the signal raised before start was not delivered";
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ASSERT_EQ(kill(getpid(), sig), 0);
    ASSERT_TRUE(got.waitFor(4));
    std::this_thread::sleep_for(100ms);  // nothing more comes

    const std::lock_guard lock(got.mutex);
    // Signals that wait together come in the kernel's order, not in the order sent.
    std::sort(got.signals.begin() + 1, got.signals.end());
    EXPECT_EQ(got.signals, (std::vector<int>{SIGHUP, SIGHUP, SIGINT, SIGTERM}));
    for (std::thread::id id : got.threads) EXPECT_NE(id, std::this_thread::get_id());
    end_signals::stop();
}

TEST(EndSignals, AfterStopTheyAreDroppedAndStillEndNothing) {
    end_signals::block();
    Received got;
    end_signals::start([&](int sig) { got.add(sig); });
    end_signals::stop();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ASSERT_EQ(kill(getpid(), sig), 0);
    // Taken off the process, by the taker, and handed to no one.
    for (int i = 0; i < 50 && (pending(SIGTERM) || pending(SIGINT) || pending(SIGHUP)); ++i)
        std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(pending(SIGTERM) || pending(SIGINT) || pending(SIGHUP));
    const std::lock_guard lock(got.mutex);
    EXPECT_TRUE(got.signals.empty());
}

}  // namespace
