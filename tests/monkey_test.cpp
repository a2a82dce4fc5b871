// Random play: a seeded stream of presses, pointer moves, ticks and closes fed
// to Form1, with what must hold between any two events checked after each one.
// VENMORA_MONKEY_EVENTS and VENMORA_MONKEY_SEED make a longer or different run.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "temp_dir.h"

namespace venmora {
namespace {

using testing::FakeHost;

// The matches played save the records file by bare name.
[[maybe_unused]] ::testing::Environment* const kFreshDir = testing::addFreshDirEnvironment();

// The fallback serves only an unset variable. A value that is set but holds no leading number
// parses as 0, and 0 events would end no match and fail the test's last expectation.
long envOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v ? std::strtol(v, nullptr, 10) : fallback;
}

// The gaps matter: 4, 5, 14 and 15 lie outside, so closing the window once a match has ended is
// not counted as a forfeit.
bool isRunning(int phase) { return (phase >= 1 && phase <= 3) || (phase >= 6 && phase <= 13); }
// check compares this both ways, so a timer left on in phase 2 fails just as one that is off in
// phase 3.
bool timerPhase(int phase) {
    return phase == 1 || phase == 3 || phase == 4 || phase == 6 || phase == 11 || phase == 13 || phase == 14;
}

// Coordinates on and beside the edge of every hit rectangle, so the fences get hit often.
constexpr std::array kEdgeX = {120, 121, 251, 252, 41,  42,  116, 117, 141, 142, 216, 217, 241, 242, 316, 317,
                               19,  20,  96,  97,  133, 134, 202, 203, 232, 233, 342, 343, 79,  80,  155, 156,
                               204, 205, 280, 281};
// Values stand in pairs across a border. For the hand buttons 388 misses and 389 hits, 459 hits
// and 460 misses. X and Y are drawn separately, so edges of different rectangles also meet.
constexpr std::array kEdgeY = {207, 208, 256, 257, 304, 305, 388, 389, 459, 460, 399, 400, 438, 439, 259, 260, 328, 329};

// These counts run across every restart and are not reset, because the records carry on from run
// to run through the file and check compares the two.
struct Totals {
    long matchesEnded = 0;
    long forfeits = 0;
    long events = 0;
    long runs = 0;
};

// Every choice, including the seed of each host's own draws, comes from gen_, so a failing seed
// replays with the same standard library. Adding, dropping or reordering a draw changes all the
// events after it. The pictures are held by reference and must outlive the object.
class Monkey {
public:
    Monkey(unsigned seed, const Pictures& pictures) : seed_(seed), gen_(seed), pictures_(pictures) {}

    // Returns an empty string while all holds, else what broke.
    std::string run(long events) {
        startRun();
        for (long n = 0; n < events; ++n) {
            ++totals_.events;
            std::string what = step();
            if (std::string broken = check(); !broken.empty())
                return "seed " + std::to_string(seed_) + ", event " + std::to_string(n) + " (" + what + "): " + broken;
        }
        return {};
    }

    const Totals& totals() const { return totals_; }

private:
    // The form is built on the new host and then loaded. The records file is left in place, so the
    // new form should come up with the totals of the run before.
    void startRun() {
        ++totals_.runs;
        host_ = std::make_unique<FakeHost>();
        host_->copyLastFrame = false;
        host_->rng.seedFallback(static_cast<unsigned>(gen_()));
        form_ = std::make_unique<Form1>(*host_, pictures_);
        // A tick may fall due while the forfeit notice is open.
        host_->whileMessageBoxOpen = [this] {
            // Going through deliver matters: if this tick ends the match, it is counted there, and
            // step then finds a phase that is no longer running and adds no forfeit. With the
            // timer off no coin is drawn.
            if (form_->timer1Enabled() && coin(2)) deliver([this] { form_->Timer1_Timer(); });
        };
        form_->Form_Load();
    }

    bool coin(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(gen_) == 0; }

    // Half the values come from the edge tables and the other half from the whole range, 0 to 351
    // across or 0 to 468 down, both ends included.
    float coordinate(bool horizontal) {
        if (coin(2)) {
            if (horizontal) return static_cast<float>(kEdgeX[std::uniform_int_distribution<std::size_t>(0, kEdgeX.size() - 1)(gen_)]);
            return static_cast<float>(kEdgeY[std::uniform_int_distribution<std::size_t>(0, kEdgeY.size() - 1)(gen_)]);
        }
        return static_cast<float>(std::uniform_int_distribution<int>(0, horizontal ? 351 : 468)(gen_));
    }

    // Runs one event and counts a match that it ended.
    template <typename F>
    void deliver(F&& event) {
        const int before = form_->phase;
        event();
        const int after = form_->phase;
        // Only the change into phase 4 or 14 counts. The end comment stays for several ticks, and
        // a tick that goes from 4 to 4 must not count the same match twice.
        if ((after == 4 || after == 14) && before != after) {
            ++totals_.matchesEnded;
            checkFileAgainstRecords();
        }
    }

