// The soak: many one-hand matches played headless with seeded random presses,
// pointer movements and ticks, from the title screen through end menu after
// end menu. After every event the phase, the timer and the scores must agree;
// after every match the records must count exactly the matches played, and the
// records file must hold them.
//
//   venmora_soak [--matches N] [--seed S] [--mode 1|2]
//
// --mode 2 plays two-hand matches instead, with the checks of that mode.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "comments.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "fresh_dir.h"
#include "records_on_disk.h"

namespace venmora {
namespace {

[[noreturn]] void fail(const std::string& what, long match, long event) {
    std::fprintf(stderr, "soak: FAILED in match %ld at event %ld: %s\n", match, event, what.c_str());
    std::exit(1);
}

// A random source that is fast and seeded; draws are uniform as the game expects.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : gen_(seed) {}
    std::int16_t hand() override { return draw(1, 3); }
    std::int16_t percent() override { return draw(0, 99); }
    std::int16_t coin() override { return draw(0, 1); }
    std::int16_t commentIndex() override { return draw(0, 11); }

private:
    std::int16_t draw(int lo, int hi) { return static_cast<std::int16_t>(std::uniform_int_distribution<int>(lo, hi)(gen_)); }
    std::mt19937 gen_;
};

// The headless platform, keeping nothing but counts: a soak must not grow.
class SoakHost final : public Host {
public:
    explicit SoakHost(unsigned seed) : rng_(seed) {}
    long refreshes = 0, prints = 0, sounds = 0;
    bool timer = false;
    bool ended = false;
    bool boxShown = false;
    std::string lastSound;

    double screenWidthTwips() const override { return 1024 * 15.0; }
    double screenHeightTwips() const override { return 768 * 15.0; }
    void setWindowLeft(double) override {}
    void setWindowTop(double) override {}
    void refresh(const Image&) override { ++refreshes; }
    void print(Image&, int, int, int, std::uint32_t, std::string_view) override { ++prints; }
    void setTimerEnabled(bool on) override { timer = on; }
    void sndPlaySound(const char* file, unsigned) override {
        ++sounds;
        lastSound = file;
    }
    void messageBox(std::string_view) override { boxShown = true; }
    void endProgram() override { ended = true; }
    RandomSource& random() override { return rng_; }

private:
    SeededRandom rng_;
};

// The outcome by the scores, worked out here on its own: 0 none, 1 computer, 2 player, 3 drawn.
int expectedOutcome(int C, int Y) {
    if (C < 20 && Y < 20) return 0;
    if (C == 20 && Y == 20) return 3;
    if (C == 20 || (C < 20 && Y > 20)) return 1;
    if (Y == 20 || (C > 20 && Y < 20)) return 2;
    return 3;
}

// The points of a round for (player, computer): winner by its hand, loser 2, draw 1 each.
void expectedPoints(int player, int computer, int& you, int& cp) {
    static const int kWinPoints[] = {0, 3, 4, 5};
    if (player == computer) {
        you = cp = 1;
    } else if ((player == 1 && computer == 2) || (player == 2 && computer == 3) || (player == 3 && computer == 1)) {
        you = kWinPoints[player];
        cp = 2;
    } else {
        you = 2;
        cp = kWinPoints[computer];
    }
}

// What every match end must show, in either mode: the outcome worked out from
// the scores, a comment from its list, the mode's records counting exactly the
// matches played (the other mode's untouched), and the file holding the records.
struct Tally {
    long matches = 0;
    int counted[4] = {};
    int run = 0, best = 0;  // the run of wins, followed here on its own

