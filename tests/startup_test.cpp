// Start-up: the window's centring, the title screen, and dispatch leaving
// every phase alone where no branch answers.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "records_on_disk.h"
#include "temp_dir.h"

namespace venmora {
namespace {

using testing::FakeHost;

// Form_Load reads the records file by bare name, so each load runs in a directory of its own.
using InTempDir = testing::InFreshDir;

struct ScreenCase {
    int width, height;
    double leftPixels, topPixels;
};

class Centring : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Centring, PlacesTheOuterCornerByTrueDivision) {
    const ScreenCase c = GetParam();
    const WindowPlace p = centredPlace(c.width * kTwipsPerPixel, c.height * kTwipsPerPixel);
    EXPECT_DOUBLE_EQ(p.left / kTwipsPerPixel, c.leftPixels);
    EXPECT_DOUBLE_EQ(p.top / kTwipsPerPixel, c.topPixels);
}

// A 640 x 480 screen puts the top above the screen's edge; that is how it has always been.
INSTANTIATE_TEST_SUITE_P(Screens, Centring,
                         ::testing::Values(ScreenCase{1024, 768, 332.5, 141.5}, ScreenCase{800, 600, 220.5, 57.5},
                                           ScreenCase{640, 480, 140.5, -2.5}, ScreenCase{1920, 1080, 780.5, 297.5},
                                           ScreenCase{359, 485, 0.0, 0.0}));

// The records are read last, once the title screen is on the screen.
TEST_F(InTempDir, LoadCentresLeftFirstThenTopPaintsTheTitleScreenThenReadsTheRecords) {
    writeFile("deta.zef", "3,1,4,1,5,9,2,6,5,3\r\n");
    FakeHost host;
    host.screenWidth = 800 * kTwipsPerPixel;
    host.screenHeight = 600 * kTwipsPerPixel;
    const Pictures pics = testing::fixturePictures();
    Form1 form(host, pics);
    std::vector<std::vector<int>> recordsAtRefresh;
    host.onEvent = [&](const std::string& e) {
        if (e == "refresh") recordsAtRefresh.push_back(testing::recordValues(form));
    };
    form.Form_Load();

    EXPECT_EQ(recordsAtRefresh, std::vector<std::vector<int>>{std::vector<int>(10, 0)});
    EXPECT_EQ(testing::recordValues(form), (std::vector<int>{3, 1, 4, 1, 5, 9, 2, 6, 5, 3}));

    ASSERT_EQ(host.windowLefts.size(), 1u);
    ASSERT_EQ(host.windowTops.size(), 1u);
    EXPECT_DOUBLE_EQ(host.windowLefts[0], 220.5 * kTwipsPerPixel);
    EXPECT_DOUBLE_EQ(host.windowTops[0], 57.5 * kTwipsPerPixel);

    // Black everywhere but the logo band, which is the logo's own pixels.
    const Image& c = host.lastFrame;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t want = (y >= 79 && y < 163) ? pics.Picture9.at(x, y - 79) : kBlack;
            ASSERT_EQ(c.at(x, y), want) << x << "," << y;
        }

    ASSERT_EQ(host.prints.size(), 3u);
    EXPECT_EQ(host.prints[0].text, "片手モード");
    EXPECT_EQ(std::tie(host.prints[0].x, host.prints[0].y, host.prints[0].points), std::make_tuple(125, 220, 18));
    EXPECT_EQ(host.prints[1].text, "両手モード");
    EXPECT_EQ(std::tie(host.prints[1].x, host.prints[1].y, host.prints[1].points), std::make_tuple(125, 270, 18));
    EXPECT_EQ(std::tie(host.prints[2].x, host.prints[2].y, host.prints[2].points), std::make_tuple(100, 350, 12));
    for (const auto& p : host.prints) EXPECT_EQ(p.colour, kWhite);

