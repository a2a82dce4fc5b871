// The end of a match: the outcome by the scores, the steps of the match end in
// their order, the end menu two ticks later, its highlighting and its choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "board.h"
#include "expected_comments.h"
#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "records_on_disk.h"
#include "temp_dir.h"

namespace venmora {
namespace {

using testing::FakeHost;
namespace fs = std::filesystem;

using testing::fileValues;
using testing::InFreshDir;  // each test's own: the records file is written by bare name
using testing::recordValues;

// The underlying type is that of the score and phase fields, so a value compares directly with
// form.outcome. kNone is also what a fresh form and a restarted match hold.
enum Outcome : std::int16_t { kNone = 0, kComputerWon = 1, kPlayerWon = 2, kDrawn = 3 };

// What each outcome shows: the face (its square's index), the text row, the sound.
struct Look {
    int face;
    // The row of Picture7 where this outcome's text begins. The three texts lie 99 rows apart, at
    // 0, 99 and 198.
    int textRow;
    const char* sound;
};
// Anything but the two wins gets the drawn look, kNone included, so a caller has to deal with a
// match that is still running before asking.
Look lookOf(std::int16_t outcome) {
    if (outcome == kComputerWon) return {1, 99, "oyaoya2.wav"};
    if (outcome == kPlayerWon) return {0, 0, "omigoto2.wav"};
    return {2, 198, "hikiwake2.wav"};
}

// The pictures are kept as a member beside the form so that a test can compare canvas pixels with
// the picture they should have come from. Members are built in the order of declaration, so host
// and pics must stay above form, which is built from them.
class MatchEnd : public InFreshDir {
protected:
    FakeHost host;
    Pictures pics = testing::markedPictures();
    Form1 form{host, pics};

    // The second tick of a round result, scores already counted.
    void endRound(std::int16_t phase, std::int16_t C, std::int16_t Y, std::int16_t comment = 4) {
        // Phase 3 is the one-hand round result and 13 the two-hand one. With tick preset to 1, the
        // single Timer1_Timer call below is the second tick, the one that either ends the match or
        // opens the next round. The comment index is scripted beforehand because the match end
        // draws it within that same call.
        form.phase = phase;
        form.tick = 1;
        form.cpscore = C;
        form.youscore = Y;
        host.rng.comments = {comment};
        form.Timer1_Timer();
    }
    std::uint32_t px(int x, int y) const { return form.canvas().at(x, y); }
    // The face's square k is black on the canvas.
    bool faceSquare(int k) const { return px(100 + 60 * k + 10, 172 + 10) == kBlack; }
    // The text's cell lies at (5, 47) on the canvas, so this reads its pixel (30, 8). textColour
    // reads the same pixel of the cell in Picture7, and equal colours therefore tell which of the
    // three texts was drawn.
    std::uint32_t textShown() const { return px(5 + 30, 47 + 8); }
    std::uint32_t textColour(int row) const { return pics.Picture7.at(30, row + 8); }
    // A board pixel as the match end leaves it where nothing was drawn over the restore.
    bool restoredAt(int x, int y) const { return px(x, y) == pics.Picture1.at(x, y); }
};

// C is the computer's score and Y the player's.
struct OutcomeCase {
    std::int16_t C, Y, outcome;
};

class Outcomes : public MatchEnd, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, TheScoresDecideAndTheMatchEndShowsIt) {
    const OutcomeCase c = GetParam();
    // Wins, losses and draws start out different, so a count added to the wrong record shows. The
    // run equals the best run, so a win has to raise both.
    form.wins[1] = 4;
    form.losses[1] = 3;
    form.draws[1] = 2;
    form.streak[1] = 1;
    form.beststreak[1] = 1;

    endRound(3, c.C, c.Y);

