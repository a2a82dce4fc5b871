// Two-hand mode, showing the hands: the presses of the player's first and second
// hands, and the computer's two hands from aitew with the exact odds of the second.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fake_host.h"
#include "form1.h"
#include "twohand_support.h"

namespace venmora {
namespace {

using testing::Banner;
using testing::FakeHost;
using testing::Panel;
using testing::Screen;

auto fields(const Form1& f) {
    return std::make_tuple(f.phase, f.youscore, f.cpscore, f.slidex, f.tick, f.pick, f.cphand1, f.cpkeep, f.cphand2,
                           f.outcome, f.youhand1, f.youhand2, f.timer1Enabled());
}

class TwoHandTable : public ::testing::Test {
protected:
    FakeHost host;
    Pictures pics = testing::markedPictures();
    Form1 form{host, pics};

    // A round opens the way every later round does: the previous round's second tick.
    void openRound() {
        form.phase = 13;
        form.tick = 1;
        form.Timer1_Timer();
        ASSERT_EQ(form.phase, 7);
        host.clearRecords();
        host.keepFrames = true;
    }
    Screen screen() const { return testing::readScreen(form.canvas(), pics); }
    Screen frame(std::size_t i) const { return testing::readScreen(host.frames.at(i), pics); }
};

struct PressCase {
    std::int16_t phase;  // 7 or 9
    float x, y;
    std::int16_t hand;   // the button hit, 0 for none
};

std::ostream& operator<<(std::ostream& os, const PressCase& c) {
    return os << "phase " << c.phase << " at (" << c.x << "," << c.y << ")";
}

class HandPress : public TwoHandTable, public ::testing::WithParamInterface<PressCase> {};

TEST_P(HandPress, HitShowsBothHandsOfTheTurnAndMissChangesNothing) {
    const PressCase c = GetParam();
    openRound();
    if (c.phase == 9) {
        host.rng.hands = {1};             // the computer's first hand: rock, not the counter of rock
        form.Form_MouseDown(1, 0, 50, 400);  // the player's first hand: rock
        ASSERT_EQ(form.phase, 9);
        host.clearRecords();
        host.rng = {};
        host.rng.percents = {20};  // plays the counter hand, paper
    } else {
        host.rng.hands = {2};
    }
    const auto before = fields(form);
    const Image canvasBefore = form.canvas();

    form.Form_MouseDown(2, 1, c.x, c.y);  // any button, any shift

    if (c.hand == 0) {
        auto expected = before;
        std::get<5>(expected) = 0;  // pick
        EXPECT_EQ(fields(form), expected);
        EXPECT_EQ(form.canvas(), canvasBefore);
        EXPECT_TRUE(host.events.empty());
        EXPECT_EQ(host.rng.totalDraws(), 0);
        return;
    }

    EXPECT_EQ(form.pick, c.hand);
    // The first hand, the banner and the computer's hand reach the screen together,
    // at aitew's refresh; the press refreshes once more.
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(host.frames[0], host.frames[1]);
    if (c.phase == 7) {
        EXPECT_EQ(form.phase, 9);
        EXPECT_EQ(form.youhand1, c.hand);
        EXPECT_EQ(form.cphand1, 2);
        EXPECT_EQ(form.tick, 2);
        EXPECT_EQ(host.events, (std::vector<std::string>{"sound pon3.wav", "draw hand", "refresh", "refresh"}));
        Screen want;
        want.youFirst = c.hand;
        want.cpFirst = 2;
        want.banner = Banner::Pon;
        EXPECT_EQ(frame(0), want);
        // Nothing of the "じゃんけん" banner is left anywhere in the cleared strip.
        for (int y = 170; y < 487; ++y)
            for (int x = 75; x < 325; ++x) ASSERT_NE(form.canvas().at(x, y), testing::kJankenColour) << x << "," << y;
    } else {
        EXPECT_EQ(form.phase, 11);
        EXPECT_EQ(form.youhand1, 1);
        EXPECT_EQ(form.youhand2, c.hand);
        EXPECT_EQ(form.cphand2, 3);
        EXPECT_EQ(form.tick, 0);
        EXPECT_TRUE(form.timer1Enabled());
        EXPECT_EQ(host.events,
                  (std::vector<std::string>{"sound pon3.wav", "draw percent", "refresh", "timer on", "refresh"}));
        Screen want;
        want.youFirst = 1;
        want.youSecond = c.hand;
        want.cpFirst = 1;
        want.cpSecond = 3;
        want.banner = Banner::Pon;  // the first press's banner stays
        EXPECT_EQ(frame(0), want);
    }
}

std::vector<PressCase> pressCases() {
    const struct {
        float x, y;
        std::int16_t hand;
    } points[] = {
        {42, 389, 1},  {116, 459, 1}, {79.5f, 420, 1}, {142, 389, 2}, {216, 459, 2}, {242, 389, 3}, {316, 459, 3},
        {41, 420, 0},  {117, 420, 0}, {141, 420, 0},   {217, 420, 0}, {241, 420, 0}, {317, 420, 0}, {80, 388, 0},
        {80, 460, 0},  {116.5f, 400, 0}, {100, 300, 0},  // on the player's own first hand
    };
    std::vector<PressCase> cases;
    for (std::int16_t phase : {std::int16_t{7}, std::int16_t{9}})
        for (const auto& p : points) cases.push_back({phase, p.x, p.y, p.hand});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Buttons, HandPress, ::testing::ValuesIn(pressCases()));

TEST_F(TwoHandTable, SameButtonTwiceGivesThePlayerTwoEqualHandsButTheComputerNever) {
    openRound();
    host.rng.hands = {3, 1};    // first hand paper; the second hand's loop draws rock
    host.rng.percents = {90};  // paper is not the counter of paper (scissors), and 90 leads to the loop
    form.Form_MouseDown(1, 0, 180, 420);
    form.Form_MouseDown(1, 0, 180, 420);
    EXPECT_EQ(std::make_tuple(form.youhand1, form.youhand2, form.cphand1, form.cphand2),
              std::make_tuple(std::int16_t{2}, std::int16_t{2}, std::int16_t{3}, std::int16_t{1}));
    Screen want;
    want.youFirst = 2;
    want.youSecond = 2;
    want.cpFirst = 3;
    want.cpSecond = 1;
    want.banner = Banner::Pon;
    EXPECT_EQ(screen(), want);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"pon3.wav", "pon3.wav"}));
}