    void matchEnded(const Form1& form, int mode, long event) {
        const int other = 3 - mode;
        ++matches;
        const int want = expectedOutcome(form.cpscore, form.youscore);
        if (form.outcome != want)
            fail("outcome " + std::to_string(form.outcome) + " at " + std::to_string(form.cpscore) + ":" +
                     std::to_string(form.youscore),
                 matches, event);
        ++counted[want];
        if (want == 2) {
            best = std::max(best, ++run);
        } else if (want == 1) {
            run = 0;
        }
        bool found = false;
        for (std::string_view c : commentListFor(form.outcome)) found = found || c == form.comment;
        if (!found) fail("a comment from the wrong list", matches, event);

        const long total = form.wins[mode] + form.losses[mode] + form.draws[mode];
        if (total != matches) fail("records count " + std::to_string(total) + " matches", matches, event);
        if (form.wins[mode] != counted[2] || form.losses[mode] != counted[1] || form.draws[mode] != counted[3])
            fail("records disagree with the outcomes", matches, event);
        if (form.streak[mode] != run || form.beststreak[mode] != best) fail("the run of wins is off", matches, event);
        if (form.wins[other] + form.losses[other] + form.draws[other] + form.streak[other] + form.beststreak[other] != 0)
            fail("the other mode's records changed", matches, event);
        if (testing::fileValues() != testing::recordValues(form))
            fail("the records file does not hold the records", matches, event);
    }
};

struct Options {
    long matches = 10000;
    unsigned seed = 1;
    int mode = 1;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--matches") == 0) {
            o.matches = std::strtol(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            o.seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (std::strcmp(argv[i], "--mode") == 0) {
            o.mode = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: venmora_soak [--matches N] [--seed S] [--mode 1|2]\n");
            std::exit(2);
        }
    }
    return o;
}

// What both soaks play with: the headless game in a directory of its own (every
// match writes the records file by bare name), the seeded player's choices, and
// the checks after every event that do not depend on the mode.
struct Soak {
    explicit Soak(unsigned seed)
        : host(seed), form(host, testing::fixturePictures()), player(seed * 2654435761u + 1u) {}

    testing::FreshDir dir;
    SoakHost host;
    Form1 form;
    std::mt19937 player;

    bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(player) < percent; }
    float coord(int lo, int hi) {
        return static_cast<float>(std::uniform_int_distribution<int>(lo * 2, hi * 2)(player)) / 2.0f;
    }

    void checkStillPlaying(long match, long event) const {
        if (host.ended) fail("the program was ended", match, event);
        if (host.boxShown) fail("a message box was shown", match, event);
    }
    // roundPhase: the mode's phase in which a round waits for the player's hand.
    void checkScoresAndTick(std::int16_t roundPhase, long match, long event) const {
        if (form.youscore < 0 || form.youscore > 24 || form.cpscore < 0 || form.cpscore > 24)
            fail("scores " + std::to_string(form.youscore) + ":" + std::to_string(form.cpscore), match, event);
        if (form.tick < 0 || form.tick > 2) fail("tick " + std::to_string(form.tick), match, event);
        if (form.phase == roundPhase && (form.youscore >= 20 || form.cpscore >= 20))
            fail("a round opened at " + std::to_string(form.youscore) + ":" + std::to_string(form.cpscore), match,
                 event);
    }
};