    EXPECT_EQ(form.outcome, c.outcome);
    // Neither side has reached 20, so the next round opens in phase 2 with its own sound, and
    // neither the records nor the file are touched.
    if (c.outcome == kNone) {
        EXPECT_EQ(form.phase, 2);
        EXPECT_EQ(host.sounds, std::vector<std::string>{"janken.wav"});
        // The order is wins, losses, draws, best run, current run, each as mode 1 then mode 2. The
        // zeros at the odd places are mode 2, which a one-hand match must leave alone.
        EXPECT_EQ(recordValues(form), (std::vector<int>{4, 0, 3, 0, 2, 0, 1, 0, 1, 0}));
        EXPECT_TRUE(fileValues().empty());
        return;
    }
    const Look look = lookOf(c.outcome);
    EXPECT_EQ(form.phase, 4);
    EXPECT_EQ(form.tick, 0);
    EXPECT_TRUE(form.timer1Enabled());
    EXPECT_EQ(host.sounds, std::vector<std::string>{look.sound});
    // All three squares are checked, so a second face drawn beside the right one fails as well.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(faceSquare(k), k == look.face) << "face " << k;
    EXPECT_EQ(textShown(), textColour(look.textRow));
    EXPECT_TRUE(testing::sameText(form.comment, testing::expectedComment(c.outcome, 4)));
    EXPECT_EQ(form.cphand1, 4);  // the comment index stays behind

    std::vector<int> want = {4, 0, 3, 0, 2, 0, 1, 0, 1, 0};
    // A win takes the run from 1 to 2 and the best run with it. A loss sets the run to 0 but keeps
    // the best at 1, and a draw changes neither.
    if (c.outcome == kPlayerWon) {
        want = {5, 0, 3, 0, 2, 0, 2, 0, 2, 0};
    } else if (c.outcome == kComputerWon) {
        want = {4, 0, 4, 0, 2, 0, 1, 0, 0, 0};
    } else {
        want = {4, 0, 3, 0, 3, 0, 1, 0, 1, 0};
    }
    EXPECT_EQ(recordValues(form), want);
    EXPECT_EQ(fileValues(), want);
}

// The test name is built from the scores, so each pair may be listed only once, and a negative
// score would put a minus sign into a name that may hold only letters, digits and underscores.
std::string outcomeName(const ::testing::TestParamInfo<OutcomeCase>& info) {
    return "C" + std::to_string(info.param.C) + "Y" + std::to_string(info.param.Y);
}

// Exactly 20 wins and going over 20 loses, so the higher score is not always the better one: with
// 12 to 21 the player is over and the computer wins. Both on 20 or both over is a draw, whatever
// the margin, as 21 to 22 shows. At 19 each the match goes on.
INSTANTIATE_TEST_SUITE_P(Scores, Outcomes,
                         ::testing::Values(OutcomeCase{20, 20, kDrawn}, OutcomeCase{21, 22, kDrawn},
                                           OutcomeCase{20, 22, kComputerWon}, OutcomeCase{22, 20, kPlayerWon},
                                           OutcomeCase{20, 19, kComputerWon}, OutcomeCase{19, 20, kPlayerWon},
                                           OutcomeCase{12, 21, kComputerWon}, OutcomeCase{23, 17, kPlayerWon},
                                           OutcomeCase{24, 24, kDrawn}, OutcomeCase{20, 24, kComputerWon},
                                           OutcomeCase{24, 20, kPlayerWon}, OutcomeCase{19, 19, kNone}),
                         outcomeName);

// A host that notes, at every call the game makes, the state the match was in.
class ProbeHost final : public Host {
public:
    struct Note {
        std::string what;
        std::int16_t phase, outcome, tick;
        std::vector<int> records, file;
        bool boxDrawn, faceDrawn;
    };
    // The form takes the host in its constructor, so this can only be filled in afterwards. It has
    // to be set before the game makes a call that is noted, as note() reads the form through it.
    const Form1* form = nullptr;
    std::vector<Note> notes;
    testing::ScriptedRandom rng;

