// Closing the window: the forfeit notice, the lost match it counts, and the
// save that follows in every phase, also when a tick ends the match while the
// notice is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "records_file.h"
#include "temp_dir.h"

namespace venmora {
namespace {

using records_file::Values;
using testing::FakeHost;

const char* const kNotice = "試合放棄は負けだよ";

// Mode 1: 5 won, 2 lost, 1 drawn, best 4, a run of 3; mode 2: 6, 1, 0, best 2, a run of 2.
const Values kBefore{5, 6, 2, 1, 1, 0, 4, 2, 3, 2};

Values valuesOf(const Form1& f) {
    return {f.wins[1],  f.wins[2],       f.losses[1],    f.losses[2], f.draws[1],
            f.draws[2], f.beststreak[1], f.beststreak[2], f.streak[1], f.streak[2]};
}

class Closing : public testing::InFreshDir {
protected:
    FakeHost host;
    Form1 form{host, testing::markedPictures()};

    void SetUp() override {
        InFreshDir::SetUp();
        writeFile("deta.zef", records_file::format(kBefore));
        form.Form_Load();
        ASSERT_EQ(valuesOf(form), kBefore);
        host.clearRecords();
    }
};

struct PhaseCase {
    std::int16_t phase;
    std::int16_t forfeitMode;  // 0: no notice and nothing counted
};
std::ostream& operator<<(std::ostream& os, const PhaseCase& c) { return os << "phase " << c.phase; }

class UnloadByPhase : public Closing, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(UnloadByPhase, NoticeAndForfeitDuringAMatchThenTheSaveAlways) {
    const PhaseCase c = GetParam();
    form.phase = c.phase;
    form.youscore = 21;  // scores already past 20 make no difference
    form.cpscore = 3;
    const Image before = form.canvas();
    bool fileTouchedDuringNotice = true;
    host.whileMessageBoxOpen = [&] {
        // Nothing is counted or written before the player has closed the notice.
        fileTouchedDuringNotice = valuesOf(form) != kBefore || std::filesystem::exists("deta.zef");
    };
    std::filesystem::remove("deta.zef");  // so that the save shows itself

    std::int16_t cancel = 0;
    form.Form_Unload(cancel);

    Values want = kBefore;
    if (c.forfeitMode != 0) {
        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{kNotice});
        const std::size_t m = static_cast<std::size_t>(c.forfeitMode) - 1;
        want[2 + m] = static_cast<std::int16_t>(want[2 + m] + 1);  // losses
        want[8 + m] = 0;                                            // streak
        EXPECT_FALSE(fileTouchedDuringNotice);
    } else {
        EXPECT_TRUE(host.messageBoxes.empty());
    }
    EXPECT_EQ(valuesOf(form), want);
    EXPECT_EQ(readFile("deta.zef"), records_file::format(want));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(form.phase, c.phase);
    EXPECT_EQ(form.canvas(), before);
    EXPECT_EQ(host.refreshCount, 0);
    EXPECT_TRUE(host.timerSwitches.empty());
    EXPECT_TRUE(host.sounds.empty());
}

INSTANTIATE_TEST_SUITE_P(Closing, UnloadByPhase,
                         ::testing::Values(PhaseCase{0, 0}, PhaseCase{1, 1}, PhaseCase{2, 1}, PhaseCase{3, 1},
                                           PhaseCase{4, 0}, PhaseCase{5, 0}, PhaseCase{6, 2}, PhaseCase{7, 2},
                                           PhaseCase{8, 2}, PhaseCase{9, 2}, PhaseCase{10, 2}, PhaseCase{11, 2},
                                           PhaseCase{12, 2}, PhaseCase{13, 2}, PhaseCase{14, 0},
                                           PhaseCase{15, 0}));

// A tick that falls due while the notice is open is handled then; the forfeit
// follows the phase it leaves behind.
struct TickCase {
    const char* name;
    std::int16_t phase, tick, youscore, cpscore;
    std::int16_t phaseAfterTick;
    Values want;  // the records once the window has closed
};
std::ostream& operator<<(std::ostream& os, const TickCase& c) { return os << c.name; }

class TickDuringNotice : public Closing, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickDuringNotice, ForfeitIsDecidedByThePhaseAfterTheNotice) {
    const TickCase c = GetParam();
    form.phase = c.phase;
    form.tick = c.tick;
    form.youscore = c.youscore;
    form.cpscore = c.cpscore;
    form.youhand1 = 1;
    form.youhand2 = 2;
    form.cphand1 = 3;
    form.cphand2 = 0;
    form.pick = 2;
    host.rng.seedFallback(7);
    host.whileMessageBoxOpen = [&] { form.Timer1_Timer(); };

    std::int16_t cancel = 0;
    form.Form_Unload(cancel);

    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{kNotice});
    EXPECT_EQ(form.phase, c.phaseAfterTick);
    EXPECT_EQ(valuesOf(form), c.want);
    EXPECT_EQ(readFile("deta.zef"), records_file::format(c.want));
}

INSTANTIATE_TEST_SUITE_P(
    Closing, TickDuringNotice,
    ::testing::Values(
        // The match ends as a win on that tick: counted and saved by its end, no forfeit on top.
        TickCase{"OneHandMatchWonOnTheTick", 3, 1, 20, 5, 4, {6, 6, 2, 1, 1, 0, 4, 2, 4, 2}},
        TickCase{"TwoHandMatchLostOnTheTick", 13, 1, 4, 20, 14, {5, 6, 2, 2, 1, 0, 4, 2, 3, 0}},
        TickCase{"TwoHandMatchDrawnOnTheTick", 13, 1, 20, 20, 14, {5, 6, 2, 1, 1, 1, 4, 2, 3, 2}},
        // The next round opens instead: still a running match, so a forfeit.
        TickCase{"OneHandNextRound", 3, 1, 5, 5, 2, {5, 6, 3, 1, 1, 0, 4, 2, 0, 2}},
        // The opening's first tick: the match is still running.
        TickCase{"OpeningTick", 1, 0, 0, 0, 2, {5, 6, 3, 1, 1, 0, 4, 2, 0, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Closing, ASaveThatFailsOnClosingStillLetsTheWindowClose) {
    // deta.zef lives in a linked folder that goes away during the match.
    std::filesystem::create_directory("sync");
    std::filesystem::rename("deta.zef", "sync/deta.zef");
    std::filesystem::create_symlink("sync/deta.zef", "deta.zef");
    std::filesystem::rename("sync", "sync.away");
    form.phase = 12;
    std::int16_t cancel = 0;
    ::testing::internal::CaptureStderr();
    form.Form_Unload(cancel);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(readFile("sync.away/deta.zef"), records_file::format(kBefore));
    EXPECT_NE(err.find("could not save"), std::string::npos) << err;
}

}  // namespace
}  // namespace venmora
