// Which of its two hands the computer withdraws in a two-hand round. A row
// names the player's pair, the computer's pair, a condition on the scores and
// its steps; rows are tried in order and the first that applies decides.
#include "strategy.h"

namespace venmora::strategy {
namespace {

// A PairSet is a bit mask, so a bitwise or forms the union: kRockPaper (16) with kScissorsPaper
// (32) gives 48, and withdrawalRowFor accepts a computer pair that shares a bit with it. The
// operands promote to int, so the cast brings the result back to eight bits. The mixed-pair groups
// use this for the two mixed pairs other than the player's own, as RS6 to RS8 do.
constexpr PairSet either(PairSet a, PairSet b) { return static_cast<PairSet>(a | b); }

// All six bits are set, yet a row with this mask still fails when pairOf gives 0, as it does for a
// hand of 0, because the masks are joined with and. Two equal computer hands do match: two rocks
// against two rocks at C 18 reach RR4, where neither step finds its hand, so chooseWithdrawal
// falls back to its coin.
constexpr PairSet kAnyComputerPair = kAnyPair;
// The three pairs that contain a paper, 4 + 16 + 32 = 52. Alternative row 11 uses it for the
// player's side: rock and paper (16) shares a bit with 52 and passes, while rock and scissors (8)
// shares none and goes on to row 12.
constexpr PairSet kWithPaper = static_cast<PairSet>(kTwoPapers | kRockPaper | kScissorsPaper);

// Closes a group of rows: it holds for whatever scores the earlier rows left over, so it must stay
// last among rows with the same pairs. Moved above RS3, for instance, RS5 would keep rock at 18 as
// well and RS3 and RS4 would not be reached. The lambda captures nothing, which is what lets it
// convert to the plain function pointer that Condition is.
constexpr Condition anyScores = [](Scores) { return true; };

// clang-format off
constexpr WithdrawalRow kWithdrawalRows[] = {
    // The player holds two rocks.
    {"RR1", kTwoRocks, kAnyComputerPair, [](Scores s) { return s.Y <= 17 && s.C <= 15; }, {withdraw(kScissors), keep(kPaper)}},
    {"RR2", kTwoRocks, kAnyComputerPair, [](Scores s) { return s.Y >= 18 && s.C <= 15; }, {keep(kScissors), keep(kPaper)}},
    {"RR3", kTwoRocks, kAnyComputerPair, [](Scores s) { return s.C == 16 || s.C == 17; }, {withdraw(kPaper), coin()}},
    {"RR4", kTwoRocks, kAnyComputerPair, [](Scores s) { return s.C == 18; },              {keep(kScissors), withdraw(kPaper)}},
    {"RR5", kTwoRocks, kAnyComputerPair, [](Scores s) { return s.C == 19; },              {keep(kRock), coin()}},

    // Two scissors.
    {"SS1", kTwoScissors, kAnyComputerPair, [](Scores s) { return s.Y <= 16 && s.C <= 16; }, {withdraw(kPaper), keep(kRock)}},
    {"SS2", kTwoScissors, kAnyComputerPair, [](Scores s) { return s.Y >= 17 && s.C <= 16; }, {keep(kPaper), withdraw(kRock)}},
    {"SS3", kTwoScissors, kAnyComputerPair, [](Scores s) { return s.C == 17; },              {keep(kRock), coin()}},
    {"SS4", kTwoScissors, kAnyComputerPair, [](Scores s) { return s.C == 18; },              {withdraw(kRock), keep(kPaper)}},
    {"SS5", kTwoScissors, kAnyComputerPair, [](Scores s) { return s.C == 19; },              {keep(kScissors), coin()}},

    // Two papers.
    {"PP1", kTwoPapers, kAnyComputerPair, [](Scores s) { return s.Y <= 15 && s.C <= 16; }, {keep(kScissors), withdraw(kRock)}},
    {"PP2", kTwoPapers, kAnyComputerPair, [](Scores s) { return s.Y >= 16 && s.C <= 16; }, {keep(kRock), keep(kScissors)}},
    {"PP3", kTwoPapers, kAnyComputerPair, [](Scores s) { return s.C == 17 && s.Y == 18; }, {keep(kRock), keep(kPaper)}},
    {"PP4", kTwoPapers, kAnyComputerPair, [](Scores s) { return s.C == 17 && s.Y != 18; }, {coin()}},
    {"PP5", kTwoPapers, kAnyComputerPair, [](Scores s) { return s.C == 18; },              {keep(kRock), coin()}},
    {"PP6", kTwoPapers, kAnyComputerPair, [](Scores s) { return s.C == 19; },              {keep(kPaper), coin()}},

    // Rock and scissors. Both at 19 keeps rock with no draw: the coin rows each want only one side at 19.
    {"RS1", kRockScissors, kRockScissors, [](Scores s) { return s.Y == 19 && s.C != 19; }, {coin()}},
    {"RS2", kRockScissors, kRockScissors, [](Scores s) { return s.Y != 19 && s.C == 19; }, {coin()}},
    {"RS3", kRockScissors, kRockScissors, [](Scores s) { return s.Y == 18; },              {keep(kScissors)}},
    {"RS4", kRockScissors, kRockScissors, [](Scores s) { return s.C == 18; },              {keep(kScissors)}},
    {"RS5", kRockScissors, kRockScissors, anyScores,                                        {keep(kRock)}},
    {"RS6", kRockScissors, either(kRockPaper, kScissorsPaper), [](Scores s) { return s.Y == 19; }, {keep(kPaper)}},
    {"RS7", kRockScissors, either(kRockPaper, kScissorsPaper), [](Scores s) { return s.C == 19; }, {withdraw(kPaper)}},
    {"RS8", kRockScissors, either(kRockPaper, kScissorsPaper), anyScores,                          {coin()}},

    // Rock and paper.
    {"RP1", kRockPaper, kRockPaper, [](Scores s) { return s.Y == 19 || s.C == 19; }, {coin()}},
    {"RP2", kRockPaper, kRockPaper, [](Scores s) { return s.Y == 15 || s.C == 15; }, {keep(kPaper)}},
    {"RP3", kRockPaper, kRockPaper, [](Scores s) { return (s.Y >= 16 && s.Y <= 18) || (s.C >= 16 && s.C <= 18); }, {keep(kRock)}},
    {"RP4", kRockPaper, kRockPaper, anyScores,                                        {keep(kPaper)}},
    {"RP5", kRockPaper, either(kRockScissors, kScissorsPaper), [](Scores s) { return s.Y == 19; }, {keep(kScissors)}},
    {"RP6", kRockPaper, either(kRockScissors, kScissorsPaper), [](Scores s) { return s.C == 19; }, {withdraw(kScissors)}},
    {"RP7", kRockPaper, either(kRockScissors, kScissorsPaper), anyScores,                          {coin()}},

    // Scissors and paper.
    {"SP1", kScissorsPaper, kScissorsPaper, [](Scores s) { return s.Y == 19 || s.C == 19; }, {coin()}},
    {"SP2", kScissorsPaper, kScissorsPaper, [](Scores s) { return s.Y == 16 || s.C == 16; }, {keep(kScissors)}},
    {"SP3", kScissorsPaper, kScissorsPaper, [](Scores s) { return s.Y == 17 || s.Y == 18 || s.C == 17 || s.C == 18; }, {keep(kPaper)}},
    {"SP4", kScissorsPaper, kScissorsPaper, anyScores,                                        {keep(kScissors)}},
    {"SP5", kScissorsPaper, either(kRockScissors, kRockPaper), [](Scores s) { return s.Y == 19; }, {keep(kRock)}},
    {"SP6", kScissorsPaper, either(kRockScissors, kRockPaper), [](Scores s) { return s.C == 19; }, {withdraw(kRock)}},
    {"SP7", kScissorsPaper, either(kRockScissors, kRockPaper), anyScores,                          {coin()}},
};

// The alternative rule goes mainly by the computer's score. Row 0 comes before the numbered ones.
constexpr WithdrawalRow kAlternativeRows[] = {
    {"0",  kAnyPair,     kAnyComputerPair, [](Scores s) { return s.Y >= 18; },             {coin()}},
    {"1",  kAnyPair,     kAnyComputerPair, [](Scores s) { return s.C == 15; },             {keep(kPaper), coin()}},
    {"2",  kAnyPair,     kAnyComputerPair, [](Scores s) { return s.C == 16; },             {keep(kScissors), withdraw(kPaper)}},
    {"3",  kTwoRocks,    kAnyComputerPair, [](Scores s) { return s.C == 17; },             {withdraw(kPaper), coin()}},
    {"4",  kTwoPapers,   kAnyComputerPair, [](Scores s) { return s.C == 17; },             {withdraw(kScissors), coin()}},
    {"5",  kAnyPair,     kAnyComputerPair, [](Scores s) { return s.C == 17; },             {keep(kRock), coin()}},
    {"6",  kTwoRocks,    kAnyComputerPair, [](Scores s) { return s.C == 18; },             {keep(kScissors), withdraw(kPaper)}},
    {"7",  kAnyPair,     kAnyComputerPair, [](Scores s) { return s.C == 18; },             {coin()}},
    {"8",  kTwoRocks,    kAnyComputerPair, [](Scores s) { return s.C >= 0 && s.C <= 14; }, {keep(kPaper), withdraw(kScissors)}},
    {"9",  kTwoScissors, kAnyComputerPair, [](Scores s) { return s.C >= 0 && s.C <= 14; }, {keep(kRock), withdraw(kPaper)}},
    {"10", kAnyPair,     kAnyComputerPair, [](Scores s) { return s.C >= 0 && s.C <= 14; }, {coin()}},
    {"11", kWithPaper,   kAnyComputerPair, [](Scores s) { return s.C == 19 && s.Y <= 14; }, {seventyThirty()}},
    {"12", kAnyPair,     kAnyComputerPair, [](Scores s) { return s.C == 19; },             {coin()}},
};
// clang-format on

}  // namespace

// The order matters within the mixed pairs, where conditions overlap: with rock and scissors on
// both sides, Y 18 and C 19 satisfy RS2 and RS3, and RS2's coin wins. For two equal player hands
// the conditions do not overlap, but they stop at C 19, so a C of 20 finds no row. The span points
// into an array of static duration and stays valid for the whole run.
std::span<const WithdrawalRow> withdrawalTable() { return kWithdrawalRows; }
// Rows for one player pair stand before the row for any pair at the same score. At C 17, two rocks
// take row 3, two papers row 4, and the rest row 5. Row 0 overrides them all, so Y 18 with C 15
// tosses a coin and does not keep paper by row 1. A C below 0 or above 19 finds a row only when Y
// is 18 or more.
std::span<const WithdrawalRow> alternativeWithdrawalTable() { return kAlternativeRows; }

}  // namespace venmora::strategy