// --- aitew ----------------------------------------------------------------------

TEST_F(TwoHandTable, AitewOutsidePhasesEightAndTenChangesNothing) {
    form.youhand1 = 1;
    form.cphand1 = 2;
    form.cphand2 = 3;
    for (std::int16_t phase = 0; phase <= 15; ++phase) {
        if (phase == 8 || phase == 10) continue;
        form.phase = phase;
        const auto before = fields(form);
        const Image canvasBefore = form.canvas();
        form.aitew();
        EXPECT_EQ(fields(form), before) << "phase " << phase;
        EXPECT_EQ(form.canvas(), canvasBefore) << "phase " << phase;
    }
    EXPECT_TRUE(host.events.empty());  // no draw either: nothing is scripted, so one would have thrown
}

struct SecondHandCase {
    std::int16_t youhand1, cphand1;
    std::vector<std::int16_t> percents, hands;
    std::int16_t cphand2;
    int handDraws;
};

// The draws the second hand makes and what each sequence gives.
TEST_F(TwoHandTable, SecondHandDrawsPercentOnlyWhenTheFirstIsNotTheCounterThenRedrawsAgainstTheFirstOnly) {
    const SecondHandCase cases[] = {
        // Rock's counter is paper (3). First hand rock: percentage first.
        {1, 1, {0}, {}, 3, 0},
        {1, 1, {74}, {}, 3, 0},
        {1, 1, {75}, {2}, 2, 1},
        {1, 1, {99}, {1, 1, 3}, 3, 3},  // the loop may land on the counter hand
        {1, 2, {80}, {1}, 1, 1},        // the player's own hand is no obstacle to the loop
        // First hand already the counter: no percentage, straight to the loop.
        {1, 3, {}, {3, 3, 1}, 1, 3},
        {2, 1, {}, {2}, 2, 1},
        {3, 2, {}, {1}, 1, 1},
        // Scissors' counter is rock; paper's is scissors.
        {2, 3, {10}, {}, 1, 0},
        {3, 3, {74}, {}, 2, 0},
    };
    for (const SecondHandCase& c : cases) {
        host.rng = {};
        host.rng.percents.assign(c.percents.begin(), c.percents.end());
        host.rng.hands.assign(c.hands.begin(), c.hands.end());
        form.phase = 10;
        form.youhand1 = c.youhand1;
        form.cphand1 = c.cphand1;
        form.aitew();
        const std::string what = "youhand1 " + std::to_string(c.youhand1) + " cphand1 " + std::to_string(c.cphand1) +
                                 " percent " + (c.percents.empty() ? "none" : std::to_string(c.percents[0]));
        EXPECT_EQ(form.cphand2, c.cphand2) << what;
        EXPECT_EQ(host.rng.percentDraws, static_cast<int>(c.percents.size())) << what;
        EXPECT_EQ(host.rng.handDraws, c.handDraws) << what;
        EXPECT_EQ(form.phase, 11) << what;
        EXPECT_EQ(form.tick, 0) << what;
        EXPECT_TRUE(form.timer1Enabled()) << what;
    }
}

