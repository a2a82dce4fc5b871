#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "host.h"
#include "random_source.h"

namespace venmora::testing {

// A random source that hands out scripted values first, then (optionally) falls
// back to a seeded generator. Running dry without a fallback is a test failure.
class ScriptedRandom final : public RandomSource {
public:
    std::deque<std::int16_t> hands, percents, coins, comments;
    std::optional<std::mt19937> fallback;
    int handDraws = 0, percentDraws = 0, coinDraws = 0, commentDraws = 0;

    void seedFallback(unsigned seed) { fallback.emplace(seed); }

    std::int16_t hand() override { ++handDraws; return take(hands, 1, 3, "hand"); }
    std::int16_t percent() override { ++percentDraws; return take(percents, 0, 99, "percent"); }
    std::int16_t coin() override { ++coinDraws; return take(coins, 0, 1, "coin"); }
    std::int16_t commentIndex() override { ++commentDraws; return take(comments, 0, 11, "comment index"); }
    int totalDraws() const { return handDraws + percentDraws + coinDraws + commentDraws; }

private:
    std::int16_t take(std::deque<std::int16_t>& q, int lo, int hi, const char* what) {
        if (!q.empty()) {
            std::int16_t v = q.front();
            q.pop_front();
            return v;
        }
        if (fallback) return static_cast<std::int16_t>(std::uniform_int_distribution<int>(lo, hi)(*fallback));
        throw std::logic_error(std::string("scripted random source ran out of ") + what + " draws");
    }
};

// Passes each draw on to a ScriptedRandom, saying first in the host's event log
// which kind of draw it was, so tests can see a draw's place among the sounds
// and refreshes.
class LoggedRandom final : public RandomSource {
public:
    LoggedRandom(ScriptedRandom& source, std::function<void(std::string)> log)
        : source_(source), log_(std::move(log)) {}
    std::int16_t hand() override { log_("draw hand"); return source_.hand(); }
    std::int16_t percent() override { log_("draw percent"); return source_.percent(); }
    std::int16_t coin() override { log_("draw coin"); return source_.coin(); }
    std::int16_t commentIndex() override { log_("draw comment"); return source_.commentIndex(); }

private:
    ScriptedRandom& source_;
    std::function<void(std::string)> log_;
};

struct PrintCall {
    int x, y, points;
    std::uint32_t colour;
    std::string text;
};

// The headless platform: records everything the game asks of it, never waits.
class FakeHost final : public Host {
public:
    // Screen of 1024 x 768 pixels unless a test says otherwise.
    double screenWidth = 1024 * 15.0, screenHeight = 768 * 15.0;
    std::vector<double> windowLefts, windowTops;

    int refreshCount = 0;
    bool keepFrames = false;          // keep a copy of the canvas at every refresh
    bool copyLastFrame = true;        // long runs turn this off to save the copy
    std::vector<Image> frames;
    Image lastFrame;

    std::vector<PrintCall> prints;
    // Optional real text drawing (set by tests that look at glyph pixels).
    std::function<void(Image&, int, int, int, std::uint32_t, std::string_view)> textDrawer;

    std::vector<std::string> sounds;
    std::vector<unsigned> soundFlags;  // beside sounds, one for each
    std::vector<bool> timerSwitches;
    bool timerEnabled = false;
    std::vector<std::string> messageBoxes;
    std::function<void()> whileMessageBoxOpen;  // e.g. deliver a tick while the notice is up
    bool ended = false;

    ScriptedRandom rng;

    // Refreshes, prints, sounds, timer switches, random draws, boxes and the exit
    // in the order they came.
    std::vector<std::string> events;
    // Called with each event as it is logged, while the game is still inside the
    // call: for looking at the match state at that moment.
    std::function<void(const std::string&)> onEvent;

    FakeHost() = default;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    double screenWidthTwips() const override { return screenWidth; }
    double screenHeightTwips() const override { return screenHeight; }
    void setWindowLeft(double t) override { windowLefts.push_back(t); }
    void setWindowTop(double t) override { windowTops.push_back(t); }

    void refresh(const Image& canvas) override {
        ++refreshCount;
        if (copyLastFrame) lastFrame = canvas;
        if (keepFrames) frames.push_back(canvas);
        log("refresh");
    }
    void print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) override {
        prints.push_back({x, y, points, colour, std::string(utf8)});
        if (textDrawer) textDrawer(canvas, x, y, points, colour, utf8);
        log("print " + std::string(utf8));
    }
    void setTimerEnabled(bool enabled) override {
        timerEnabled = enabled;
        timerSwitches.push_back(enabled);
        log(enabled ? "timer on" : "timer off");
    }
    // The game never waits for a sound: anything but SND_ASYNC fails the test.
    void sndPlaySound(const char* file, unsigned flags) override {
        sounds.emplace_back(file);
        soundFlags.push_back(flags);
        if (flags != SND_ASYNC)
            throw std::logic_error(std::string(file) + " played with flags " + std::to_string(flags) +
                                   ", not SND_ASYNC alone");
        log(std::string("sound ") + file);
    }
    void messageBox(std::string_view text) override {
        messageBoxes.emplace_back(text);
        log("box " + std::string(text));
        if (whileMessageBoxOpen) whileMessageBoxOpen();
    }
    void endProgram() override {
        ended = true;
        log("end");
    }
    RandomSource& random() override { return loggedRng_; }

    void clearRecords() {
        refreshCount = 0;
        frames.clear();
        prints.clear();
        sounds.clear();
        soundFlags.clear();
        timerSwitches.clear();
        messageBoxes.clear();
        events.clear();
    }

private:
    void log(std::string what) {
        events.push_back(std::move(what));
        if (onEvent) onEvent(events.back());
    }
    LoggedRandom loggedRng_{rng, [this](std::string what) { log(std::move(what)); }};
};

}  // namespace venmora::testing