    // 15 twips to the pixel, which makes this a screen of 1024 by 768 pixels.
    double screenWidthTwips() const override { return 1024 * 15.0; }
    double screenHeightTwips() const override { return 768 * 15.0; }
    void setWindowLeft(double) override {}
    void setWindowTop(double) override {}
    void refresh(const Image&) override { note("refresh"); }
    void print(Image&, int, int, int, std::uint32_t, std::string_view text) override {
        note("print " + std::string(text));
    }
    void setTimerEnabled(bool on) override { note(on ? "timer on" : "timer off"); }
    void sndPlaySound(const char* file, unsigned) override { note(std::string("sound ") + file); }
    void messageBox(std::string_view text) override { note("box " + std::string(text)); }
    void endProgram() override { note("end"); }
    RandomSource& random() override { return rng; }

private:
    // The records file is read from disk again at every call, so the notes also show between which
    // two calls the save took place. The box counts as drawn when two pixels far apart in it are
    // black. The face pixel lies in square 0, the player's win, so faceDrawn suits only a match
    // that the player wins.
    void note(std::string what) {
        const Image& c = form->canvas();
        notes.push_back({std::move(what), form->phase, form->outcome, form->tick, recordValues(*form), fileValues(),
                         c.at(100, 400) == kBlack && c.at(300, 460) == kBlack, c.at(110, 182) == kBlack});
    }
};

TEST_F(InFreshDir, MatchEndRunsItsStepsInOrder) {
    ProbeHost host;
    const Pictures pics = testing::markedPictures();
    Form1 form(host, pics);
    host.form = &form;
    form.phase = 2;
    // The winner of a round gains 4 and the loser 2. The player loses this one and goes from 18 to
    // 20, which wins the match, while the computer goes from 3 to 7.
    form.youscore = 18;
    form.cpscore = 3;
    host.rng.hands = {2};
    form.Form_MouseDown(1, 0, 280, 420);  // paper against scissors: 20 to 7
    form.Timer1_Timer();
    // The press and the first tick have made their own calls. Dropping them leaves the second tick
    // alone in the notes, so the 27 refreshes of the pips stand at the front.
    host.notes.clear();
    host.rng.comments = {7};

    form.Timer1_Timer();

    // The pips first (20 + 7 refreshes), then the match end.
    ASSERT_EQ(host.notes.size(), 27u + 5u);
    // The size check above must stay fatal, because this slice relies on at least 27 notes being
    // there.
    std::vector<ProbeHost::Note> end(host.notes.begin() + 27, host.notes.end());
    std::vector<std::string> what;
    for (const auto& n : end) what.push_back(n.what);
    EXPECT_EQ(what, (std::vector<std::string>{"timer off", "sound omigoto2.wav", "print " + testing::utf8Of(testing::kExpectedComments[1][7]),
                                              "refresh", "timer on"}));
    const std::vector<int> before(10, 0);
    // One win in mode 1, with the best run and the current run both at 1.
    const std::vector<int> after = {1, 0, 0, 0, 0, 0, 1, 0, 1, 0};

    // Timer off before anything is drawn.
    EXPECT_FALSE(end[0].faceDrawn);
    EXPECT_FALSE(end[0].boxDrawn);
    // The sound after face, text and box, before outcome is set.
    EXPECT_TRUE(end[1].faceDrawn);
    EXPECT_TRUE(end[1].boxDrawn);
    EXPECT_EQ(end[1].outcome, 0);
    // The comment once outcome is set, while the phase is still 3 and nothing is counted.
    EXPECT_EQ(end[2].outcome, kPlayerWon);
    EXPECT_EQ(end[2].phase, 3);
    EXPECT_EQ(end[2].records, before);
    EXPECT_TRUE(end[2].file.empty());
    // The refresh after phase 4, the count and the save; tick still 2.
    EXPECT_EQ(end[3].phase, 4);
    EXPECT_EQ(end[3].records, after);
    EXPECT_EQ(end[3].file, after);
    EXPECT_EQ(end[3].tick, 2);
    // Timer on last, with tick already 0.
    EXPECT_EQ(end[4].tick, 0);
}

TEST_F(MatchEnd, OneHandClearsTheBannerAndBothHandsAndBoxesThePanel) {
    form.phase = 2;
    form.youscore = 18;
    form.cpscore = 19;
    host.rng.hands = {3};
    // The player wins the round, 18 + 4 = 22, and the computer gets 19 + 2 = 21.
    form.Form_MouseDown(1, 0, 180, 420);  // scissors against paper: 22 to 21, both over
    form.Timer1_Timer();
    host.rng.comments = {0};
    form.Timer1_Timer();
    ASSERT_EQ(form.outcome, kDrawn);

    // Outside the face's squares and the text band, the banner area and both hands show bare board.
    const board::Rect cleared[] = {board::kCallBannerArea, board::kOneHandComputer, board::kOneHandPlayer};
    for (const board::Rect& r : cleared)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                // The squares start at x 100, 160 and 220 and are 20 wide. The lower bound on x is
                // needed because % keeps the sign in C++: x = 95 gives -5, which would pass as
                // less than 20. The upper bound keeps a fourth square at 280 from being skipped.
                const bool square = y >= 172 && y < 192 && (x - 100) % 60 < 20 && x >= 100 && x < 240;
                const bool text = y >= 48 && y <= 62 && x >= 6 && x <= 305;
                if (!square && !text) {
                    ASSERT_TRUE(restoredAt(x, y)) << x << "," << y;
                }
            }
    for (int y = 377; y < 468; ++y)
        for (int x = 18; x < 344; ++x) ASSERT_EQ(px(x, y), kBlack) << x << "," << y;
    // Nothing is drawn after the last refresh, so the screen and the canvas agree.
    EXPECT_EQ(host.lastFrame, form.canvas());
    // The pips are left as they were.
    EXPECT_EQ(px(37 + 5, 190 + 5), pics.Picture6.at(5, 5));
}