int run(const Options& opt) {
    Soak soak(opt.seed);
    SoakHost& host = soak.host;
    Form1& form = soak.form;

    const auto started = std::chrono::steady_clock::now();
    form.Form_Load();

    Tally tally;
    long event = 0, eventsThisMatch = 0;
    std::int16_t lastPhase = form.phase;

    while (tally.matches < opt.matches) {
        ++event;
        if (++eventsThisMatch > 5000) fail("a match that never ends", tally.matches, event);
        const std::int16_t phase = form.phase;
        const std::int16_t you = form.youscore, cp = form.cpscore;

        // One event: a tick while the timer runs, else a press or a movement somewhere.
        if (host.timer && soak.chance(60)) {
            form.Timer1_Timer();
        } else if (soak.chance(50)) {
            const bool nearButtons = soak.chance(75);
            const float x = nearButtons ? soak.coord(30, 330) : soak.coord(0, 358);
            const float y = nearButtons ? soak.coord(380, 470) : soak.coord(0, 484);
            // Stay in one-hand mode and in the game: press the title menu or the end
            // menu only with "片手モード" / "もう１回" or nothing highlighted.
            const bool menu = phase == 0 || phase == 5;
            if (!menu || form.pick == 0 || form.pick == 1) form.Form_MouseDown(1, 0, x, y);
        } else if (phase == 0 && soak.chance(50)) {
            form.Form_MouseMove(0, 0, soak.coord(121, 251), soak.coord(208, 256));
        } else if (phase == 5 && soak.chance(30)) {
            form.Form_MouseMove(0, 0, soak.coord(20, 96), soak.coord(400, 438));
        } else {
            form.Form_MouseMove(0, 0, soak.coord(0, 358), soak.coord(0, 484));
        }

        soak.checkStillPlaying(tally.matches, event);
        if (form.phase < 0 || form.phase > 5) fail("phase " + std::to_string(form.phase) + " in one-hand mode", tally.matches, event);
        const bool timed = form.phase == 1 || form.phase == 3 || form.phase == 4;
        if (host.timer != timed || form.timer1Enabled() != timed)
            fail("Timer1 is " + std::string(host.timer ? "on" : "off") + " in phase " + std::to_string(form.phase),
                 tally.matches, event);
        soak.checkScoresAndTick(2, tally.matches, event);

        if (phase == 2 && form.phase == 3) {
            int dy = 0, dc = 0;
            expectedPoints(form.pick, form.cphand1, dy, dc);
            if (form.youscore - you != dy || form.cpscore - cp != dc)
                fail("hand " + std::to_string(form.pick) + " against " + std::to_string(form.cphand1) + " scored " +
                         std::to_string(form.youscore - you) + "/" + std::to_string(form.cpscore - cp),
                     tally.matches, event);
        }

        if (lastPhase == 3 && form.phase == 4) {
            tally.matchEnded(form, 1, event);
            eventsThisMatch = 0;
        }
        lastPhase = form.phase;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %ld one-hand matches (seed %u): %d won, %d lost, %d drawn; best run %d; "
                "%ld events, %ld refreshes, %ld prints, %ld sounds; %.1f s\n",
                tally.matches, opt.seed, tally.counted[2], tally.counted[1], tally.counted[3], tally.best, event, host.refreshes, host.prints,
                host.sounds, seconds);

    soak.dir.leave();
    return 0;
}

// The hand that beats h: paper for rock, rock for scissors, scissors for paper.
int counterOf(int h) { return h == 1 ? 3 : h == 2 ? 1 : 2; }