    EXPECT_EQ(host.refreshCount, 1);
    EXPECT_EQ(form.phase, 0);
    EXPECT_EQ(form.pick, 0);
    EXPECT_FALSE(form.timer1Enabled());
    EXPECT_TRUE(host.sounds.empty());
}

// Everything an event could change, to compare before and after.
auto snapshot(const Form1& f) {
    auto rec = [](const std::int16_t (&a)[3]) { return std::make_tuple(a[0], a[1], a[2]); };
    return std::make_tuple(f.phase, f.youscore, f.cpscore, f.slidex, f.tick, f.pick, f.cphand1, f.cpkeep, f.cphand2,
                           f.outcome, f.comment, f.youhand1, f.youhand2, rec(f.wins), rec(f.losses), rec(f.draws),
                           rec(f.beststreak), rec(f.streak), f.fileno, f.timer1Enabled(), f.canvas());
}

enum class Event { Press, Move, Tick };

struct Silent {
    Event event;
    std::int16_t phase;
};

class QuietPhases : public ::testing::TestWithParam<Silent> {};

// Where the phase table has no branch, an event changes nothing at all: no field,
// no pixel, no refresh, no sound, no timer switch.
TEST_P(QuietPhases, EventChangesNothing) {
    const Silent s = GetParam();
    FakeHost host;
    Form1 form(host, testing::fixturePictures());
    form.phase = s.phase;
    form.pick = 0;
    form.youscore = 7;
    form.cpscore = 9;
    const auto before = snapshot(form);

    switch (s.event) {
    case Event::Press: form.Form_MouseDown(1, 0, 80.0f, 400.0f); break;
    case Event::Move: form.Form_MouseMove(0, 0, 150.0f, 230.0f); break;
    case Event::Tick: form.Timer1_Timer(); break;
    }

    EXPECT_EQ(snapshot(form), before);
    EXPECT_EQ(host.refreshCount, 0);
    EXPECT_TRUE(host.prints.empty());
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_TRUE(host.timerSwitches.empty());
    EXPECT_FALSE(host.ended);
}

std::vector<Silent> quietCells() {
    std::vector<Silent> cells;
    // A press with nothing highlighted at the title, and in the timed phases.
    auto add = [&](Event e, int p) { cells.push_back({e, static_cast<std::int16_t>(p)}); };
    for (int p : {0, 1, 3, 4, 6, 8, 10, 11, 13, 14}) add(Event::Press, p);
    for (int p = 1; p <= 15; ++p)
        if (p != 5 && p != 15) add(Event::Move, p);
    for (int p : {0, 2, 5, 7, 8, 9, 10, 12, 15}) add(Event::Tick, p);
    return cells;
}

std::string cellName(const ::testing::TestParamInfo<Silent>& info) {
    static const char* const kKind[] = {"Press", "Move", "Tick"};
    return std::string(kKind[static_cast<int>(info.param.event)]) + "InPhase" + std::to_string(info.param.phase);
}

INSTANTIATE_TEST_SUITE_P(PhaseTable, QuietPhases, ::testing::ValuesIn(quietCells()), cellName);

TEST(HandButtons, HitRectanglesIncludeTheirEdgesAndNothingBetween) {
    struct Case {
        float x, y;
        std::int16_t hand;
    };
    const Case cases[] = {{42, 389, 1}, {116, 459, 1}, {41, 420, 0},  {117, 420, 0}, {141, 420, 0}, {142, 420, 2},
                          {216, 389, 2}, {217, 420, 0}, {241, 420, 0}, {242, 459, 3}, {316, 420, 3}, {317, 420, 0},
                          {80, 388, 0},  {80, 460, 0},  {116.5f, 400, 0}, {41.5f, 400, 0}};
    for (const Case& c : cases) EXPECT_EQ(handButtonAt(c.x, c.y), c.hand) << c.x << "," << c.y;
}

}  // namespace
}  // namespace venmora