TEST_F(MatchEnd, TwoHandsClearsItsFourHandsAndCountsModeTwo) {
    form.phase = 13;
    form.tick = 1;
    form.youscore = 14;
    form.cpscore = 20;
    // Wins of mode 1 that must come through unchanged, while the loss is counted in the fourth
    // place, mode 2.
    form.wins[1] = 9;
    host.rng.comments = {11};
    form.Timer1_Timer();

    EXPECT_EQ(form.phase, 14);
    EXPECT_EQ(form.outcome, kComputerWon);
    EXPECT_EQ(recordValues(form), (std::vector<int>{9, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fileValues(), recordValues(form));
    const board::Rect hands[] = {board::kComputerFirst, board::kComputerSecond, board::kPlayerFirst,
                                 board::kPlayerSecond};
    for (const board::Rect& r : hands) EXPECT_TRUE(restoredAt(r.x + 10, r.y + 60)) << r.x << "," << r.y;
    EXPECT_EQ(px(170, 300), kBlack);  // between the player's two hands: the one-hand place is not touched
}

struct ModeCase {
    std::int16_t roundPhase, overPhase, menuPhase;
};

class EndMenu : public MatchEnd, public ::testing::WithParamInterface<ModeCase> {
protected:
    // Two ticks lead from the match end to the menu. pick is set only then, standing for the hand
    // chosen last, which is still there when the menu opens. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void reachEndMenu(std::int16_t lastPick) {
        endRound(GetParam().roundPhase, 14, 20);
        form.Timer1_Timer();
        form.Timer1_Timer();
        ASSERT_EQ(form.phase, GetParam().menuPhase);
        form.pick = lastPick;
        host.clearRecords();
    }
};

TEST_P(EndMenu, ShowsOnTheSecondTickAfterTheMatchEnd) {
    // Every print stamps a block of 4 by 4 pixels at its pen, so text can be found on the canvas.
    // The comment's block covers x 25 to 28 and the first menu item's begins at 30, so the pixel
    // at (25, 410) belongs to the comment alone and turns black only if the box is drawn over it.
    host.textDrawer = [](Image& c, int x, int y, int, std::uint32_t colour, std::string_view) {
        fillBlack(c, x, y, x + 4, y + 4);
        for (int j = y; j < y + 4; ++j)
            for (int i = x; i < x + 4; ++i) c.at(i, j) = colour;
    };
    endRound(GetParam().roundPhase, 14, 20);
    ASSERT_EQ(form.phase, GetParam().overPhase);
    ASSERT_EQ(px(25, 410), kWhite);  // the comment is on the panel
    host.clearRecords();

    // Presses and pointer movements in between change nothing.
    form.Form_MouseMove(0, 0, 50, 420);
    form.Form_MouseDown(1, 0, 50, 420);
    form.Timer1_Timer();
    EXPECT_EQ(form.phase, GetParam().overPhase);
    EXPECT_EQ(form.tick, 1);
    EXPECT_EQ(host.refreshCount, 0);
    EXPECT_TRUE(host.prints.empty());
    EXPECT_TRUE(host.timerSwitches.empty());
    EXPECT_EQ(px(25, 410), kWhite);

    form.Timer1_Timer();

    EXPECT_EQ(form.phase, GetParam().menuPhase);
    EXPECT_EQ(form.tick, 2);
    EXPECT_FALSE(form.timer1Enabled());
    // The timer stops before the menu is printed, and the one refresh comes after the third item.
    EXPECT_EQ(host.events, (std::vector<std::string>{"timer off", "print もう１回", "print 終  了",
                                                     "print モード変更", "refresh"}));
    const std::tuple<int, int, int, std::uint32_t> pens[] = {
        {30, 412, 14, kWhite}, {145, 412, 14, kWhite}, {245, 412, 14, kWhite}};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::tie(host.prints[i].x, host.prints[i].y, host.prints[i].points, host.prints[i].colour), pens[i]);
    EXPECT_EQ(px(25, 410), kBlack);  // the box covered the comment
    EXPECT_TRUE(host.sounds.empty());
}

