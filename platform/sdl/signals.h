#pragma once
#include <functional>

namespace venmora::end_signals {

// SIGTERM, SIGINT and SIGHUP end the game, but never by stopping it wherever it
// happens to be (in the middle of a save, say): they are blocked in every
// thread and taken by one thread of their own, which hands them on to the
// event loop, and the game then ends itself in good order.

// Blocks them in the calling thread and so in every thread it starts
// afterwards. Call it first thing in main, before any thread exists.
void block();

// Starts the thread that takes them; it calls `deliver` with each signal as it
// arrives, on that thread. A signal that came before is delivered at once.
void start(std::function<void(int)> deliver);

// After this returns `deliver` is never called again; later signals are
// taken and dropped.
void stop();

}  // namespace venmora::end_signals
