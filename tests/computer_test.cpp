// The computer's thinking as Form1 runs it: cpsikou, cpsikousan and cpsikouni
// read the match fields, draw through the host, and write one field each,
// whatever it held before; nothing else of the window changes.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"

namespace venmora {
namespace {

using testing::FakeHost;

// Hand codes shared by the form's fields and the scripted draws: rock 1, scissors 2, paper 3.
// cpkeep is not one of them: it is a position, 1 for cphand1 and 0 for cphand2.
constexpr std::int16_t R = 1, S = 2, P = 3;

// Built on the first call and shared after that, so the many Windows below need not build the
// pictures again; const, so one case cannot change what the next one sees.
const Pictures& pictures() {
    static const Pictures p = testing::fixturePictures();
    return p;
}

// A window in the middle of a match, every field holding something of its own.
struct Window {
    // Must stay above form: members are built in the order they are declared, and form takes this
    // host in its constructor.
    FakeHost host;
    Form1 form{host, pictures()};

    // youscore and cpscore are left out, since each test sets both before it calls a rule. Values
    // such as slidex 33 are there so that a rule that cleared a field would show.
    Window() {
        form.phase = 12;
        form.slidex = 33;
        form.tick = 2;
        form.pick = 2;
        form.cphand1 = P;
        form.cpkeep = 6;  // the pips' count from the last round
        form.cphand2 = R;
        form.outcome = 0;
        form.comment = "まだ";
        form.youhand1 = S;
        form.youhand2 = S;
        form.wins[1] = 4;
        form.losses[2] = 5;
        form.draws[1] = 1;
        form.beststreak[2] = 3;
        form.streak[1] = 2;
        form.fileno = "1";
    }
};

// Every field of the match state, to see that an operation wrote only its own.
std::vector<std::string> fieldsOf(const Form1& f) {
    // Flattened to strings so that one comparison covers numbers and texts alike: 12 single
    // values, five arrays of three, then comment and fileno, 29 entries in all. A field not listed
    // here can change without a test noticing.
    std::vector<std::string> v;
    for (int n : {f.phase, f.youscore, f.cpscore, f.slidex, f.tick, f.pick, f.cphand1, f.cpkeep, f.cphand2,
                  f.outcome, f.youhand1, f.youhand2})
        v.push_back(std::to_string(n));
    for (const std::int16_t* a : {f.wins, f.losses, f.draws, f.beststreak, f.streak})
        for (int m = 0; m < 3; ++m) v.push_back(std::to_string(a[m]));
    v.push_back(f.comment);
    v.push_back(f.fileno);
    return v;
}

// Runs `op` and checks that only `field` moved and that the platform saw nothing.
template <typename Op>
std::int16_t runWritingOnly(Window& w, std::int16_t Form1::*field, Op op) {
    const std::vector<std::string> before = fieldsOf(w.form);
    // A copy, since the comparison below needs the pixels as they were before op ran.
    const Image canvas = w.form.canvas();
    const std::int16_t prior = w.form.*field;
    op(w.form);
    const std::int16_t written = w.form.*field;
    // The old value goes back in so that only the other fields can differ. If cphand1 went from 57
    // to 2, it is 57 again while the lists are compared and 2 again afterwards.
    w.form.*field = prior;
    EXPECT_EQ(fieldsOf(w.form), before);
    w.form.*field = written;
    EXPECT_TRUE(w.form.canvas() == canvas);
    // The host's records must be empty before op runs, so w has to be a Window on which nothing
    // has been drawn, played or switched yet.
    EXPECT_EQ(w.host.refreshCount, 0);
    EXPECT_TRUE(w.host.prints.empty());
    EXPECT_TRUE(w.host.sounds.empty());
    EXPECT_TRUE(w.host.timerSwitches.empty());
    return written;
}

// --- cpsikou -----------------------------------------------------------------------

struct HandCase {
    int Y, C;
    bool uniform;        // the draw is a hand, not a percentage
    std::int16_t drawn;  // the hand or the percentage drawn
    // The cphand1 to expect. A drawn hand is taken as it is; a percentage depends on the scores,
    // as 44 gives scissors at Y15 C16 but rock at Y16 C15.
    std::int16_t hand;
};

// GoogleTest finds this through the namespace of HandCase and uses it in failure messages, as in
// Y=15 C=16 r=44 -> 2.
void PrintTo(const HandCase& c, std::ostream* os) {
    *os << "Y=" << c.Y << " C=" << c.C << (c.uniform ? " hand " : " r=") << c.drawn << " -> " << c.hand;
}

class Cpsikou : public ::testing::TestWithParam<HandCase> {};

// Each row runs nine times, three values of pick by three of cphand1, and expects the same hand
// each time, so neither pick nor the old cphand1 may sway the choice.
TEST_P(Cpsikou, SetsCphand1FromTheScoresAloneWithOneDraw) {
    const HandCase c = GetParam();
    for (std::int16_t pick : {R, S, P})
        for (std::int16_t prior : {std::int16_t{0}, std::int16_t{57}, P}) {
            SCOPED_TRACE(::testing::Message() << "pick " << pick << ", cphand1 before " << prior);
            Window w;
            w.form.phase = 3;
            w.form.pick = pick;
            w.form.youscore = static_cast<std::int16_t>(c.Y);
            w.form.cpscore = static_cast<std::int16_t>(c.C);
            w.form.cphand1 = prior;
            (c.uniform ? w.host.rng.hands : w.host.rng.percents).push_back(c.drawn);

            EXPECT_EQ(runWritingOnly(w, &Form1::cphand1, [](Form1& f) { f.cpsikou(); }), c.hand);
            // The two counts together demand a single draw of the scripted kind: a percentage in
            // place of a hand would fail the second even with a total of 1.
            EXPECT_EQ(w.host.rng.totalDraws(), 1);
            EXPECT_EQ(c.uniform ? w.host.rng.handDraws : w.host.rng.percentDraws, 1);
        }
}

// Pairs whose mirror falls in another row show that youscore and cpscore are read the right way round.
INSTANTIATE_TEST_SUITE_P(Rounds, Cpsikou,
                         ::testing::Values(HandCase{0, 0, false, 39, S}, HandCase{0, 0, false, 80, R},
                                           HandCase{15, 16, false, 44, S}, HandCase{16, 15, false, 44, R},
                                           HandCase{15, 18, false, 90, S}, HandCase{18, 15, true, 2, S},
                                           HandCase{17, 19, false, 0, P}, HandCase{19, 17, true, 3, P},
                                           HandCase{17, 17, false, 89, R}, HandCase{16, 16, true, 1, R},
                                           HandCase{19, 19, true, 2, S}));

// --- cpsikousan and cpsikouni ------------------------------------------------------------

struct KeepCase {
    // caseName turns this into the test's name, so within one suite it must stay distinct once the
    // punctuation is reduced.
    const char* what;
    std::int16_t y1, y2, c1, c2;
    int Y, C;
    char kept;  // 'R', 'S' or 'P' with no draw, or 'c' for a coin
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.what; }

// Anything but R or S comes out as paper, so callers must deal with 'c' first, as expectKeeps
// does.
std::int16_t handOf(char k) { return k == 'R' ? R : k == 'S' ? S : P; }

// Runs one rule over both orders of the player's hands and of the computer's,
// from several stale values of cpkeep, and checks the kept hand.
void expectKeeps(void (Form1::*rule)(), const KeepCase& c) {
    struct Order {
        std::int16_t y1, y2, c1, c2;
    };
    const Order orders[] = {{c.y1, c.y2, c.c1, c.c2}, {c.y2, c.y1, c.c1, c.c2},
                            {c.y1, c.y2, c.c2, c.c1}, {c.y2, c.y1, c.c2, c.c1}};
    for (const Order& o : orders)
        for (std::int16_t prior : {std::int16_t{0}, std::int16_t{1}, std::int16_t{7}, std::int16_t{-1}})
            for (std::int16_t coin : {std::int16_t{0}, std::int16_t{1}}) {
                if (c.kept != 'c' && coin == 1) continue;
                SCOPED_TRACE(::testing::Message() << "you " << o.y1 << o.y2 << ", cp " << o.c1 << o.c2
                                                  << ", cpkeep before " << prior << ", coin " << coin);
                Window w;
                w.form.youhand1 = o.y1;
                w.form.youhand2 = o.y2;
                w.form.cphand1 = o.c1;
                w.form.cphand2 = o.c2;
                w.form.youscore = static_cast<std::int16_t>(c.Y);
                w.form.cpscore = static_cast<std::int16_t>(c.C);
                w.form.cpkeep = prior;
                if (c.kept == 'c') w.host.rng.coins.push_back(coin);  // none scripted: any draw throws

                const std::int16_t cpkeep = runWritingOnly(w, &Form1::cpkeep, [rule](Form1& f) { (f.*rule)(); });
                if (c.kept == 'c') {
                    // The coin goes into cpkeep as drawn: 1 keeps cphand1, 0 keeps cphand2.
                    EXPECT_EQ(cpkeep, coin);
                    EXPECT_EQ(w.host.rng.coinDraws, 1);
                    EXPECT_EQ(w.host.rng.totalDraws(), 1);
                } else {
                    // Checked first because the next line reads any value but 1 as cphand2, so a
                    // leftover 7 could pass for a right answer.
                    ASSERT_TRUE(cpkeep == 0 || cpkeep == 1) << cpkeep;
                    // Compares hands, not positions, since the position turns round with the
                    // order: keeping paper from R and P needs cpkeep 0, from P and R it needs 1.
                    EXPECT_EQ(cpkeep == 1 ? o.c1 : o.c2, handOf(c.kept));
                    EXPECT_EQ(w.host.rng.totalDraws(), 0);
                }
            }
}

// GoogleTest wants letters, digits and underscores in a parameter's name, so each run of other
// characters becomes one underscore: "RR vs RP, Y17 C15: paper" gives RR_vs_RP_Y17_C15_paper.
std::string caseName(const ::testing::TestParamInfo<KeepCase>& info) {
    std::string name;
    for (const char* p = info.param.what; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)) != 0) name += *p;
        else if (name.empty() || name.back() != '_') name += '_';
    return name;
}

