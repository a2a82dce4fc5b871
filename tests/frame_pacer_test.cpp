// When frames reach the screen: a fake clock and a screen that records what it
// was shown and when.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame_pacer.h"

namespace venmora {
namespace {

using namespace std::chrono_literals;
using TimePoint = FramePacer::TimePoint;
using Duration = FramePacer::Duration;

constexpr Duration kFrame = std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(1'000'000'000 / 60));

struct Shown {
    TimePoint at;
    std::uint32_t tag;
};

class FakeScreen final : public FramePacer::Screen {
public:
    TimePoint clock = TimePoint{} + 1000s;
    Duration overshoot{};  // how late a sleep wakes
    std::vector<TimePoint> sleeps;
    std::vector<Shown> shown;

    TimePoint now() override { return clock; }
    void sleepUntil(TimePoint when) override {
        sleeps.push_back(when);
        if (clock < when) clock = when + overshoot;
    }
    void present(const Image& frame) override { shown.push_back({clock, frame.pixels.at(0)}); }

    void pass(Duration d) { clock += d; }
};

// A canvas whose content says which drawing it holds.
Image canvasTagged(std::uint32_t tag) { return Image(1, 1, tag); }

// The pacer as the event loop drives it.
struct Rig {
    FakeScreen screen;
    FramePacer pacer{screen, kFrame};
    Image canvas = canvasTagged(0);

    void handler(const std::function<void()>& body) {
        const auto outer = pacer.handlerBegins();
        body();
        pacer.handlerEnds(outer, canvas);
    }
    void draw(std::uint32_t tag) { canvas.pixels[0] = tag; }
    // The event loop between events: shows what has come due.
    void loopAt(TimePoint t) {
        if (screen.clock < t) screen.clock = t;
        pacer.showDue();
    }
    // The event loop with no more events: every frame due is shown.
    void loopUntilShown() {
        while (auto due = pacer.due()) loopAt(*due);
    }
    // A frame goes on screen now; returns when.
    TimePoint frameShown() {
        pacer.showNow(canvas);
        return screen.clock;
    }
};

// Most cases start from a frame that has just gone on screen.
class FramePacerTest : public testing::Test, protected Rig {
protected:
    const TimePoint firstShown = frameShown();
};

// Whatever happens between two display frames outside an animation is shown
// at the next display frame, newest canvas only, and nothing sleeps for it.
TEST(FramePacer, NothingOutsideAnAnimationWaitsForTheDisplay) {
    struct Case {
        std::string what;
        std::function<void(Rig&)> act;
    };
    const std::vector<Case> cases = {
        {"a pointer move that prints", [](Rig& t) {
             t.handler([&] { t.draw(7); t.pacer.printed(); });
         }},
        {"a handler with a single refresh", [](Rig& t) {
             t.handler([&] { t.draw(7); t.pacer.refresh(t.canvas); });
         }},
        {"an expose", [](Rig& t) { t.draw(7); t.pacer.repaint(t.canvas); }},
        {"a storm of printing moves, then a refresh, then more moves", [](Rig& t) {
             for (std::uint32_t i = 1; i <= 40; ++i) {
                 t.handler([&] { t.draw(100 + i); t.pacer.printed(); });
                 t.screen.pass(100us);
             }
             t.handler([&] { t.draw(200); t.pacer.refresh(t.canvas); });
             for (std::uint32_t i = 1; i <= 40; ++i) {
                 t.handler([&] { t.draw(300 + i); t.pacer.printed(); });
                 t.screen.pass(100us);
             }
             t.draw(7);
             t.handler([&] { t.pacer.printed(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        FakeScreen& screen = rig.screen;
        FramePacer& pacer = rig.pacer;
        const TimePoint shownAt = rig.frameShown();
        screen.pass(1ms);

        c.act(rig);

        EXPECT_TRUE(screen.sleeps.empty()) << "something waited for the display";
        ASSERT_EQ(screen.shown.size(), 1u) << "shown again within the same display frame";
        ASSERT_TRUE(pacer.due().has_value());
        EXPECT_EQ(*pacer.due(), shownAt + kFrame);
        rig.loopAt(*pacer.due());
        ASSERT_EQ(screen.shown.size(), 2u);
        EXPECT_EQ(screen.shown[1].tag, 7u) << "the newest canvas is the one shown";
        EXPECT_EQ(screen.shown[1].at, shownAt + kFrame);
        EXPECT_FALSE(pacer.due().has_value()) << "the screen is up to date";
        EXPECT_TRUE(screen.sleeps.empty());
    }
}

// After an idle spell a single refresh goes on screen at once.
TEST_F(FramePacerTest, ARefreshAfterAnIdleSpellShowsAtOnce) {
    screen.pass(5s);
    const TimePoint pressAt = screen.clock;
    handler([&] { draw(3); pacer.refresh(canvas); });
    ASSERT_EQ(screen.shown.size(), 2u);
    EXPECT_EQ(screen.shown[1].tag, 3u);
    EXPECT_EQ(screen.shown[1].at, pressAt);
    EXPECT_TRUE(screen.sleeps.empty());
    EXPECT_FALSE(pacer.due().has_value());
}

// The start banner's slide-out: 52 frames inside one tick, then the record
// lines and the call banner. Every frame is shown, in order, one per display
// frame, counted from the first so that a sleep that wakes late never adds up.
TEST_F(FramePacerTest, EveryFrameOfASlideIsShownInOrderOnePerDisplayFrame) {
    screen.pass(1s);
    screen.overshoot = 150us;
    constexpr std::uint32_t kFrames = 54;
    handler([&] {
        for (std::uint32_t k = 1; k <= kFrames; ++k) {
            screen.pass(300us);  // the drawing of the frame
            draw(k);
            pacer.refresh(canvas);
        }
    });
    loopUntilShown();

    ASSERT_EQ(screen.shown.size(), kFrames + 1);
    const TimePoint first = screen.shown[1].at;
    for (std::uint32_t k = 1; k <= kFrames; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(screen.shown[k].tag, k);
        const Duration late = screen.shown[k].at - (first + (k - 1) * kFrame);
        EXPECT_GE(late, Duration::zero()) << "shown before its display frame";
        EXPECT_LE(late, 150us) << "lateness added up from frame to frame";
    }
}

// When the drawing between two frames takes longer than a display frame, the
// waiting frame goes on screen late, and the count starts afresh from it: the
// frames after it still come one display frame apart, with no rush to catch up.
TEST_F(FramePacerTest, ALateFrameStartsTheCountAfresh) {
    screen.pass(1s);
    handler([&] {
        draw(1);
        pacer.refresh(canvas);
        draw(2);
        pacer.refresh(canvas);
        screen.pass(3 * kFrame);  // frame 3 is slow to draw
        draw(3);
        pacer.refresh(canvas);
        draw(4);
        pacer.refresh(canvas);
    });
    loopUntilShown();

    ASSERT_EQ(screen.shown.size(), 5u);
    for (std::uint32_t k = 1; k <= 4; ++k) EXPECT_EQ(screen.shown[k].tag, k);
    const TimePoint t = screen.shown[1].at;
    EXPECT_EQ(screen.shown[2].at, t + 3 * kFrame);
    EXPECT_EQ(screen.shown[3].at, t + 4 * kFrame);
    EXPECT_EQ(screen.shown[4].at, t + 5 * kFrame);
}

// Text printed after a handler's last refresh shows after it, one display
// frame later, and the handler does not wait for that; a later handler's
// canvas replaces a waiting frame of an earlier one.
TEST_F(FramePacerTest, PrintedTextAfterARefreshAndLaterHandlers) {
    screen.pass(1ms);
    handler([&] {
        draw(1);
        pacer.refresh(canvas);
        draw(2);
        pacer.printed();
    });
    EXPECT_TRUE(screen.sleeps.empty());
    loopAt(firstShown + kFrame);
    loopAt(firstShown + 2 * kFrame);
    ASSERT_EQ(screen.shown.size(), 3u);
    EXPECT_EQ(screen.shown[1].tag, 1u);
    EXPECT_EQ(screen.shown[2].tag, 2u);
    EXPECT_EQ(screen.shown[2].at, firstShown + 2 * kFrame);

    // A single refresh waits for the next display frame; before it comes, a
    // move prints over the canvas: only the newer canvas is shown.
    screen.pass(1ms);
    handler([&] { draw(3); pacer.refresh(canvas); });
    screen.pass(1ms);
    handler([&] { draw(4); pacer.printed(); });
    loopAt(firstShown + 3 * kFrame);
    EXPECT_FALSE(pacer.due().has_value());
    ASSERT_EQ(screen.shown.size(), 4u);
    EXPECT_EQ(screen.shown[3].tag, 4u);
    EXPECT_TRUE(screen.sleeps.empty());
}

// An expose while a frame waits adds no frame of its own.
TEST_F(FramePacerTest, AnExposeWhileAFrameWaitsIsServedByThatFrame) {
    screen.pass(1ms);
    handler([&] { draw(5); pacer.refresh(canvas); });
    pacer.repaint(canvas);
    pacer.repaint(canvas);
    loopUntilShown();
    ASSERT_EQ(screen.shown.size(), 2u);
    EXPECT_EQ(screen.shown[1].tag, 5u);
    EXPECT_EQ(screen.shown[1].at, firstShown + kFrame);
}

}  // namespace
}  // namespace venmora
