// The opening of a match: the start operation and its slide-in, the first tick,
// kaisi's slide-out, the record lines and the first call.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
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

// The marked start banner's figure covers columns 5 to 191 and rows 3 to 52
// of its cell; the "じゃんけん" banner's columns 8 to 194 and rows 14 to 62.
constexpr int kStartFigureLeft = 5, kStartFigureRight = 191;
// Row 20 of the banner's cell lies inside the figure's rows 3 to 52, so a scan along it crosses
// the figure wherever the banner stands.
constexpr int kRowThroughStartBanner = board::kBannerY + 20;

class Opening : public testing::InFreshDir {
protected:
    FakeHost host;
    Pictures pics = testing::markedPictures();
    Form1 form{host, pics};

    // Column 50 and row 20 of the cell fall inside the figure, so this reads the banner's marking
    // colour and not what surrounds it.
    std::uint32_t startColour() const {
        return pics.Picture2.at(board::kStartBanner.colourX + 50, board::kStartBanner.colourY + 20);
    }
    std::uint32_t jankenColour() const {
        return pics.Picture2.at(board::kJankenBanner.colourX + 50, board::kJankenBanner.colourY + 30);
    }

    // Where the start banner's figure begins on a frame, or -1 if it is not on it,
    // after checking that everything else on the frame is bare board.
    int bannerLeftOn(const Image& frame) const {
        int left = -1, count = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const std::uint32_t p = frame.at(x, y);
                if (p == startColour()) {
                    ++count;
                    // x rises along the row, so the first match is the figure's left edge and
                    // later matches leave it alone.
                    if (y == kRowThroughStartBanner && left < 0) left = x;
                } else if (p != pics.Picture1.at(x, y)) {
                    ADD_FAILURE() << "neither board nor banner at " << x << "," << y;
                    return -2;
                }
            }
        if (left >= 0) {
            // The figure is 187 columns wide until the board's right edge cuts it. From left 5 it
            // ends at 191, and the count must be 187 * 50 = 9350 pixels; the 50 is its rows 3 to
            // 52.
            const int right = std::min(left - kStartFigureLeft + kStartFigureRight, board::kBoardWidth - 1);
            EXPECT_EQ(count, (right - left + 1) * 50) << "banner from x " << left;
        }
        return left;
    }

    // Picks the mode by moving over its title item, y 230 for mode 1 and 280 for mode 2. The press
    // at 10,10 is off the items: what starts is the pick left by the last move.
    void startFromTitle(std::int16_t mode) {
        form.Form_Load();
        form.Form_MouseMove(0, 0, 150, mode == 1 ? 230.0f : 280.0f);
        // Cleared after the load and the move, so that the records a test reads begin with the
        // press itself.
        host.clearRecords();
        host.keepFrames = true;
        form.Form_MouseDown(1, 0, 10, 10);
    }
};

// --- The start operation ---------------------------------------------------------

struct StartCase {
    std::int16_t phase, pick;
    std::int16_t phaseAfter;  // the same phase when nothing is to happen
};
std::ostream& operator<<(std::ostream& os, const StartCase& c) {
    return os << "phase " << c.phase << " pick " << c.pick;
}

// The fixture base already comes in through Opening, so only the parameter interface is added;
// TestWithParam would bring a second copy of that base.
class StartOperation : public Opening, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartOperation, StartsOnlyFromPhaseZeroWithAModePicked) {
    const StartCase c = GetParam();
    form.phase = c.phase;
    form.pick = c.pick;
    // Kept to show that a refused start changes no pixel; the event list alone would miss drawing
    // done without a refresh.
    const Image before = form.canvas();
    form.Picture1_Click();
    EXPECT_EQ(form.phase, c.phaseAfter);
    EXPECT_EQ(form.pick, c.pick);
    if (c.phaseAfter == c.phase) {
        EXPECT_EQ(host.events, std::vector<std::string>{});
        EXPECT_EQ(form.canvas(), before);
        EXPECT_FALSE(form.timer1Enabled());
    } else {
        EXPECT_EQ(host.refreshCount, 11);
        EXPECT_TRUE(form.timer1Enabled());
    }
}

// First the two starts, pick 1 to phase 1 and pick 2 to phase 6; then phase 0 with picks other
// than 1 and 2; then good picks in phases other than 0.
INSTANTIATE_TEST_SUITE_P(Opening, StartOperation,
                         ::testing::Values(StartCase{0, 1, 1}, StartCase{0, 2, 6}, StartCase{0, 0, 0},
                                           StartCase{0, 3, 0}, StartCase{0, -1, 0}, StartCase{5, 1, 5},
                                           StartCase{15, 2, 15}, StartCase{2, 1, 2}));