// A probability as a fraction, exact.
struct Odds {
    long num, den;
    friend bool operator==(const Odds& a, const Odds& b) { return a.num * b.den == b.num * a.den; }
    friend std::ostream& operator<<(std::ostream& os, const Odds& o) { return os << o.num << "/" << o.den; }
};

// The distribution of the computer's second hand, from running aitew over every
// value each draw can take. A hand draw that repeats the first hand sends the
// loop back to its start, so the loop's outcome is the distribution of the draws
// that end it; each percentage is 1/100 of the whole.
class SecondHandOdds : public TwoHandTable {
protected:
    std::int16_t run(std::int16_t youhand1, std::int16_t cphand1, std::int16_t youhand2, std::int16_t score,
                     std::vector<std::int16_t> percents, std::vector<std::int16_t> hands, int& percentDraws,
                     int& handDraws) {
        host.rng = {};
        host.rng.percents.assign(percents.begin(), percents.end());
        host.rng.hands.assign(hands.begin(), hands.end());
        form.phase = 10;
        form.youhand1 = youhand1;
        form.cphand1 = cphand1;
        form.youhand2 = youhand2;
        form.youscore = score;
        form.cpscore = score;
        form.pick = youhand2;
        form.aitew();
        percentDraws = host.rng.percentDraws;
        handDraws = host.rng.handDraws;
        return form.cphand2;
    }

