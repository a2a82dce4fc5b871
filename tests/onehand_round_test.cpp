// One-hand round: the press on the hand buttons, aite's judging and scoring,
// and the two ticks of phase 3 that draw the pips and open the next round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"
#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "temp_dir.h"

namespace venmora {
namespace {

using testing::FakeHost;

// A match end writes the records file by bare name.
[[maybe_unused]] ::testing::Environment* const kFreshDir = testing::addFreshDirEnvironment();

// The colour of a marked sprite's figure, read from its colour cell.
std::uint32_t figure(const IndexedImage& sheet, const board::Cell& c) { return sheet.at(c.colourX + 30, c.colourY + 30); }

class OneHandRound : public ::testing::Test {
protected:
    FakeHost host;
    Pictures pics = testing::markedPictures();
    Form1 form{host, pics};

    // Phase 2 as the opening leaves it; Y 18 and more makes cpsikou draw a plain hand.
    void awaitHand(std::int16_t you, std::int16_t cp, std::int16_t computerHand) {
        form.phase = 2;
        form.youscore = you;
        form.cpscore = cp;
        form.tick = 1;
        host.rng.hands = {computerHand};
    }
    std::uint32_t px(int x, int y) const { return form.canvas().at(x, y); }
    std::uint32_t boardAt(int x, int y) const { return pics.Picture1.at(x, y); }
    std::uint32_t handShown(const board::Rect& place) const { return px(place.x + 30, place.y + 30); }
    std::uint32_t handColour(const IndexedImage& sheet, std::int16_t h) const { return figure(sheet, board::handCell(h)); }
    std::uint32_t panelShown() const { return px(100, 420); }
    std::uint32_t panelColour(int row) const { return pics.Picture5.at(100, row + 43); }
    std::uint32_t bannerShown() const { return px(185, 200); }  // inside both the "じゃんけん" and the "ぽん！" figures
};

struct Point {
    float x, y;
};

TEST_F(OneHandRound, APressThatMissesEveryButtonOnlyClearsPick) {
    const Point misses[] = {{41, 420},  {117, 420}, {141, 420}, {217, 420}, {241, 420}, {317, 420},
                            {80, 388},  {80, 460},  {180, 388}, {280, 460}, {116.5f, 400}, {0, 0},
                            {179, 294}};
    for (const Point& p : misses) {
        awaitHand(3, 4, 1);
        form.pick = 3;
        const Image before = form.canvas();
        form.Form_MouseDown(2, 1, p.x, p.y);  // any button, any shift
        EXPECT_EQ(form.pick, 0) << p.x << "," << p.y;
        EXPECT_EQ(form.phase, 2);
        EXPECT_EQ(form.youscore, 3);
        EXPECT_EQ(form.cpscore, 4);
        EXPECT_EQ(form.canvas(), before);
    }
    EXPECT_EQ(host.refreshCount, 0);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_TRUE(host.timerSwitches.empty());
    EXPECT_EQ(host.rng.totalDraws(), 0);
}

TEST_F(OneHandRound, EachButtonIsHitUpToItsEdges) {
    struct Hit {
        Point p;
        std::int16_t hand;
    };
    const Hit hits[] = {{{42, 389}, 1}, {{116, 459}, 1}, {{142, 389}, 2}, {{216, 459}, 2}, {{242, 389}, 3},
                        {{316, 459}, 3}, {{79.5f, 420.25f}, 1}};
    for (const Hit& h : hits) {
        awaitHand(18, 0, 2);
        form.Form_MouseDown(1, 0, h.p.x, h.p.y);
        EXPECT_EQ(form.pick, h.hand) << h.p.x << "," << h.p.y;
        EXPECT_EQ(form.phase, 3);
        EXPECT_EQ(handShown(board::kOneHandPlayer), handColour(pics.Picture3, h.hand));
    }
}

struct Cell {
    std::int16_t player, computer;
    int panelRow;
    std::int16_t youPoints, cpPoints;
};

class Judging : public OneHandRound, public ::testing::WithParamInterface<Cell> {};

const float kButtonX[] = {0, 80, 180, 280};

TEST_P(Judging, ThePressShowsBothHandsThePanelAndAddsThePoints) {
    const Cell c = GetParam();
    host.keepFrames = true;
    awaitHand(18, 2, c.computer);
    form.cpkeep = 1;

    form.Form_MouseDown(1, 0, kButtonX[c.player], 420);

    EXPECT_EQ(form.phase, 3);
    EXPECT_EQ(form.pick, c.player);
    EXPECT_EQ(form.cphand1, c.computer);
    EXPECT_EQ(form.youscore, 18 + c.youPoints);
    EXPECT_EQ(form.cpscore, 2 + c.cpPoints);
    EXPECT_EQ(form.tick, 0);
    EXPECT_TRUE(form.timer1Enabled());
    // "pon3.wav" starts before the computer's hand is drawn; aite refreshes and
    // switches the timer on, then the press refreshes once more.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"sound pon3.wav", "draw hand", "refresh", "timer on", "refresh"}));

    EXPECT_EQ(handShown(board::kOneHandPlayer), handColour(pics.Picture3, c.player));
    EXPECT_EQ(handShown(board::kOneHandComputer), handColour(pics.Picture4, c.computer));
    EXPECT_EQ(panelShown(), panelColour(c.panelRow));
    EXPECT_EQ(bannerShown(), figure(pics.Picture2, board::kPonBanner));

    // Banner, hands and panel reach the screen together in aite, and the press refreshes once more.
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(host.frames[0], form.canvas());
    EXPECT_EQ(host.frames[1], form.canvas());
}

std::string cellName(const ::testing::TestParamInfo<Cell>& info) {
    static const char* const kHand[] = {"", "Rock", "Scissors", "Paper"};
    return std::string(kHand[info.param.player]) + "Against" + kHand[info.param.computer];
}

// Rows the player's hand, columns the computer's: the winner scores by its
// hand (rock 3, scissors 4, paper 5), the loser 2, a drawn round 1 each.
INSTANTIATE_TEST_SUITE_P(
    NineCells, Judging,
    ::testing::Values(Cell{1, 1, board::kDrawPanelRow, 1, 1}, Cell{1, 2, board::kWinPanelRow, 3, 2},
                      Cell{1, 3, board::kLosePanelRow, 2, 5}, Cell{2, 1, board::kLosePanelRow, 2, 3},
                      Cell{2, 2, board::kDrawPanelRow, 1, 1}, Cell{2, 3, board::kWinPanelRow, 4, 2},
                      Cell{3, 1, board::kWinPanelRow, 5, 2}, Cell{3, 2, board::kLosePanelRow, 2, 4},
                      Cell{3, 3, board::kDrawPanelRow, 1, 1}),
    cellName);

TEST_F(OneHandRound, ThePressRestoresTheStripBelowTheBannersOnly) {
    awaitHand(18, 0, 1);
    form.Form_MouseDown(1, 0, 80, 420);  // canvas was black: what turned to board is what was restored

    EXPECT_EQ(px(75, 170), boardAt(75, 170));
    EXPECT_EQ(px(324, 486), boardAt(324, 486));
    EXPECT_EQ(px(90, 175), boardAt(90, 175));  // where "じゃんけん" stood and "ぽん！" leaves board
    EXPECT_EQ(px(74, 300), kBlack);
    EXPECT_EQ(px(325, 300), kBlack);
    EXPECT_EQ(px(200, 169), kBlack);
    EXPECT_EQ(px(10, 420), kBlack);  // left of the panel
}

TEST_F(OneHandRound, FirstTickDrawsThePipsAndWaits) {
    awaitHand(18, 0, 1);
    form.Form_MouseDown(1, 0, 80, 420);  // rock against rock: 19 to 1
    host.clearRecords();
    const IndexedImage pip = pics.Picture6;

    form.Timer1_Timer();

    EXPECT_EQ(form.tick, 1);
    EXPECT_EQ(form.phase, 3);
    EXPECT_EQ(host.refreshCount, 19 + 1);
    EXPECT_EQ(form.cpkeep, 2);
    EXPECT_TRUE(host.timerSwitches.empty());
    EXPECT_TRUE(form.timer1Enabled());
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(px(37 + 5, 220 + 5), pip.at(5, 5));  // player's pip 19
    EXPECT_EQ(px(329 + 5, 29 + 5), pip.at(5, 5));  // computer's pip 1
    EXPECT_EQ(px(329 + 5, 44 + 5), kBlack);        // no pip 2
    EXPECT_EQ(panelShown(), panelColour(board::kDrawPanelRow));
}

// Scores of 18 and 19 after the round are both below 20: the table is cleared
// and the next call opens the round.
TEST_F(OneHandRound, SecondTickBelowTwentyOpensTheNextRound) {
    awaitHand(18, 17, 1);
    form.Form_MouseDown(1, 0, 80, 420);  // rock against rock: 19 to 18
    form.Timer1_Timer();
    host.clearRecords();
    std::vector<std::int16_t> phaseAtCall;
    host.onEvent = [&](const std::string& e) {
        if (e == "sound janken.wav") phaseAtCall.push_back(form.phase);
    };

    form.Timer1_Timer();

    EXPECT_EQ(phaseAtCall, std::vector<std::int16_t>{2});  // the round is open when the call is heard
    EXPECT_EQ(form.phase, 2);
    EXPECT_EQ(form.tick, 2);
    EXPECT_FALSE(form.timer1Enabled());
    EXPECT_EQ(host.refreshCount, 19 + 18 + 1);
    std::vector<std::string> tail(host.events.end() - 3, host.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"timer off", "refresh", "sound janken.wav"}));
    EXPECT_EQ(host.sounds, std::vector<std::string>{"janken.wav"});

