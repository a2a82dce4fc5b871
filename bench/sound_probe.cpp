// Helpers of bench/sound_bench.sh, which records what reaches a sound server
// (16-bit stereo at 44.1 kHz from parec, on stdin or in a file):
//
//   venmora_sound_probe onset <timeout ms> <command...>
//       Reads the server's stream from stdin; once it has read for 300 ms it
//       runs the command (a press sent to the game) and prints the time in
//       microseconds from just before the command to the arrival of the first
//       sample that is not silence. "none" after the timeout.
//   venmora_sound_probe cut <wav file> <places>
//       Plays the file whole twice, then <places> times cut off by itself after
//       10, 33, 56, ... ms, each pair followed by silence.
//   venmora_sound_probe jumps <raw file>
//       Splits a recording of `cut` at its silences and prints the largest
//       step between two samples of the uncut sound, then of each cut pair.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int onset(int timeoutMs, char** command) {
    std::vector<std::int16_t> block(128);  // 64 frames, 1.5 ms
    const Clock::time_point began = Clock::now();
    Clock::time_point pressed{};
    pid_t child = 0;
    long long result = -1;
    while (Clock::now() - began < std::chrono::milliseconds(300 + timeoutMs)) {
        const ssize_t n = ::read(0, block.data(), block.size() * sizeof(std::int16_t));
        if (n <= 0) break;
        const auto now = Clock::now();
        if (child == 0) {
            // Anything before the press is the stream at rest, read and dropped.
            if (now - began < std::chrono::milliseconds(300)) continue;
            pressed = Clock::now();
            if (posix_spawnp(&child, command[0], nullptr, nullptr, command, environ) != 0) {
                std::perror("venmora_sound_probe: cannot run the command");
                return 1;
            }
            continue;
        }
        const std::size_t samples = static_cast<std::size_t>(n) / sizeof(std::int16_t);
        if (std::any_of(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(samples),
                        [](std::int16_t s) { return s != 0; })) {
            result = std::chrono::duration_cast<std::chrono::microseconds>(now - pressed).count();
            break;
        }
    }
    if (child != 0) waitpid(child, nullptr, 0);
    if (result < 0)
        std::puts("none");
    else
        std::printf("%lld\n", result);
    return 0;
}

int cut(const char* file, int places) {
    if (SDL_Init(0) != 0) return 1;
    venmora::SoundPlayer sound;
    if (!sound.open()) return 1;
    auto quiet = [] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); };
    for (int whole = 0; whole < 2; ++whole) {
        sound.play(file, true);
        quiet();
    }
    for (int i = 0; i < places; ++i) {
        sound.play(file, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + 23 * i));
        sound.play(file, true);
        quiet();
    }
    return 0;
}

int jumps(const char* raw) {
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> left;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::int16_t s;
        std::memcpy(&s, &bytes[i], sizeof s);
        left.push_back(s);
    }
    // A segment ends after 100 ms of silence; the steps into and out of the
    // silence around it count as its own.
    const std::size_t gap = 4410;
    std::size_t i = 0;
    while (i < left.size()) {
        while (i < left.size() && left[i] == 0) ++i;
        if (i == left.size()) break;
        std::size_t end = i, zeros = 0;
        int step = std::abs(left[i]);
        while (end + 1 < left.size() && zeros < gap) {
            step = std::max(step, std::abs(left[end + 1] - left[end]));
            ++end;
            zeros = left[end] == 0 ? zeros + 1 : 0;
        }
        std::printf("%d\n", step);
        i = end + 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "onset" && argc > 3) return onset(std::atoi(argv[2]), argv + 3);
    if (mode == "cut" && argc == 4) return cut(argv[2], std::atoi(argv[3]));
    if (mode == "jumps" && argc == 3) return jumps(argv[2]);
    std::fprintf(stderr, "usage: %s onset <timeout ms> <command...> | cut <wav> <places> | jumps <raw>\n", argv[0]);
    return 2;
}