class Cpsikousan : public ::testing::TestWithParam<KeepCase> {};

TEST_P(Cpsikousan, KeepsTheSameHandWhateverTheOrderOrTheStaleValue) { expectKeeps(&Form1::cpsikousan, GetParam()); }

// Neighbouring rows shift the scores to mark where the answer turns: RS vs RS keeps rock at 19 to
// 19 but tosses a coin at Y19 C18 and at Y18 C19. The name repeats hands and scores as plain text,
// so a changed row needs both changed.
INSTANTIATE_TEST_SUITE_P(
    Withdrawals, Cpsikousan,
    ::testing::Values(KeepCase{"RR vs RP, Y17 C15: paper", R, R, R, P, 17, 15, 'P'},
                      KeepCase{"RR vs RP, Y18 C15: paper", R, R, R, P, 18, 15, 'P'},
                      KeepCase{"RR vs RP, Y15 C18: rock", R, R, R, P, 15, 18, 'R'},
                      KeepCase{"RR vs SP, Y17 C15: paper", R, R, S, P, 17, 15, 'P'},
                      KeepCase{"RR vs SP, Y18 C15: scissors", R, R, S, P, 18, 15, 'S'},
                      KeepCase{"RR vs RS, Y0 C16: coin", R, R, R, S, 0, 16, 'c'},
                      KeepCase{"RR vs RS, Y19 C17: coin", R, R, R, S, 19, 17, 'c'},
                      KeepCase{"PP vs RP, Y18 C17: rock", P, P, R, P, 18, 17, 'R'},
                      KeepCase{"PP vs RP, Y17 C17: coin", P, P, R, P, 17, 17, 'c'},
                      KeepCase{"PP vs RP, Y19 C17: coin", P, P, R, P, 19, 17, 'c'},
                      KeepCase{"RS vs RS, Y19 C19: rock", R, S, R, S, 19, 19, 'R'},
                      KeepCase{"RS vs RS, Y19 C18: coin", R, S, R, S, 19, 18, 'c'},
                      KeepCase{"RS vs RS, Y18 C19: coin", R, S, R, S, 18, 19, 'c'},
                      KeepCase{"RP vs RP, Y15 C17: paper", R, P, R, P, 15, 17, 'P'},
                      KeepCase{"RP vs RP, Y14 C14: paper", R, P, R, P, 14, 14, 'P'},
                      KeepCase{"RP vs RP, Y19 C15: coin", R, P, R, P, 19, 15, 'c'},
                      KeepCase{"SP vs SP, Y16 C18: scissors", S, P, S, P, 16, 18, 'S'},
                      KeepCase{"SP vs SP, Y15 C15: scissors", S, P, S, P, 15, 15, 'S'},
                      KeepCase{"SP vs SP, Y17 C14: paper", S, P, S, P, 17, 14, 'P'},
                      KeepCase{"RS vs SP, Y19 C19: paper", R, S, S, P, 19, 19, 'P'},
                      KeepCase{"RS vs SP, Y10 C19: scissors", R, S, S, P, 10, 19, 'S'},
                      KeepCase{"RS vs SP, Y10 C10: coin", R, S, S, P, 10, 10, 'c'}),
    caseName);