// Two-hand matches: the same kind of soak over phases 6 to 15. Now and then the
// press in phase 12 is aimed at the player's hands; every round's four hands,
// both withdrawals and the points are checked as they happen.
int runTwoHand(const Options& opt) {
    Soak soak(opt.seed);
    SoakHost& host = soak.host;
    Form1& form = soak.form;

    const auto started = std::chrono::steady_clock::now();
    form.Form_Load();

    Tally tally;
    long event = 0, eventsThisMatch = 0, rounds = 0, counterSeconds = 0;
    std::int16_t lastPhase = form.phase;

    while (tally.matches < opt.matches) {
        ++event;
        if (++eventsThisMatch > 10000) fail("a match that never ends", tally.matches, event);
        const std::int16_t phase = form.phase;
        const std::int16_t you = form.youscore, cp = form.cpscore;
        const std::int16_t you1 = form.youhand1, you2 = form.youhand2, cp1 = form.cphand1, cp2 = form.cphand2;

        if (host.timer && soak.chance(60)) {
            form.Timer1_Timer();
        } else if (soak.chance(50)) {
            float x = 0, y = 0;
            if (phase == 12 && soak.chance(60)) {
                x = soak.coord(70, 290);
                y = soak.coord(250, 340);
            } else if (soak.chance(75)) {
                x = soak.coord(30, 330);
                y = soak.coord(380, 470);
            } else {
                x = soak.coord(0, 358);
                y = soak.coord(0, 484);
            }
            // Stay in two-hand mode and in the game: "両手モード" at the title, "もう１回" at the end.
            const bool menu = phase == 0 || phase == 15;
            const std::int16_t stay = phase == 0 ? 2 : 1;
            if (!menu || form.pick == 0 || form.pick == stay) form.Form_MouseDown(1, 0, x, y);
        } else if (phase == 0 && soak.chance(50)) {
            form.Form_MouseMove(0, 0, soak.coord(121, 251), soak.coord(257, 304));
        } else if (phase == 15 && soak.chance(30)) {
            form.Form_MouseMove(0, 0, soak.coord(20, 96), soak.coord(400, 438));
        } else {
            form.Form_MouseMove(0, 0, soak.coord(0, 358), soak.coord(0, 484));
        }

        soak.checkStillPlaying(tally.matches, event);
        const std::int16_t now = form.phase;
        if (!(now == 0 || (now >= 6 && now <= 15)) || now == 8 || now == 10)
            fail("phase " + std::to_string(now) + " between events in two-hand mode", tally.matches, event);
        const bool timed = now == 6 || now == 11 || now == 13 || now == 14;
        if (host.timer != timed || form.timer1Enabled() != timed)
            fail("Timer1 is " + std::string(host.timer ? "on" : "off") + " in phase " + std::to_string(now), tally.matches,
                 event);
        soak.checkScoresAndTick(7, tally.matches, event);

        if (phase == 9 && now == 11) {
            const int h[4] = {form.youhand1, form.youhand2, form.cphand1, form.cphand2};
            for (int v : h)
                if (v < 1 || v > 3) fail("a hand of " + std::to_string(v) + " on the board", tally.matches, event);
            if (form.cphand1 == form.cphand2) fail("the computer showed the same hand twice", tally.matches, event);
            ++rounds;
            if (form.cphand2 == counterOf(form.youhand1)) ++counterSeconds;
        }

        if (phase == 12 && now == 13) {
            // One hand withdrawn on each side, the other as it was.
            const bool youFirstGone = form.youhand1 == 0 && form.youhand2 == you2;
            const bool youSecondGone = form.youhand2 == 0 && form.youhand1 == you1;
            if (youFirstGone == youSecondGone) fail("the player's withdrawal is off", tally.matches, event);
            if (form.cpkeep == 0 ? !(form.cphand1 == 0 && form.cphand2 == cp2)
                                 : !(form.cpkeep == 1 && form.cphand2 == 0 && form.cphand1 == cp1))
                fail("the computer's withdrawal is off (cpkeep " + std::to_string(form.cpkeep) + ")", tally.matches,
                     event);
            int dy = 0, dc = 0;
            expectedPoints(form.youhand1 + form.youhand2, form.cphand1 + form.cphand2, dy, dc);
            if (form.youscore - you != dy || form.cpscore - cp != dc)
                fail("the remaining hands scored " + std::to_string(form.youscore - you) + "/" +
                         std::to_string(form.cpscore - cp),
                     tally.matches, event);
        }

        if (lastPhase == 13 && now == 14) {
            tally.matchEnded(form, 2, event);
            eventsThisMatch = 0;
        }
        lastPhase = now;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %ld two-hand matches (seed %u): %d won, %d lost, %d drawn; best run %d; %ld rounds, the "
                "computer's second hand the counter hand in %.3f of them (7/12 = 0.583); %ld events, %ld refreshes, "
                "%ld prints, %ld sounds; %.1f s\n",
                tally.matches, opt.seed, tally.counted[2], tally.counted[1], tally.counted[3], tally.best, rounds,
                rounds > 0 ? static_cast<double>(counterSeconds) / static_cast<double>(rounds) : 0.0, event,
                host.refreshes, host.prints, host.sounds, seconds);

    soak.dir.leave();
    return 0;
}

}  // namespace
}  // namespace venmora

int main(int argc, char** argv) {
    const venmora::Options o = venmora::parse(argc, argv);
    try {
        return o.mode == 2 ? venmora::runTwoHand(o) : venmora::run(o);
    } catch (const std::filesystem::filesystem_error& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());  // the soak's own directory could not be made or removed
        return 1;
    }
}