    const board::Rect clear[] = {board::kPanelArea, board::kOneHandComputer, board::kOneHandPlayer};
    for (const board::Rect& r : clear)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ASSERT_EQ(px(x, y), boardAt(x, y)) << x << "," << y;
    EXPECT_EQ(bannerShown(), figure(pics.Picture2, board::kJankenBanner));
    EXPECT_EQ(px(100, 175), boardAt(100, 175));  // the "ぽん！" figure is gone
    EXPECT_EQ(px(37 + 5, 220 + 5), pics.Picture6.at(5, 5));  // pip 19 stays into the next round
    EXPECT_EQ(host.lastFrame, form.canvas());

    // The next press plays at once.
    host.rng.hands = {2};
    form.Form_MouseDown(1, 0, 280, 420);
    EXPECT_EQ(form.phase, 3);
    EXPECT_EQ(form.tick, 0);
}

struct EndScores {
    std::int16_t you, cp;
    std::int16_t hand;  // the player's and the computer's: a drawn round, 1 each
};

class RoundThatEnds : public OneHandRound, public ::testing::WithParamInterface<EndScores> {};

// A round that brings either score to 20 or more ends the match at the second
// tick, after the pips, with no call and no "janken.wav".
TEST_P(RoundThatEnds, SecondTickHandsOverToTheMatchEnd) {
    const EndScores s = GetParam();
    awaitHand(s.you, s.cp, s.hand);
    host.rng.comments = {0};
    form.Form_MouseDown(1, 0, kButtonX[s.hand], 420);
    form.Timer1_Timer();
    EXPECT_EQ(form.phase, 3);
    host.clearRecords();

    form.Timer1_Timer();

    EXPECT_EQ(form.phase, 4);
    EXPECT_EQ(host.refreshCount, s.you + s.cp + 2 + 1);  // the pips again, then the match end's one refresh
    for (const std::string& snd : host.sounds) EXPECT_NE(snd, "janken.wav");
    EXPECT_NE(bannerShown(), figure(pics.Picture2, board::kJankenBanner));
}

INSTANTIATE_TEST_SUITE_P(Scores, RoundThatEnds,
                         ::testing::Values(EndScores{19, 19, 3}, EndScores{19, 0, 1}, EndScores{18, 19, 2},
                                           EndScores{23, 3, 1}));

}  // namespace
}  // namespace venmora