    // P(second hand = x) for x = 1..3.
    std::vector<Odds> odds(std::int16_t youhand1, std::int16_t cphand1, std::int16_t youhand2, std::int16_t score) {
        // The loop alone: which first draws end it, with what.
        long loopEnds[4] = {};
        long loopEnding = 0;
        for (std::int16_t d = 1; d <= 3; ++d) {
            const std::int16_t other = d == cphand1 ? static_cast<std::int16_t>(cphand1 % 3 + 1) : d;
            int p = 0, h = 0;
            // A percentage of 99, if one is drawn at all, leads into the loop.
            const std::int16_t got = run(youhand1, cphand1, youhand2, score, {99}, {d, other}, p, h);
            if (h == 1) {
                ++loopEnds[got];
                ++loopEnding;
            } else {
                EXPECT_EQ(d, cphand1);  // drew again only because it repeated the first hand
                EXPECT_EQ(got, other);
            }
        }
        // The percentage: which values give the hand straight away.
        long direct[4] = {};
        long toLoop = 0;
        bool percentDrawn = false;
        for (std::int16_t r = 0; r <= 99; ++r) {
            int p = 0, h = 0;
            const std::int16_t loopHand = cphand1 % 3 + 1;
            const std::int16_t got = run(youhand1, cphand1, youhand2, score, {r}, {loopHand}, p, h);
            if (p == 0) break;  // no percentage in this round
            percentDrawn = true;
            if (h == 0)
                ++direct[got];
            else
                ++toLoop;
        }
        std::vector<Odds> result(4, Odds{0, 1});
        for (int x = 1; x <= 3; ++x) {
            if (percentDrawn)
                result[static_cast<std::size_t>(x)] = {direct[x] * loopEnding + toLoop * loopEnds[x], 100 * loopEnding};
            else
                result[static_cast<std::size_t>(x)] = {loopEnds[x], loopEnding};
        }
        return result;
    }
};

TEST_F(SecondHandOdds, SevenEighthsCounterWhenTheFirstMissesItOneHalfEachOtherwise) {
    const std::int16_t counterOf[4] = {0, 3, 1, 2};
    // The player's second hand and the scores change nothing.
    const std::tuple<std::int16_t, std::int16_t> contexts[] = {{1, 0}, {3, 19}, {2, 12}};
    for (std::int16_t you = 1; you <= 3; ++you) {
        long counterNum = 0;  // P(second = counter) over a uniform first hand, in 24ths
        long pairHasCounter = 0;
        for (std::int16_t cp1 = 1; cp1 <= 3; ++cp1) {
            std::vector<Odds> first;
            for (const auto& [you2, score] : contexts) {
                const std::vector<Odds> o = odds(you, cp1, you2, score);
                if (first.empty()) first = o;
                for (std::size_t x = 1; x <= 3; ++x)
                    EXPECT_EQ(o[x], first[x]) << "you " << you << " cp1 " << cp1 << " you2 " << you2 << " score "
                                              << score << " hand " << x;
            }
            const std::int16_t counter = counterOf[you];
            for (std::int16_t x = 1; x <= 3; ++x) {
                const Odds want = x == cp1         ? Odds{0, 1}
                                  : cp1 == counter   ? Odds{1, 2}
                                  : x == counter     ? Odds{7, 8}
                                                     : Odds{1, 8};
                EXPECT_EQ(first[static_cast<std::size_t>(x)], want)
                    << "you " << you << " cp1 " << cp1 << " second " << x;
            }
            const Odds c = first[static_cast<std::size_t>(counter)];
            counterNum += c.num * 8 / c.den;  // eighths of each first hand's third: 24ths
            pairHasCounter += cp1 == counter ? 8 : c.num * 8 / c.den;
        }
        EXPECT_EQ((Odds{counterNum, 24}), (Odds{7, 12})) << "you " << you;
        EXPECT_EQ((Odds{pairHasCounter, 24}), (Odds{11, 12})) << "you " << you;
    }
}

TEST_F(TwoHandTable, ComputerFirstHandIsOneDrawShownAtItsPlace) {
    for (std::int16_t h = 1; h <= 3; ++h) {
        openRound();
        host.rng = {};
        host.rng.hands = {h};
        form.youscore = 19;  // nothing of the state is read for it
        form.Form_MouseDown(0, 0, 300, 400);
        EXPECT_EQ(form.cphand1, h);
        EXPECT_EQ(host.rng.totalDraws(), 1);
        EXPECT_EQ(screen().cpFirst, h);
        EXPECT_EQ(screen().youFirst, 3);
        form.youscore = 0;
    }
}

}  // namespace
}  // namespace venmora