    std::string step() {
        if (coin(4000)) {
            // Closing the window ends this run; the next one starts from the file it wrote.
            const int phase = form_->phase;
            std::int16_t cancel = 0;
            form_->Form_Unload(cancel);
            // The phase is read again after the close, since a tick during the notice may have
            // finished the match.
            if (isRunning(form_->phase)) ++totals_.forfeits;
            // This must come before startRun, which replaces the form whose records are compared.
            checkFileAgainstRecords();
            startRun();
            return "close in phase " + std::to_string(phase);
        }
        // With the timer on, kinds 0 to 4 tick, 5 to 7 press and 8 to 9 move. With it off, 0 to 4
        // become presses too, so eight events in ten are presses.
        const int kind = std::uniform_int_distribution<int>(0, 9)(gen_);
        if (form_->timer1Enabled() && kind < 5) {
            deliver([this] { form_->Timer1_Timer(); });
            return "tick";
        }
        const float x = coordinate(true), y = coordinate(false);
        std::ostringstream what;
        if (kind < 8) {
            deliver([&] { form_->Form_MouseDown(static_cast<std::int16_t>(1 + kind % 3), 0, x, y); });
            what << "press at " << x << "," << y;
        } else {
            deliver([&] { form_->Form_MouseMove(0, 0, x, y); });
            what << "move to " << x << "," << y;
        }
        if (host_->ended) {
            // Quitting from the end menu: the match end already saved.
            checkFileAgainstRecords();
            startRun();
            what << " (quit)";
        }
        return what.str();
    }

    void checkFileAgainstRecords() {
        std::ifstream in("deta.zef");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (char& c : text)
            if (c == ',') c = ' ';
        std::istringstream values(text);
        const std::int16_t* fields[] = {&form_->wins[1],   &form_->wins[2],   &form_->losses[1],     &form_->losses[2],
                                        &form_->draws[1],  &form_->draws[2],  &form_->beststreak[1], &form_->beststreak[2],
                                        &form_->streak[1], &form_->streak[2]};
        for (const std::int16_t* f : fields) {
            // A file that is missing or ends early leaves v at -1, which equals no valid record,
            // so the gap shows as a mismatch.
            long v = -1;
            values >> v;
            if (v != *f) fileMismatch_ = "records file holds " + text + " but the records differ";
        }
    }

    std::string check() {
        // The comparison happens deep inside an event and cannot return its result, so it is kept
        // in fileMismatch_ and reported here, after the same event.
        if (!fileMismatch_.empty()) return fileMismatch_;
        const Form1& f = *form_;
        // 8 and 10 lie within the range but may only be passed through inside one event, never
        // left standing after it.
        if (f.phase < 0 || f.phase > 15 || f.phase == 8 || f.phase == 10)
            return "phase " + std::to_string(f.phase) + " seen between events";
        if (f.timer1Enabled() != timerPhase(f.phase))
            return "Timer1 " + std::string(f.timer1Enabled() ? "on" : "off") + " in phase " + std::to_string(f.phase);
        if (f.timer1Enabled() != host_->timerEnabled) return "the host's timer disagrees with Timer1";
        // In one-hand play a round begins with both scores below 20 and the best win adds 5, so 19
        // + 5 = 24 is the highest score.
        if (f.youscore < 0 || f.youscore > 24 || f.cpscore < 0 || f.cpscore > 24)
            return "scores " + std::to_string(f.youscore) + " to " + std::to_string(f.cpscore);
        if ((f.phase == 11 || f.phase == 12) && f.cphand1 == f.cphand2)
            return "the computer holds two equal hands in phase " + std::to_string(f.phase);
        long total = 0;
        for (int m = 1; m <= 2; ++m)
            for (const std::int16_t* a : {f.wins, f.losses, f.draws, f.beststreak, f.streak}) {
                if (a[m] < 0) return "a record is out of range";  // 16 bits hold no more than 32767
                // The arrays are told apart by address. Streaks are not match counts, so only
                // wins, losses and draws are summed: 3 wins, 1 loss and 2 draws make 6, which must
                // equal matches ended plus forfeits.
                if (a != f.beststreak && a != f.streak) total += a[m];
            }
        if (total != totals_.matchesEnded + totals_.forfeits)
            return "records count " + std::to_string(total) + " matches, but " +
                   std::to_string(totals_.matchesEnded) + " ended and " + std::to_string(totals_.forfeits) +
                   " were forfeited";
        return {};
    }

    unsigned seed_;
    std::mt19937 gen_;
    const Pictures& pictures_;
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<Form1> form_;
    Totals totals_;
    std::string fileMismatch_;
};

TEST(Monkey, RandomPlayKeepsEveryPromiseBetweenEvents) {
    const Pictures pictures = testing::fixturePictures();
    const auto seed = static_cast<unsigned>(envOr("VENMORA_MONKEY_SEED", 20261221));
    const long events = envOr("VENMORA_MONKEY_EVENTS", 100000);
    Monkey monkey(seed, pictures);
    const std::string broken = monkey.run(events);
    const Totals& t = monkey.totals();
    std::printf("monkey: seed %u, %ld events, %ld runs, %ld matches ended, %ld forfeits\n", seed, t.events, t.runs,
                t.matchesEnded, t.forfeits);
    EXPECT_EQ(broken, "");
    // A run that never finishes a match would prove little.
    EXPECT_GT(t.matchesEnded, 0);
}

}  // namespace
}  // namespace venmora