class Cpsikouni : public ::testing::TestWithParam<KeepCase> {};

TEST_P(Cpsikouni, KeepsTheSameHandWhateverTheOrderOrTheStaleValue) { expectKeeps(&Form1::cpsikouni, GetParam()); }

// Some names give one score only: "C17 SS vs RS: rock" runs with Y at 5. These rows use a coin or
// no draw; the percentage has its own test below, at the same Y14 C19 as two rows here but with
// paper and rock for the player.
INSTANTIATE_TEST_SUITE_P(
    Withdrawals, Cpsikouni,
    ::testing::Values(KeepCase{"Y18 RR vs RP, C18: coin", R, R, R, P, 18, 18, 'c'},
                      KeepCase{"Y19 SP vs SP, C19: coin", S, P, S, P, 19, 19, 'c'},
                      KeepCase{"Y15 RP vs RP, C19: coin", R, P, R, P, 15, 19, 'c'},
                      KeepCase{"Y14 RR vs RP, C19: coin", R, R, R, P, 14, 19, 'c'},
                      KeepCase{"Y14 RS vs RP, C19: coin", R, S, R, P, 14, 19, 'c'},
                      KeepCase{"C17 SS vs RS: rock", S, S, R, S, 5, 17, 'R'},
                      KeepCase{"C17 RS vs RP: rock", R, S, R, P, 5, 17, 'R'},
                      KeepCase{"C17 SP vs SP: coin", S, P, S, P, 5, 17, 'c'},
                      KeepCase{"C18 RR vs RP: rock", R, R, R, P, 3, 18, 'R'},
                      KeepCase{"C18 RR vs RS: scissors", R, R, R, S, 3, 18, 'S'},
                      KeepCase{"C18 PP vs RP: coin", P, P, R, P, 3, 18, 'c'},
                      KeepCase{"C14 PP vs RS: coin", P, P, R, S, 16, 14, 'c'},
                      KeepCase{"C14 RR vs RS: rock", R, R, R, S, 16, 14, 'R'},
                      KeepCase{"C15 SS vs RP: paper", S, S, R, P, 0, 15, 'P'}),
    caseName);