TEST_F(Opening, SlideInShowsElevenFramesFromTheLeftEdgeToEighty) {
    startFromTitle(1);
    ASSERT_EQ(host.frames.size(), 11u);
    // The cell moves 8 a frame from x 0: frame 0 shows the figure at 5, frame 10 at 8 * 10 + 5 =
    // 85, with the cell at 80.
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(bannerLeftOn(host.frames[static_cast<std::size_t>(k)]), 8 * k + kStartFigureLeft) << "frame " << k;
    EXPECT_EQ(form.slidex, 0);
    EXPECT_EQ(form.phase, 1);
    EXPECT_EQ(form.tick, 0);

    // The order counts as much as the number: the timer goes on last, so no tick is asked for
    // until the slide is over and the sound has been called for.
    std::vector<std::string> want(11, "refresh");
    want.push_back("sound kaisi.wav");
    want.push_back("timer on");
    EXPECT_EQ(host.events, want);
    EXPECT_TRUE(host.timerEnabled);
}

TEST_F(Opening, PressWithNothingPickedOnTheTitleScreenDoesNothing) {
    form.Form_Load();
    host.clearRecords();
    const Image title = form.canvas();
    form.Form_MouseDown(1, 0, 150, 230);  // over an item, but the pointer never moved there
    EXPECT_EQ(form.phase, 0);
    EXPECT_EQ(host.events, std::vector<std::string>{});
    EXPECT_EQ(form.canvas(), title);

    form.Form_MouseMove(0, 0, 150, 230);
    // Leaving the items drops the pick, so the press that follows starts nothing although it lands
    // on an item.
    form.Form_MouseMove(0, 0, 10, 10);  // and away again
    host.clearRecords();
    form.Form_MouseDown(1, 0, 150, 230);
    EXPECT_EQ(form.phase, 0);
    EXPECT_EQ(host.events, std::vector<std::string>{});
}

// --- The first tick and kaisi -------------------------------------------------------

struct ModeCase {
    std::int16_t mode, startedPhase, roundPhase;
};
std::ostream& operator<<(std::ostream& os, const ModeCase& c) { return os << "mode " << c.mode; }

class FirstTick : public Opening, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FirstTick, SlidesOutShowsTheModesRecordsAndCallsJanken) {
    const ModeCase c = GetParam();
    // Maps 1 to 2 and 2 to 1. The numbers set below all differ, so one taken from the wrong mode
    // or the wrong array shows in the printed text.
    const auto other = static_cast<std::int16_t>(3 - c.mode);
    form.wins[c.mode] = 12;
    form.losses[c.mode] = 3;
    form.draws[c.mode] = 4;
    form.beststreak[c.mode] = 7;
    form.streak[c.mode] = 2;
    form.wins[other] = 99;
    form.streak[other] = 98;
    startFromTitle(c.mode);
    ASSERT_EQ(form.phase, c.startedPhase);
    host.clearRecords();

    form.Timer1_Timer();

    EXPECT_EQ(form.phase, c.roundPhase);
    EXPECT_EQ(form.tick, 1);
    // 52 steps of 8 pixels: the cell goes from its resting x of 80 to 496.
    EXPECT_EQ(form.slidex, 416);
    EXPECT_FALSE(form.timer1Enabled());

    // One tick does it all: the timer goes off first, 52 slide frames follow, both record lines
    // are printed with no refresh between them, and two more refreshes come before the sound.
    std::vector<std::string> want{"timer off"};
    want.insert(want.end(), 52, "refresh");
    want.insert(want.end(), {"print 12勝 3敗 4分  最高 7連勝", "print 只今 2連勝中", "refresh", "refresh",
                             "sound janken.wav"});
    EXPECT_EQ(host.events, want);
    ASSERT_EQ(host.prints.size(), 2u);
    for (const auto& p : host.prints) {
        EXPECT_EQ(p.points, 12);
        EXPECT_EQ(p.colour, kWhite);
        EXPECT_EQ(p.x, 10);
    }
    EXPECT_EQ(host.prints[0].y, 5);
    EXPECT_EQ(host.prints[1].y, 25);

