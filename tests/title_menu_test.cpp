// The title menu: which item the pointer highlights, how both items are
// reprinted, and which mode a press starts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "temp_dir.h"

namespace venmora {
namespace {

using testing::FakeHost;
using testing::PrintCall;

class TitleMenu : public testing::InFreshDir {
protected:
    FakeHost host;
    Form1 form{host, testing::fixturePictures()};

    void SetUp() override {
        InFreshDir::SetUp();
        form.Form_Load();
        host.clearRecords();
    }

    // Both items, item 1 first, each in the colour its number calls for.
    void expectItemsPrintedFor(std::int16_t pick, std::size_t from = 0) const {
        ASSERT_EQ(host.prints.size(), from + 2);
        const PrintCall& a = host.prints[from];
        const PrintCall& b = host.prints[from + 1];
        EXPECT_EQ(a.text, "片手モード");
        EXPECT_EQ(b.text, "両手モード");
        EXPECT_EQ(a.x, 125);
        EXPECT_EQ(a.y, 220);
        EXPECT_EQ(b.x, 125);
        EXPECT_EQ(b.y, 270);
        EXPECT_EQ(a.points, 18);
        EXPECT_EQ(b.points, 18);
        EXPECT_EQ(a.colour, pick == 1 ? kYellow : kWhite);
        EXPECT_EQ(b.colour, pick == 2 ? kYellow : kWhite);
    }
};

struct HitCase {
    float x, y;
    std::int16_t pick;
};
std::ostream& operator<<(std::ostream& os, const HitCase& c) { return os << "(" << c.x << "," << c.y << ")"; }

class TitleHits : public TitleMenu, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TitleHits, PointerSetsPickAndReprintsBothItemsWithoutRefresh) {
    const HitCase c = GetParam();
    form.pick = 7;  // whatever was there before is replaced
    form.Form_MouseMove(0, 0, c.x, c.y);
    EXPECT_EQ(form.pick, c.pick);
    expectItemsPrintedFor(c.pick);
    EXPECT_EQ(host.refreshCount, 0);
    EXPECT_EQ(form.phase, 0);
}

INSTANTIATE_TEST_SUITE_P(
    TitleMenu, TitleHits,
    ::testing::Values(
        // The x edges, on either item.
        HitCase{120, 230, 0}, HitCase{121, 230, 1}, HitCase{251, 230, 1}, HitCase{252, 230, 0},
        HitCase{120, 280, 0}, HitCase{121, 280, 2}, HitCase{251, 280, 2}, HitCase{252, 280, 0},
        // The y edges: above item 1, where the two touch, below item 2.
        HitCase{150, 207, 0}, HitCase{150, 208, 1}, HitCase{150, 256, 1}, HitCase{150, 257, 2},
        HitCase{150, 304, 2}, HitCase{150, 305, 0},
        // The corners, and a point between the rows that neither range holds.
        HitCase{121, 208, 1}, HitCase{251, 304, 2}, HitCase{150, 256.5f, 0}, HitCase{0, 0, 0},
        HitCase{350, 460, 0}));

TEST_F(TitleMenu, EveryMoveReprintsBothItemsEvenWhenNothingChanged) {
    form.Form_MouseMove(0, 0, 150, 230);
    form.Form_MouseMove(0, 0, 151, 231);
    expectItemsPrintedFor(1, 2);
    form.Form_MouseMove(0, 0, 150, 280);
    expectItemsPrintedFor(2, 4);
    form.Form_MouseMove(0, 0, 300, 280);  // leaving both items turns both white
    expectItemsPrintedFor(0, 6);
    EXPECT_EQ(host.refreshCount, 0);
}

struct PressCase {
    float moveX, moveY;  // the last pointer movement
    float pressX, pressY;
    std::int16_t phase;
};
std::ostream& operator<<(std::ostream& os, const PressCase& c) {
    return os << "move (" << c.moveX << "," << c.moveY << ") press (" << c.pressX << "," << c.pressY << ")";
}

class TitlePress : public TitleMenu, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TitlePress, StartsTheModeOfTheLastMoveWhereverThePressIs) {
    const PressCase c = GetParam();
    form.Form_MouseMove(0, 0, c.moveX, c.moveY);
    host.clearRecords();
    form.Form_MouseDown(2, 1, c.pressX, c.pressY);  // any button, any shift
    EXPECT_EQ(form.phase, c.phase);
    if (c.phase == 0) {
        EXPECT_EQ(host.events, std::vector<std::string>{});
        EXPECT_FALSE(form.timer1Enabled());
    } else {
        EXPECT_EQ(host.refreshCount, 11);
        EXPECT_EQ(host.sounds, std::vector<std::string>{"kaisi.wav"});
        EXPECT_TRUE(form.timer1Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(TitleMenu, TitlePress,
                         ::testing::Values(PressCase{150, 230, 150, 230, 1}, PressCase{150, 280, 150, 280, 6},
                                           PressCase{150, 230, 150, 280, 1}, PressCase{150, 280, 5, 5, 6},
                                           PressCase{150, 305, 150, 230, 0}, PressCase{120, 230, 150, 230, 0}));

TEST_F(TitleMenu, MovesDuringTheMatchOpeningReprintNothing) {
    form.Form_MouseMove(0, 0, 150, 280);
    form.Form_MouseDown(1, 0, 150, 280);
    ASSERT_EQ(form.phase, 6);
    host.clearRecords();
    form.Form_MouseMove(0, 0, 150, 230);
    EXPECT_TRUE(host.prints.empty());
    EXPECT_EQ(form.pick, 2);  // still the mode of the match until its first press
}

}  // namespace
}  // namespace venmora