TEST_P(EndMenu, ThePointerHighlightsTheItemUnderItOnly) {
    reachEndMenu(2);
    struct Case {
        float x, y;
        std::int16_t pick;
    };
    // Both edges of an item belong to it: x 20 to 96, 134 to 202 and 233 to 342, with y 400 to
    // 438. The position is not cut to whole pixels first, so 96.5 is already outside the first
    // item.
    const Case cases[] = {{20, 400, 1},  {96, 438, 1},  {97, 420, 0},   {19, 420, 0},   {20, 399, 0},
                          {20, 439, 0},  {96.5f, 420, 0}, {133, 420, 0}, {134, 400, 2}, {202, 438, 2},
                          {203, 420, 0}, {232, 420, 0}, {233, 400, 3},  {342, 438, 3},  {343, 420, 0},
                          {60, 300, 0}};
    for (const Case& c : cases) {
        host.clearRecords();
        form.Form_MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(form.pick, c.pick) << c.x << "," << c.y;
        ASSERT_EQ(host.prints.size(), 3u);
        const char* const texts[] = {"もう１回", "終  了", "モード変更"};
        const int pens[] = {30, 145, 245};
        for (int i = 0; i < 3; ++i) {
            const testing::PrintCall& p = host.prints[static_cast<std::size_t>(i)];
            EXPECT_EQ(p.text, texts[i]);
            EXPECT_EQ(std::tie(p.x, p.y, p.points), std::make_tuple(pens[i], 412, 14));
            // Each move prints all three items again, so the one that was yellow before goes back
            // to white.
            EXPECT_EQ(p.colour, c.pick == i + 1 ? kYellow : kWhite) << c.x << "," << c.y << " item " << i + 1;
        }
        EXPECT_EQ(host.refreshCount, 0);
        EXPECT_EQ(form.phase, GetParam().menuPhase);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, EndMenu, ::testing::Values(ModeCase{3, 4, 5}, ModeCase{13, 14, 15}),
                         [](const ::testing::TestParamInfo<ModeCase>& p) {
                             return p.param.roundPhase == 3 ? std::string("OneHand") : std::string("TwoHands");
                         });

struct Choice {
    std::int16_t menuPhase;
    bool moved;           // highlighted by the pointer, or still the last hand in pick
    std::int16_t item;    // 1, 2, 3, or 0 for nothing highlighted
    std::int16_t newPhase;  // 1 or 6 for a new match; the menu phase when nothing starts
};

class EndMenuChoice : public MatchEnd, public ::testing::WithParamInterface<Choice> {};

// Indexed by item. Entry 0 has the x of the first item, and the test pairs it with y 300, above
// the menu, so nothing is highlighted.
const float kItemX[] = {60, 60, 170, 290};

TEST_P(EndMenuChoice, APressActsOnPick) {
    const Choice c = GetParam();
    endRound(c.menuPhase == 5 ? 3 : 13, 14, 20);
    form.Timer1_Timer();
    form.Timer1_Timer();
    ASSERT_EQ(form.phase, c.menuPhase);
    // These values tell a reset from a field left alone: slidex must start again from 0, while the
    // hands and cpkeep must survive the restart.
    form.slidex = 416;
    form.cphand1 = 3;
    form.cphand2 = 1;
    form.youhand1 = 2;
    form.youhand2 = 3;
    form.cpkeep = 15;
    const std::string comment = form.comment;
    const std::vector<int> records = recordValues(form);
    // The match end has just written this file. With it gone, a write caused by the press would
    // show as the file coming back.
    fs::remove("deta.zef");
    if (c.moved) {
        form.pick = 1;  // the last hand, overridden by the move
        form.Form_MouseMove(0, 0, kItemX[c.item], c.item == 0 ? 300.0f : 420.0f);
        ASSERT_EQ(form.pick, c.item);
    } else {
        form.pick = c.item;
    }
    host.clearRecords();
    host.keepFrames = true;

    // The point (5, 5) lies outside every item, so the press can only go by pick and not by where
    // the pointer is.
    form.Form_MouseDown(2, 0, 5, 5);  // any button, anywhere

    if (c.item == 2) {
        // Quit at once: no notice, no forfeit, no write, nothing drawn.
        EXPECT_TRUE(host.ended);
        EXPECT_EQ(host.events, std::vector<std::string>{"end"});
        EXPECT_FALSE(fs::exists("deta.zef"));
        EXPECT_EQ(form.phase, c.menuPhase);
        return;
    }
    EXPECT_FALSE(host.ended);
    EXPECT_FALSE(fs::exists("deta.zef"));
    if (c.item == 0) {
        EXPECT_TRUE(host.events.empty());
        EXPECT_EQ(form.phase, c.menuPhase);
        EXPECT_EQ(form.youscore, 20);
        return;
    }
    // Item 1 plays the same mode again and item 3 changes to the other, so item 3 leads from menu
    // phase 5 to phase 6 and from 15 to phase 1. The start then puts the mode into pick: item 3 in
    // phase 5 leaves a 2 there.
    const std::int16_t mode = c.newPhase == 1 ? 1 : 2;
    EXPECT_EQ(form.phase, c.newPhase);
    EXPECT_EQ(form.pick, mode);
    EXPECT_EQ(form.tick, 0);
    EXPECT_EQ(form.outcome, 0);
    EXPECT_EQ(form.youscore, 0);
    EXPECT_EQ(form.cpscore, 0);
    EXPECT_TRUE(form.timer1Enabled());
    EXPECT_EQ(host.sounds, std::vector<std::string>{"kaisi.wav"});
    // A whole slide-in from slidex 0: its first frame has the start banner at x 0
    // (the figure begins 5 columns into its cell).
    ASSERT_EQ(host.frames.size(), 11u);
    const std::uint32_t start = pics.Picture2.at(board::kStartBanner.colourX + 50, board::kStartBanner.colourY + 20);
    EXPECT_EQ(host.frames[0].at(5, board::kBannerY + 20), start);
    EXPECT_NE(host.frames[0].at(4, board::kBannerY + 20), start);
    // The restart sets nothing else.
    EXPECT_EQ(std::make_tuple(form.cphand1, form.cphand2, form.youhand1, form.youhand2, form.cpkeep),
              std::make_tuple(3, 1, 2, 3, 15));
    EXPECT_EQ(form.comment, comment);
    EXPECT_EQ(recordValues(form), records);
}

INSTANTIATE_TEST_SUITE_P(
    Items, EndMenuChoice,
    ::testing::Values(Choice{5, true, 1, 1}, Choice{5, false, 1, 1}, Choice{5, true, 3, 6}, Choice{5, false, 3, 6},
                      Choice{15, true, 1, 6}, Choice{15, false, 1, 6}, Choice{15, true, 3, 1},
                      Choice{15, false, 3, 1}, Choice{5, true, 2, 5}, Choice{5, false, 2, 5},
                      Choice{15, true, 2, 15}, Choice{15, false, 2, 15}, Choice{5, true, 0, 5},
                      Choice{15, false, 0, 15}),
    [](const ::testing::TestParamInfo<Choice>& p) {
        return std::string(p.param.menuPhase == 5 ? "Phase5" : "Phase15") +
               (p.param.moved ? "Moved" : "LastHand") + "Item" + std::to_string(p.param.item);
    });

TEST_F(MatchEnd, APressWithNothingHighlightedLeavesTheMenuForALaterChoice) {
    endRound(3, 14, 20);
    form.Timer1_Timer();
    form.Timer1_Timer();
    // x 115 falls in the gap between the first item, which ends at 96, and the second, which
    // begins at 134.
    form.Form_MouseMove(0, 0, 115, 420);
    form.Form_MouseDown(1, 0, 115, 420);
    EXPECT_EQ(form.phase, 5);
    EXPECT_FALSE(host.ended);

    form.Form_MouseMove(0, 0, 300, 420);
    form.Form_MouseDown(1, 0, 300, 420);
    EXPECT_EQ(form.phase, 6);
    EXPECT_EQ(form.pick, 2);
}

}  // namespace
}  // namespace venmora
