// Score pips: where each pip goes, what one call draws, its refreshes and the
// counter it leaves in cpkeep.
#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"

namespace venmora {
namespace {

using testing::FakeHost;

struct PlaceCase {
    PipSide side;
    int i;
    int x, y;
};

// The outer column holds ten pips, 15 apart: the player's climb from y 340, the computer's go down
// from 29. Pip 11 starts again at that height, 12 pixels further in. The inner column does not
// stop at ten: player pip 24 is at 340 - 15 * 13 = 145.
TEST(PipPlace, OuterColumnFirstThenInnerThenOnPastTheStars) {
    const PlaceCase cases[] = {
        {PipSide::Player, 1, 25, 340},    {PipSide::Player, 2, 25, 325},    {PipSide::Player, 10, 25, 205},
        {PipSide::Player, 11, 37, 340},   {PipSide::Player, 20, 37, 205},   {PipSide::Player, 21, 37, 190},
        {PipSide::Player, 22, 37, 175},   {PipSide::Player, 23, 37, 160},   {PipSide::Player, 24, 37, 145},
        {PipSide::Computer, 1, 329, 29},  {PipSide::Computer, 2, 329, 44},  {PipSide::Computer, 10, 329, 164},
        {PipSide::Computer, 11, 317, 29}, {PipSide::Computer, 20, 317, 164}, {PipSide::Computer, 21, 317, 179},
        {PipSide::Computer, 22, 317, 194}, {PipSide::Computer, 23, 317, 209}, {PipSide::Computer, 24, 317, 224},
    };
    for (const PlaceCase& c : cases) {
        const PipPlace p = pipPlace(c.side, c.i);
        EXPECT_EQ(p.x, c.x) << (c.side == PipSide::Player ? "player " : "computer ") << c.i;
        EXPECT_EQ(p.y, c.y) << (c.side == PipSide::Player ? "player " : "computer ") << c.i;
    }
}

// The canvas we expect after pips 1..you of the player and 1..cp of the
// computer have been drawn over `start`.
Image withPips(Image start, const Image& pip, int you, int cp) {
    auto draw = [&](PipSide side, int i) {
        // The place comes from pipPlace itself, so images built here cannot show a wrong place;
        // the literal coordinates in the PipPlace test do that.
        const PipPlace p = pipPlace(side, i);
        // The order of the two steps matters. SRCERASE blackens the canvas where the source at x
        // 11 is black and inverts it where that is white. SRCINVERT then XORs in the source at x
        // 0: its colours land on the black part, and its white turns inverted canvas back to what
        // it was.
        BitBlt(start, p.x, p.y, 11, 11, pip, 11, 0, SRCERASE);
        BitBlt(start, p.x, p.y, 11, 11, pip, 0, 0, SRCINVERT);
    };
    for (int i = 1; i <= you; ++i) draw(PipSide::Player, i);
    for (int i = 1; i <= cp; ++i) draw(PipSide::Computer, i);
    return start;
}

struct Scores {
    std::int16_t you, cp;
};

class Tokuten : public ::testing::TestWithParam<Scores> {
protected:
    FakeHost host;
    Pictures pics = testing::fixturePictures();
    Form1 form{host, pics};
};

TEST_P(Tokuten, DrawsEveryPipOfBothScoresOneRefreshEach) {
    const Scores s = GetParam();
    form.youscore = s.you;
    form.cpscore = s.cp;
    form.cpkeep = 7;  // whatever the withdrawal left there
    const Image before = form.canvas();

    form.tokuten();

    EXPECT_EQ(form.canvas(), withPips(before, toImage(pics.Picture6), s.you, s.cp));
    EXPECT_EQ(host.refreshCount, s.you + s.cp);
    // The counter ends one past the last computer pip: 1 for a score of 0, 22 for 21. No case ends
    // at the 7 set above, so a counter left untouched is caught.
    EXPECT_EQ(form.cpkeep, s.cp + 1);
    EXPECT_EQ(form.youscore, s.you);
    EXPECT_EQ(form.cpscore, s.cp);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_TRUE(host.timerSwitches.empty());
}

// 10 fills the outer column, 11 starts the inner one, 20 fills both, 21 and 24 run past the stars.
INSTANTIATE_TEST_SUITE_P(ScoreEdges, Tokuten,
                         ::testing::Values(Scores{0, 0}, Scores{10, 11}, Scores{11, 10}, Scores{20, 21},
                                           Scores{21, 20}, Scores{24, 21}, Scores{0, 24}, Scores{24, 0}),
                         [](const ::testing::TestParamInfo<Scores>& p) {
                             // gtest takes only letters, digits and underscores in these names, as
                             // in You24Cp21.
                             return "You" + std::to_string(p.param.you) + "Cp" + std::to_string(p.param.cp);
                         });

TEST(TokutenFrames, PlayerPipsAppearOneByOneThenTheComputers) {
    FakeHost host;
    host.keepFrames = true;
    const Pictures pics = testing::fixturePictures();
    Form1 form(host, pics);
    form.youscore = 24;
    form.cpscore = 21;
    const Image before = form.canvas();

    form.tokuten();

    ASSERT_EQ(host.frames.size(), 45u);
    // Frame j is kept after j pips: frame 30 has all 24 of the player's and 30 - 24 = 6 of the
    // computer's.
    for (int j = 1; j <= 45; ++j) {
        const int you = j <= 24 ? j : 24;
        const int cp = j <= 24 ? 0 : j - 24;
        EXPECT_EQ(host.frames[static_cast<std::size_t>(j - 1)], withPips(before, toImage(pics.Picture6), you, cp))
            << "frame " << j;
    }
}

TEST(TokutenAgain, SecondCallOfTheRoundChangesNothingOnScreen) {
    FakeHost host;
    host.keepFrames = true;
    Form1 form(host, testing::fixturePictures());
    form.youscore = 13;
    form.cpscore = 8;
    form.tokuten();
    const Image once = form.canvas();
    host.clearRecords();

    form.tokuten();

    EXPECT_EQ(form.canvas(), once);
    ASSERT_EQ(host.frames.size(), 21u);
    // The second call draws all 13 + 8 = 21 pips again, a refresh for each. Nothing is wiped
    // first, so even the first frame equals the finished canvas.
    for (const Image& f : host.frames) EXPECT_EQ(f, once);
    EXPECT_EQ(form.cpkeep, 9);
}

}  // namespace
}  // namespace venmora
