// A whole two-hand match played headless from the title screen to the end menu
// and on into the next match, with every draw scripted, checked screen by screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "expected_comments.h"
#include "fake_host.h"
#include "form1.h"
#include "temp_dir.h"
#include "twohand_support.h"

namespace venmora {
namespace {

using testing::Banner;
using testing::FakeHost;
using testing::Panel;
using testing::Screen;

constexpr float kButtonX[4] = {0, 80, 180, 280};
constexpr float kWithdrawX[3] = {0, 117, 242};

struct Round {
    std::int16_t you1, you2;
    int withdrawn;                        // the player's hand taken back: 1 first, 2 second
    std::vector<std::int16_t> hands, percents, coins;  // the computer's draws in this round
    std::int16_t cp1, cp2;
    std::int16_t cpkeep;
    Panel panel;
    std::int16_t youscore, cpscore;  // after the round
};

// Seven rounds to 20 to 17. The computer's decisions come from its rule at these
// scores: coin rows take the scripted coin, the others decide by themselves.
const Round kRounds[] = {
    // 0-0: rock+paper against scissors+paper (percentage 0 plays paper, the counter of rock); coin keeps scissors.
    {1, 3, 2, {2}, {0}, {1}, 2, 3, 1, Panel::Win, 3, 2},
    // 3-2: two scissors against rock, the counter, so straight to the loop, which repeats rock once.
    // Two scissors at low scores withdraw paper: the computer keeps rock.
    {2, 2, 1, {1, 1, 3}, {}, {}, 1, 3, 1, Panel::Lose, 5, 5},
    // 5-5: paper+rock; 80 leads to the loop, which lands on scissors, the counter of paper; coin keeps scissors.
    {3, 1, 1, {3, 2}, {80}, {0}, 3, 2, 0, Panel::Win, 8, 7},
    // 8-7: two papers; 74 still plays the counter; two papers at these scores keep scissors.
    {3, 3, 2, {1}, {74}, {}, 1, 2, 0, Panel::Lose, 10, 11},
    // 10-11: rock+scissors against paper (the counter) then scissors; coin keeps paper.
    {1, 2, 1, {3, 2}, {}, {1}, 3, 2, 1, Panel::Win, 14, 13},
    // 14-13: rock+paper against scissors then rock by the loop; coin keeps scissors.
    {1, 3, 2, {2, 1}, {99}, {1}, 2, 1, 1, Panel::Win, 17, 15},
    // 17-15: rock+scissors against scissors+paper; coin keeps scissors: rock wins to exactly 20.
    {1, 2, 2, {2}, {10}, {1}, 2, 3, 1, Panel::Win, 20, 17},
};

class TwoHandMatch : public testing::InFreshDir {
protected:
    FakeHost host;
    Pictures pics = testing::markedPictures();
    Form1 form{host, pics};

    Screen shown() const { return testing::readScreen(host.lastFrame, pics); }
    void expectShown(const Screen& want, const std::string& when) { EXPECT_EQ(shown(), want) << when; }

    // From the title screen into the first round of a two-hand match.
    void startFromTitle() {
        form.Form_Load();
        form.Form_MouseMove(0, 0, 150, 280);  // over "両手モード"
        ASSERT_EQ(form.pick, 2);
        form.Form_MouseDown(1, 0, 150, 280);
        ASSERT_EQ(form.phase, 6);
        ASSERT_TRUE(form.timer1Enabled());
        form.Timer1_Timer();
        ASSERT_EQ(form.phase, 7);
        ASSERT_FALSE(form.timer1Enabled());
    }

