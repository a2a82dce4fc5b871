// Helpers of bench/sound_bench.sh, which records what reaches a sound server
// (16-bit stereo at 44.1 kHz from parec, on stdin or in a file):
//
//   venmora_sound_probe onset <timeout ms> <wav file> <command...>
//       Reads the server's stream from stdin; once it has read for 100 ms it
//       runs the command (a press sent to the game) and prints the time in
//       microseconds from just before the command to the arrival of the first
//       sample of the wav file (16-bit mono), found by its shape, so that a
//       sound still playing or fading out is not taken for it. Then "quiet" or
//       "playing": whether something sounded just before the command. "none"
//       after the timeout.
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
#include <cmath>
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

constexpr int kServerRate = 44100;

// The sound as the server plays it: from its first sample that is not
// silence, brought to the server's rate by linear interpolation.
bool loadShape(const char* file, std::vector<double>& shape) {
    SDL_AudioSpec wavFormat{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file, &wavFormat, &buf, &len)) return false;
    const bool mono16 = wavFormat.format == AUDIO_S16SYS && wavFormat.channels == 1;
    std::vector<std::int16_t> in(len / 2);
    std::memcpy(in.data(), buf, in.size() * 2);
    SDL_FreeWAV(buf);
    if (!mono16) return false;
    const auto first = std::find_if(in.begin(), in.end(), [](std::int16_t v) { return v != 0; });
    in.erase(in.begin(), first);
    const double step = static_cast<double>(wavFormat.freq) / kServerRate;
    for (double at = 0; at + 1 < static_cast<double>(in.size()); at += step) {
        const auto k = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(k);
        shape.push_back(in[k] * (1 - f) + in[k + 1] * f);
    }
    return true;
}

int onset(int timeoutMs, const char* wav, char** command) {
    std::vector<double> shape;
    if (!loadShape(wav, shape)) {
        std::fprintf(stderr, "venmora_sound_probe: %s is not a 16-bit mono wave file\n", wav);
        return 1;
    }
    // Compared from 5 to 15 ms into the sound: the sound cut off has faded
    // away by then, and the resampler has settled.
    constexpr std::size_t kFrom = kServerRate * 5 / 1000, kTo = kServerRate * 15 / 1000;
    if (shape.size() < kTo) return 1;
    double shapeEnergy = 0;
    for (std::size_t k = kFrom; k < kTo; ++k) shapeEnergy += shape[k] * shape[k];

    std::vector<std::int16_t> block(128);  // 64 frames, 1.5 ms
    std::vector<double> heard;              // left channel since the command
    std::vector<Clock::time_point> arrived; // per frame of `heard`
    const Clock::time_point began = Clock::now();
    Clock::time_point pressed{}, lastSound{};
    pid_t child = 0;
    long long result = -1;
    bool playing = false;
    std::size_t tried = 0;  // start frames ruled out so far
    while (Clock::now() - began < std::chrono::milliseconds(100 + timeoutMs) && result < 0) {
        const ssize_t n = ::read(0, block.data(), block.size() * sizeof(std::int16_t));
        if (n <= 0) break;
        const auto now = Clock::now();
        const std::size_t frames = static_cast<std::size_t>(n) / (2 * sizeof(std::int16_t));
        if (child == 0) {
            for (std::size_t f = 0; f < frames; ++f)
                if (block[2 * f] != 0) lastSound = now;
            // What came before is what was queued, read and dropped.
            if (now - began < std::chrono::milliseconds(100)) continue;
            playing = now - lastSound < std::chrono::milliseconds(20);
            pressed = Clock::now();
            if (posix_spawnp(&child, command[0], nullptr, nullptr, command, environ) != 0) {
                std::perror("venmora_sound_probe: cannot run the command");
                return 1;
            }
            continue;
        }
        for (std::size_t f = 0; f < frames; ++f) {
            heard.push_back(block[2 * f]);
            arrived.push_back(now);
        }
        for (; tried + kTo <= heard.size(); ++tried) {
            double dot = 0, energy = 0;
            for (std::size_t k = kFrom; k < kTo; ++k) {
                dot += heard[tried + k] * shape[k];
                energy += heard[tried + k] * heard[tried + k];
            }
            // The same shape at about the same loudness.
            if (energy > 0 && dot / std::sqrt(energy * shapeEnergy) > 0.95 && energy > shapeEnergy / 4 &&
                energy < shapeEnergy * 4) {
                result = std::chrono::duration_cast<std::chrono::microseconds>(arrived[tried] - pressed).count();
                break;
            }
        }
    }
    if (child != 0) waitpid(child, nullptr, 0);
    if (result < 0)
        std::puts("none");
    else
        std::printf("%lld %s\n", result, playing ? "playing" : "quiet");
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
    if (mode == "onset" && argc > 4) return onset(std::atoi(argv[2]), argv[3], argv + 4);
    if (mode == "cut" && argc == 4) return cut(argv[2], std::atoi(argv[3]));
    if (mode == "jumps" && argc == 3) return jumps(argv[2]);
    std::fprintf(stderr, "usage: %s onset <timeout ms> <wav> <command...> | cut <wav> <places> | jumps <raw>\n", argv[0]);
    return 2;
}