    // Further ticks, had the timer been left on, would find a round waiting and do nothing.
    host.clearRecords();
    form.Timer1_Timer();
    EXPECT_EQ(host.events, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Opening, FirstTick, ::testing::Values(ModeCase{1, 1, 2}, ModeCase{2, 6, 7}));

TEST_F(Opening, SlideOutShowsFiftyTwoFramesAndEndsOnTheBareBoardUnderTheCall) {
    startFromTitle(2);
    host.clearRecords();
    form.Timer1_Timer();
    ASSERT_EQ(host.frames.size(), 54u);
    for (int k = 0; k < 52; ++k) {
        // The slide-in ended at 80, so the first frame here is already one step on, at 88; the
        // last, k = 51, is at 496.
        const int x = 88 + 8 * k;
        // Past the board's right edge the frames are clipped down to the bare board.
        const int want = x + kStartFigureLeft < board::kBoardWidth ? x + kStartFigureLeft : -1;
        EXPECT_EQ(bannerLeftOn(host.frames[static_cast<std::size_t>(k)]), want) << "frame " << k;
    }
    // The last 17 frames, banner at x 368 to 496, are the bare board.
    for (std::size_t k = 35; k < 52; ++k) EXPECT_EQ(host.frames[k], toImage(pics.Picture1)) << "frame " << k;
    EXPECT_EQ(host.frames[52], toImage(pics.Picture1));  // the record lines print, the picture is unchanged

    const Image& last = host.frames[53];
    // Two opposite corners of the figure, then the columns just outside it, 7 and 195, where the
    // board must show. Rows 184 and 200 are plain numbers and do not follow board::kBannerY if it
    // changes.
    EXPECT_EQ(last.at(board::kJankenX + 8, board::kBannerY + 14), jankenColour());
    EXPECT_EQ(last.at(board::kJankenX + 194, board::kBannerY + 62), jankenColour());
    EXPECT_EQ(last.at(board::kJankenX + 7, board::kBannerY + 14), pics.Picture1.at(board::kJankenX + 7, 184));
    EXPECT_EQ(last.at(board::kJankenX + 195, board::kBannerY + 30), pics.Picture1.at(board::kJankenX + 195, 200));
}

// The slide and the call do not need a started phase; the record lines and the change of phase do.
// The refreshes stay at 54, so leaving out the lines saves none.
TEST_F(Opening, KaisiOutsideTheStartedPhasesStillSlidesButChangesNoPhase) {
    form.phase = 3;
    form.kaisi();
    EXPECT_EQ(form.phase, 3);
    EXPECT_EQ(host.refreshCount, 54);
    EXPECT_TRUE(host.prints.empty());
    EXPECT_EQ(host.sounds, std::vector<std::string>{"janken.wav"});
}

// --- The record lines --------------------------------------------------------------

struct LineCase {
    int wins, losses, draws, best, streak;
    const char* line1;
    const char* line2;
};
std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.line1; }

class RecordLines : public Opening, public ::testing::WithParamInterface<LineCase> {};

TEST_P(RecordLines, JoinTheNumbersWithTheirExactBlanks) {
    const LineCase c = GetParam();
    for (const std::int16_t m : {std::int16_t{1}, std::int16_t{2}}) {
        form.wins[m] = static_cast<std::int16_t>(c.wins);
        form.losses[m] = static_cast<std::int16_t>(c.losses);
        form.draws[m] = static_cast<std::int16_t>(c.draws);
        form.beststreak[m] = static_cast<std::int16_t>(c.best);
        form.streak[m] = static_cast<std::int16_t>(c.streak);
        // kaisi takes the mode from the phase: 1 prints the records of mode 1, 6 those of mode 2.
        form.phase = static_cast<std::int16_t>(m == 1 ? 1 : 6);
        host.clearRecords();
        form.kaisi();
        ASSERT_EQ(host.prints.size(), 2u);
        EXPECT_EQ(host.prints[0].text, c.line1);
        EXPECT_EQ(host.prints[1].text, c.line2);
        form.wins[m] = 0;  // so that the other mode's line cannot come from these
        form.streak[m] = 0;
    }
}

// One-digit, mixed, five-digit and negative numbers: no padding, no blank before a positive
// number, and two blanks before 最高 whatever the widths.
INSTANTIATE_TEST_SUITE_P(
    Opening, RecordLines,
    ::testing::Values(LineCase{0, 0, 0, 0, 0, "0勝 0敗 0分  最高 0連勝", "只今 0連勝中"},
                      LineCase{12, 3, 40, 7, 2, "12勝 3敗 40分  最高 7連勝", "只今 2連勝中"},
                      LineCase{32767, 32767, 32767, 32767, 32767, "32767勝 32767敗 32767分  最高 32767連勝",
                               "只今 32767連勝中"},
                      LineCase{-1, 0, 5, 2, -7, "-1勝 0敗 5分  最高 2連勝", "只今 -7連勝中"}));

}  // namespace
}  // namespace venmora