// Row 11: the percentage goes through cpkeep and leaves a plain 0 or 1 there.
TEST(Cpsikouni, SeventyThirtyWithdrawsTheRockUpToSixtyNineAndKeepsItFromSeventy) {
    struct Case {
        std::int16_t c1, c2, r, kept;
    };
    // Rock and paper come in both orders, as the same percentage then needs the opposite cpkeep:
    // at 69 paper stays, which is 0 for R and P but 1 for P and R. With no rock in the pair, paper
    // is the one withdrawn: S and P keep scissors at 69 and paper at 70.
    const Case cases[] = {{R, P, 0, P}, {R, P, 69, P}, {R, P, 70, R}, {R, P, 99, R},
                          {P, R, 69, P}, {P, R, 70, R}, {S, P, 69, S}, {S, P, 70, P},
                          {R, S, 69, S}, {R, S, 70, R}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cp " << c.c1 << c.c2 << ", r=" << c.r);
        Window w;
        w.form.youhand1 = P;
        w.form.youhand2 = R;
        w.form.cphand1 = c.c1;
        w.form.cphand2 = c.c2;
        w.form.youscore = 14;
        w.form.cpscore = 19;
        // Neither 0 nor 1, so a rule that left cpkeep alone would fail the range check.
        w.form.cpkeep = 4;
        w.host.rng.percents.push_back(c.r);
        const std::int16_t cpkeep = runWritingOnly(w, &Form1::cpkeep, [](Form1& f) { f.cpsikouni(); });
        ASSERT_TRUE(cpkeep == 0 || cpkeep == 1) << cpkeep;
        EXPECT_EQ(cpkeep == 1 ? c.c1 : c.c2, c.kept);
        EXPECT_EQ(w.host.rng.percentDraws, 1);
        EXPECT_EQ(w.host.rng.totalDraws(), 1);
    }
}

}  // namespace
}  // namespace venmora