    void play(const Round& r, std::int16_t youBefore, std::int16_t cpBefore, bool last) {
        host.rng.hands.assign(r.hands.begin(), r.hands.end());
        host.rng.percents.assign(r.percents.begin(), r.percents.end());
        host.rng.coins.assign(r.coins.begin(), r.coins.end());
        host.sounds.clear();
        const std::string round = "round to " + std::to_string(r.youscore) + "-" + std::to_string(r.cpscore);

        Screen s;
        s.youPips = youBefore;
        s.cpPips = cpBefore;

        form.Form_MouseDown(1, 0, kButtonX[r.you1], 420);
        ASSERT_EQ(form.phase, 9) << round;
        s.youFirst = r.you1;
        s.cpFirst = r.cp1;
        s.banner = Banner::Pon;
        expectShown(s, round + ", first hands");

        form.Form_MouseDown(1, 0, kButtonX[r.you2], 420);
        ASSERT_EQ(form.phase, 11) << round;
        EXPECT_TRUE(form.timer1Enabled());
        s.youSecond = r.you2;
        s.cpSecond = r.cp2;
        expectShown(s, round + ", second hands");

        form.Form_MouseDown(1, 0, kWithdrawX[1], 300);  // too early: nothing
        EXPECT_EQ(form.phase, 11);

        form.Timer1_Timer();
        ASSERT_EQ(form.phase, 12) << round;
        EXPECT_FALSE(form.timer1Enabled());
        s.banner = Banner::Kotti;
        s.panel = Panel::Black;
        expectShown(s, round + ", prompt");

        form.Form_MouseDown(1, 0, kWithdrawX[r.withdrawn], 300);
        ASSERT_EQ(form.phase, 13) << round;
        EXPECT_EQ(form.cpkeep, r.cpkeep) << round;
        EXPECT_TRUE(form.timer1Enabled());
        (r.withdrawn == 1 ? s.youFirst : s.youSecond) = 0;
        (r.cpkeep == 1 ? s.cpSecond : s.cpFirst) = 0;
        s.banner = Banner::Pon;
        s.panel = r.panel;
        expectShown(s, round + ", judged");
        EXPECT_EQ(form.youscore, r.youscore) << round;
        EXPECT_EQ(form.cpscore, r.cpscore) << round;

        form.Timer1_Timer();
        ASSERT_EQ(form.phase, 13) << round;
        s.youPips = r.youscore;
        s.cpPips = r.cpscore;
        expectShown(s, round + ", pips");

        form.Timer1_Timer();
        if (!last) {
            ASSERT_EQ(form.phase, 7) << round;
            EXPECT_FALSE(form.timer1Enabled());
            s = Screen{};
            s.banner = Banner::Janken;
            s.youPips = r.youscore;
            s.cpPips = r.cpscore;
            expectShown(s, round + ", next call");
            EXPECT_EQ(host.sounds, (std::vector<std::string>{"pon3.wav", "pon3.wav", "kotti3.wav", "pon3.wav",
                                                             "janken.wav"}))
                << round;
        }
        EXPECT_TRUE(host.rng.hands.empty() && host.rng.percents.empty() && host.rng.coins.empty())
            << round << ": draws left over";
    }
};

TEST_F(TwoHandMatch, PlayedFromTheTitleToTwentyThenAgain) {
    startFromTitle();
    Screen opening;
    opening.banner = Banner::Janken;
    expectShown(opening, "the first call");

    host.rng.comments = {4};  // for the match end
    std::int16_t you = 0, cp = 0;
    for (std::size_t i = 0; i < std::size(kRounds); ++i) {
        const Round& r = kRounds[i];
        play(r, you, cp, i + 1 == std::size(kRounds));
        if (HasFatalFailure()) return;
        you = r.youscore;
        cp = r.cpscore;
    }

    // 20 to 17: the player's win, on the second tick after its pips.
    EXPECT_EQ(form.phase, 14);
    EXPECT_EQ(form.outcome, 2);
    EXPECT_TRUE(form.timer1Enabled());
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"pon3.wav", "pon3.wav", "kotti3.wav", "pon3.wav",
                                                     "omigoto2.wav"}));
    Screen end;
    end.panel = Panel::Black;  // the comment is printed on it
    end.youPips = 20;
    end.cpPips = 17;
    end.face = 1;        // angry
    end.resultText = 1;  // "YOU WIN!"
    end.cpFirst = end.cpSecond = -1;  // the result text runs over their tops
    expectShown(end, "the match end");
    for (const board::Rect& below : {board::Rect{80, 63, 75, 55}, board::Rect{205, 63, 75, 55}})
        EXPECT_TRUE(testing::showsBoard(host.lastFrame, pics.Picture1, below)) << below.x;
    EXPECT_EQ(form.cphand1, 4);  // the comment's index is left there
    ASSERT_FALSE(host.prints.empty());
    EXPECT_EQ(host.prints.back().text, form.comment);
    EXPECT_TRUE(testing::sameText(form.comment, testing::kExpectedComments[1][4]));  // the player won, index 4
    EXPECT_EQ(std::make_tuple(host.prints.back().x, host.prints.back().y), std::make_tuple(25, 410));
    EXPECT_EQ(form.wins[2], 1);
    EXPECT_EQ(form.streak[2], 1);
    EXPECT_EQ(form.beststreak[2], 1);
    EXPECT_EQ(form.wins[1] + form.losses[1] + form.draws[1] + form.losses[2] + form.draws[2], 0);
    EXPECT_TRUE(std::filesystem::exists("deta.zef"));

    // The comment stays two ticks, then the end menu covers it.
    form.Form_MouseDown(1, 0, 50, 420);  // nothing in phase 14
    form.Timer1_Timer();
    EXPECT_EQ(form.phase, 14);
    host.prints.clear();
    form.Timer1_Timer();
    EXPECT_EQ(form.phase, 15);
    EXPECT_FALSE(form.timer1Enabled());
    ASSERT_EQ(host.prints.size(), 3u);
    EXPECT_EQ(host.prints[0].text, "もう１回");

    // "もう１回" starts another two-hand match at 0 to 0, whose opening shows the win.
    form.Form_MouseMove(0, 0, 50, 420);
    ASSERT_EQ(form.pick, 1);
    host.prints.clear();
    host.sounds.clear();
    form.Form_MouseDown(1, 0, 50, 420);
    EXPECT_EQ(form.phase, 6);
    form.Timer1_Timer();
    EXPECT_EQ(form.phase, 7);
    EXPECT_EQ(std::make_tuple(form.youscore, form.cpscore, form.outcome),
              std::make_tuple(std::int16_t{0}, std::int16_t{0}, std::int16_t{0}));
    expectShown(opening, "the next match's first call");
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"kaisi.wav", "janken.wav"}));
    ASSERT_EQ(host.prints.size(), 2u);
    EXPECT_EQ(host.prints[0].text, "1勝 0敗 0分  最高 1連勝");
    EXPECT_EQ(host.prints[1].text, "只今 1連勝中");

    // Its first round plays like any other.
    play(kRounds[0], 0, 0, false);
}

}  // namespace
}  // namespace venmora
