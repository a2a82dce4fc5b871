// Two-hand mode, withdrawal and judging: the prompt, the withdrawal press with the
// computer's decision, hikome, and the two ticks that close the round.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "fake_host.h"
#include "form1.h"
#include "judging.h"
#include "twohand_support.h"

namespace venmora {
namespace {

using testing::Banner;
using testing::FakeHost;
using testing::Panel;
using testing::Screen;

constexpr std::int16_t kCounterOf[4] = {0, 3, 1, 2};
constexpr float kButtonX[4] = {0, 80, 180, 280};

auto fields(const Form1& f) {
    return std::make_tuple(f.phase, f.youscore, f.cpscore, f.tick, f.pick, f.cphand1, f.cpkeep, f.cphand2,
                           f.youhand1, f.youhand2, f.timer1Enabled());
}

bool anyPixel(const Image& c, std::uint32_t colour) {
    return std::find(c.pixels.begin(), c.pixels.end(), colour) != c.pixels.end();
}

class TwoHandRound : public ::testing::Test {
protected:
    FakeHost host;
    Pictures pics = testing::markedPictures();
    Form1 form{host, pics};

    // Opens a round as the previous round's second tick does, then shows the four
    // hands through the two presses, scripting the computer's draws.
    void showHands(std::int16_t you1, std::int16_t you2, std::int16_t cp1, std::int16_t cp2) {
        ASSERT_NE(cp1, cp2);
        form.phase = 13;
        form.tick = 1;
        form.Timer1_Timer();
        ASSERT_EQ(form.phase, 7);
        host.rng.hands = {cp1};
        if (cp1 == kCounterOf[you1]) {
            host.rng.hands.push_back(cp2);
        } else if (cp2 == kCounterOf[you1]) {
            host.rng.percents = {0};
        } else {
            host.rng.percents = {99};
            host.rng.hands.push_back(cp2);
        }
        form.Form_MouseDown(1, 0, kButtonX[you1], 420);
        form.Form_MouseDown(1, 0, kButtonX[you2], 420);
        ASSERT_EQ(form.phase, 11);
        ASSERT_EQ(std::make_tuple(form.cphand1, form.cphand2), std::make_tuple(cp1, cp2));
    }
    void prompt() {
        form.Timer1_Timer();
        ASSERT_EQ(form.phase, 12);
        host.clearRecords();
        host.keepFrames = true;
    }
    Screen screen() const { return testing::readScreen(form.canvas(), pics); }
};

TEST_F(TwoHandRound, PromptComesAtTheFirstTickOverTheButtonsAndWaitsWithTheTimerOff) {
    showHands(1, 2, 2, 3);
    host.clearRecords();
    form.Timer1_Timer();

    EXPECT_EQ(form.phase, 12);
    EXPECT_EQ(form.tick, 1);
    EXPECT_FALSE(form.timer1Enabled());
    EXPECT_EQ(host.events, (std::vector<std::string>{"timer off", "sound kotti3.wav",
                                                     "print 引っ込める方の手をクリック！", "refresh"}));
    ASSERT_EQ(host.prints.size(), 1u);
    const testing::PrintCall& p = host.prints[0];
    EXPECT_EQ(std::make_tuple(p.x, p.y, p.points, p.colour), std::make_tuple(30, 412, 14, kWhite));
    // Fourteen characters, the last the full-width exclamation mark.
    EXPECT_EQ(p.text.size(), 14u * 3u);
    EXPECT_EQ(p.text.substr(p.text.size() - 3), "\xEF\xBC\x81");

    Screen want;
    want.youFirst = 1;
    want.youSecond = 2;
    want.cpFirst = 2;
    want.cpSecond = 3;
    want.banner = Banner::Kotti;
    want.panel = Panel::Black;
    EXPECT_EQ(screen(), want);
    EXPECT_FALSE(anyPixel(form.canvas(), testing::kPonColour));

    // Nothing more happens however long the game waits.
    host.clearRecords();
    form.Timer1_Timer();
    EXPECT_EQ(form.phase, 12);
    EXPECT_TRUE(host.events.empty());
}

struct WithdrawPoint {
    float x, y;
    int withdrawn;  // 1 the first hand, 2 the second, 0 none
};

std::ostream& operator<<(std::ostream& os, const WithdrawPoint& w) { return os << "(" << w.x << "," << w.y << ")"; }

class WithdrawalPress : public TwoHandRound, public ::testing::WithParamInterface<WithdrawPoint> {};

// Rock and paper against the computer's scissors and paper; the computer keeps its
// scissors. Taking back the rock loses, taking back the paper wins.
TEST_P(WithdrawalPress, HitWithdrawsThatHandAndJudgesTheRestMissOnlyRefreshes) {
    const WithdrawPoint w = GetParam();
    showHands(1, 3, 2, 3);
    prompt();
    host.rng.coins = {1};  // at 0 to 0 the computer tosses for these pairs
    const auto before = fields(form);
    const Image canvasBefore = form.canvas();

    form.Form_MouseDown(1, 0, w.x, w.y);

    if (w.withdrawn == 0) {
        EXPECT_EQ(host.events, std::vector<std::string>{"refresh"});
        EXPECT_EQ(fields(form), before);
        EXPECT_EQ(form.canvas(), canvasBefore);
        // A later press on a hand is still taken.
        form.Form_MouseDown(1, 0, 100, 300);
        EXPECT_EQ(form.phase, 13);
        EXPECT_EQ(form.youhand1, 0);
        return;
    }

    EXPECT_EQ(form.phase, 13);
    EXPECT_EQ(form.tick, 0);
    EXPECT_TRUE(form.timer1Enabled());
    EXPECT_EQ(form.cpkeep, 1);
    EXPECT_EQ(std::make_tuple(form.cphand1, form.cphand2), std::make_tuple(std::int16_t{2}, std::int16_t{0}));
    // Both withdrawals, the banner and the panel come in one refresh; the sound starts after it.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"draw coin", "refresh", "sound pon3.wav", "timer on", "refresh"}));
    ASSERT_EQ(host.frames.size(), 2u);

    Screen want;
    want.cpFirst = 2;
    want.banner = Banner::Pon;
    if (w.withdrawn == 1) {
        EXPECT_EQ(std::make_tuple(form.youhand1, form.youhand2), std::make_tuple(std::int16_t{0}, std::int16_t{3}));
        EXPECT_EQ(std::make_tuple(form.youscore, form.cpscore), std::make_tuple(std::int16_t{2}, std::int16_t{4}));
        want.youSecond = 3;
        want.panel = Panel::Lose;
    } else {
        EXPECT_EQ(std::make_tuple(form.youhand1, form.youhand2), std::make_tuple(std::int16_t{1}, std::int16_t{0}));
        EXPECT_EQ(std::make_tuple(form.youscore, form.cpscore), std::make_tuple(std::int16_t{3}, std::int16_t{2}));
        want.youFirst = 1;
        want.panel = Panel::Win;
    }
    EXPECT_EQ(testing::readScreen(host.frames[0], pics), want);
    EXPECT_FALSE(anyPixel(form.canvas(), testing::kKottiColour));
}

// The hit rectangles run one pixel past the hands, to x 155 and 280 and y 328.
INSTANTIATE_TEST_SUITE_P(Edges, WithdrawalPress,
                         ::testing::Values(WithdrawPoint{80, 260, 1}, WithdrawPoint{155, 328, 1},
                                           WithdrawPoint{205, 260, 2}, WithdrawPoint{280, 328, 2},
                                           WithdrawPoint{79, 300, 0}, WithdrawPoint{156, 300, 0},
                                           WithdrawPoint{204, 300, 0}, WithdrawPoint{281, 300, 0},
                                           WithdrawPoint{100, 259, 0}, WithdrawPoint{100, 329, 0},
                                           WithdrawPoint{155.5f, 300, 0}, WithdrawPoint{180, 300, 0},
                                           // the hand buttons withdraw nothing
                                           WithdrawPoint{80, 420, 0}, WithdrawPoint{180, 420, 0},
                                           WithdrawPoint{280, 420, 0}));

TEST_F(TwoHandRound, TwoEqualHandsLoseOnlyThePressedOneFromTheBoard) {
    showHands(2, 2, 1, 3);
    prompt();
    host.rng.coins = {0, 0};
    form.Form_MouseDown(1, 0, 240, 300);
    EXPECT_EQ(std::make_tuple(form.youhand1, form.youhand2), std::make_tuple(std::int16_t{2}, std::int16_t{0}));
    EXPECT_EQ(screen().youFirst, 2);
    EXPECT_EQ(screen().youSecond, 0);
}

// --- The computer decides with both of the player's hands in place ------------------

struct DecisionCase {
    std::int16_t you1, you2, cp1, cp2, youscore, cpscore;
    std::int16_t cpkeep;  // what the computer's rule gives with both hands seen
};

class ComputerSeesBothHands : public ::testing::TestWithParam<DecisionCase> {};

// Each case decides without a coin, so a draw would end the test; and the
// decision must come out the same whichever hand the player takes back.
TEST_P(ComputerSeesBothHands, WhicheverHandIsWithdrawn) {
    const DecisionCase c = GetParam();
    for (int withdrawn = 1; withdrawn <= 2; ++withdrawn) {
        FakeHost host;
        Form1 form(host, testing::markedPictures());
        form.phase = 12;
        form.youhand1 = c.you1;
        form.youhand2 = c.you2;
        form.cphand1 = c.cp1;
        form.cphand2 = c.cp2;
        form.youscore = c.youscore;
        form.cpscore = c.cpscore;
        form.cpkeep = static_cast<std::int16_t>(c.cpscore + 1);  // as the pips leave it
        form.Form_MouseDown(1, 0, withdrawn == 1 ? 100.0f : 240.0f, 300);

        SCOPED_TRACE("withdrawn " + std::to_string(withdrawn));
        EXPECT_EQ(form.cpkeep, c.cpkeep);
        const std::int16_t kept = c.cpkeep == 1 ? c.cp1 : c.cp2;
        EXPECT_EQ(c.cpkeep == 1 ? form.cphand2 : form.cphand1, 0);
        const std::int16_t youKept = withdrawn == 1 ? c.you2 : c.you1;
        const RoundResult r = judgeRound(youKept, kept);
        EXPECT_EQ(form.youscore, c.youscore + r.youPoints);
        EXPECT_EQ(form.cpscore, c.cpscore + r.cpPoints);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ComputerSeesBothHands,
    ::testing::Values(DecisionCase{1, 2, 1, 3, 19, 5, 0},    // rock+scissors at 19: keeps paper
                      DecisionCase{2, 1, 3, 1, 19, 5, 1},    // the same pairs the other way round
                      DecisionCase{1, 1, 1, 2, 3, 3, 1},     // two rocks, low scores: withdraws scissors
                      DecisionCase{2, 3, 2, 1, 19, 0, 0},    // scissors+paper at 19: keeps rock
                      DecisionCase{1, 3, 3, 1, 15, 17, 1},   // rock+paper against itself at 15: keeps paper
                      DecisionCase{3, 3, 1, 3, 18, 17, 1}));  // two papers at 18 to 17: keeps rock

// --- hikome ---------------------------------------------------------------------------

TEST(Hikome, WithdrawsTheComputersHandByCpkeepAndJudgesTheSums) {
    for (std::int16_t cpkeep : {std::int16_t{0}, std::int16_t{1}, std::int16_t{7}})
        for (std::int16_t you = 1; you <= 3; ++you)
            for (std::int16_t cp = 1; cp <= 3; ++cp)
                for (bool youFirstKept : {true, false}) {
                    FakeHost host;
                    const Pictures pics = testing::markedPictures();
                    Form1 form(host, pics);
                    const std::int16_t other = static_cast<std::int16_t>(cp % 3 + 1);
                    form.phase = 13;
                    form.youhand1 = youFirstKept ? you : std::int16_t{0};
                    form.youhand2 = youFirstKept ? std::int16_t{0} : you;
                    form.cphand1 = cpkeep == 0 ? other : cp;
                    form.cphand2 = cpkeep == 0 ? cp : other;
                    form.cpkeep = cpkeep;
                    form.youscore = 4;
                    form.cpscore = 6;
                    form.tick = 1;
                    form.hikome();

                    SCOPED_TRACE("cpkeep " + std::to_string(cpkeep) + " you " + std::to_string(you) + " cp " +
                                 std::to_string(cp));
                    const bool firstGoes = cpkeep == 0;
                    EXPECT_EQ(firstGoes ? form.cphand1 : form.cphand2, 0);
                    EXPECT_EQ(firstGoes ? form.cphand2 : form.cphand1, cp);
                    // The canvas starts black: only the withdrawn hand's place now shows the board.
                    EXPECT_TRUE(testing::showsBoard(form.canvas(), pics.Picture1,
                                                    firstGoes ? board::kComputerFirst : board::kComputerSecond));
                    EXPECT_FALSE(testing::showsBoard(form.canvas(), pics.Picture1,
                                                     firstGoes ? board::kComputerSecond : board::kComputerFirst));
                    const RoundResult r = judgeRound(you, cp);
                    EXPECT_TRUE(testing::uniform(form.canvas(), board::kPanelArea,
                                                 testing::kPanelColour[r.panelRow / 91]));
                    EXPECT_EQ(form.youscore, 4 + r.youPoints);
                    EXPECT_EQ(form.cpscore, 6 + r.cpPoints);
                    EXPECT_EQ(form.tick, 0);
                    // It leaves the timer and the sound to the press.
                    EXPECT_EQ(host.events, std::vector<std::string>{"refresh"});
                }
}

TEST(Hikome, KeyCellsOfTheJudgingTable) {
    struct Cell {
        std::int16_t you, cp;
        Panel panel;
        int youPoints, cpPoints;
    };
    const Cell cells[] = {{1, 2, Panel::Win, 3, 2}, {3, 3, Panel::Draw, 1, 1}, {2, 1, Panel::Lose, 2, 3},
                          {3, 1, Panel::Win, 5, 2}, {1, 3, Panel::Lose, 2, 5}, {2, 3, Panel::Win, 4, 2}};
    for (const Cell& c : cells) {
        FakeHost host;
        const Pictures pics = testing::markedPictures();
        Form1 form(host, pics);
        form.youhand2 = c.you;
        form.cphand1 = c.cp;
        form.cphand2 = static_cast<std::int16_t>(c.cp % 3 + 1);
        form.cpkeep = 1;
        form.hikome();
        EXPECT_EQ(testing::readScreen(form.canvas(), pics).panel, c.panel) << c.you << " v " << c.cp;
        EXPECT_EQ(std::make_tuple(int{form.youscore}, int{form.cpscore}), std::make_tuple(c.youPoints, c.cpPoints));
    }
}

// --- The two ticks of phase 13 ------------------------------------------------------

TEST_F(TwoHandRound, PipsAtTheFirstTickThenTheNextRoundOpensAtTheSecond) {
    form.youscore = 5;
    form.cpscore = 7;
    showHands(1, 3, 2, 3);
    prompt();
    host.rng.coins = {1};
    form.Form_MouseDown(1, 0, 240, 300);  // keeps rock against scissors: 3 to 2
    ASSERT_EQ(std::make_tuple(form.youscore, form.cpscore), std::make_tuple(std::int16_t{8}, std::int16_t{9}));
    host.clearRecords();

    form.Timer1_Timer();
    EXPECT_EQ(form.phase, 13);
    EXPECT_EQ(form.tick, 1);
    EXPECT_TRUE(form.timer1Enabled());
    EXPECT_EQ(host.events, std::vector<std::string>(8 + 9, "refresh"));  // one refresh per pip
    Screen want;
    want.cpFirst = 2;
    want.youFirst = 1;
    want.banner = Banner::Pon;
    want.panel = Panel::Win;
    want.youPips = 8;
    want.cpPips = 9;
    EXPECT_EQ(screen(), want);

    host.clearRecords();
    std::vector<std::int16_t> phaseAtCall;
    host.onEvent = [&](const std::string& e) {
        if (e == "sound janken.wav") phaseAtCall.push_back(form.phase);
    };
    form.Timer1_Timer();
    std::vector<std::string> events(8 + 9, "refresh");
    events.insert(events.end(), {"timer off", "refresh", "sound janken.wav"});
    EXPECT_EQ(host.events, events);
    EXPECT_EQ(phaseAtCall, std::vector<std::int16_t>{7});  // the round is open when the call is heard
    host.onEvent = nullptr;
    EXPECT_EQ(form.phase, 7);
    EXPECT_EQ(form.tick, 2);
    EXPECT_FALSE(form.timer1Enabled());
    want = Screen{};
    want.banner = Banner::Janken;
    want.youPips = 8;
    want.cpPips = 9;
    EXPECT_EQ(screen(), want);
    for (const board::Rect& r : {board::kComputerFirst, board::kComputerSecond, board::kPlayerFirst,
                                 board::kPlayerSecond, board::kPanelArea})
        EXPECT_TRUE(testing::showsBoard(form.canvas(), pics.Picture1, r)) << r.x << "," << r.y;

    // A press on a hand button now is the next round's first hand.
    host.rng.hands = {1};
    form.Form_MouseDown(1, 0, 180, 420);
    EXPECT_EQ(form.phase, 9);
    EXPECT_EQ(form.youhand1, 2);
}

struct ScoresCase {
    std::int16_t youscore, cpscore;
    bool nextRound;
};

class SecondTick : public ::testing::TestWithParam<ScoresCase> {};

TEST_P(SecondTick, OpensTheNextRoundOnlyWhileBothScoresAreBelowTwenty) {
    const ScoresCase c = GetParam();
    FakeHost host;
    host.rng.seedFallback(7);  // the comment at a match end
    Form1 form(host, testing::markedPictures());
    form.phase = 13;
    form.tick = 1;
    form.youscore = c.youscore;
    form.cpscore = c.cpscore;
    form.Timer1_Timer();
    const bool janken = std::count(host.sounds.begin(), host.sounds.end(), "janken.wav") == 1;
    EXPECT_EQ(janken, c.nextRound);
    EXPECT_EQ(form.phase, c.nextRound ? 7 : 14);
    EXPECT_EQ(form.timer1Enabled(), !c.nextRound);
}

INSTANTIATE_TEST_SUITE_P(Scores, SecondTick,
                         ::testing::Values(ScoresCase{19, 17, true}, ScoresCase{19, 19, true}, ScoresCase{0, 0, true},
                                           ScoresCase{20, 17, false}, ScoresCase{17, 21, false},
                                           ScoresCase{20, 20, false}, ScoresCase{24, 19, false}));

}  // namespace
}  // namespace venmora
