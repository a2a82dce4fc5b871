/*
 * Signals held back by block() stay pending until one detached thread collects them with sigwait
 * and passes each to the current receiver. block() must precede start(), because that thread
 * inherits the mask sigwait relies on.
 */
#include "signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace venmora::end_signals {
namespace {

std::mutex mutex;
std::function<void(int)> receiver;  // guarded by mutex

sigset_t endSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

void takeSignals() {
    const sigset_t set = endSignals();
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0) continue;
        // Held through the call, so stop() waits out a delivery in progress; a receiver calling
        // start() or stop() itself would deadlock.
        const std::lock_guard lock(mutex);
        if (receiver) receiver(sig);
    }
}

}  // namespace

void block() {
    const sigset_t set = endSignals();
    if (const int err = pthread_sigmask(SIG_BLOCK, &set, nullptr); err != 0)
        std::fprintf(stderr, "venmora: cannot hold back SIGTERM, SIGINT and SIGHUP: %s\n", std::strerror(err));
}

void start(std::function<void(int)> deliver) {
    {
        // Set before the thread first runs, so a signal already pending finds its receiver.
        const std::lock_guard lock(mutex);
        receiver = std::move(deliver);
    }
    // Detached: it waits in sigwait until the process ends.
    static std::once_flag started;
    // A later start() only replaces the receiver.
    std::call_once(started, [] { std::thread(takeSignals).detach(); });
}

void stop() {
    const std::lock_guard lock(mutex);
    receiver = nullptr;
}

}  // namespace venmora::end_signals
