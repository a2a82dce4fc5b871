#pragma once
// The computer's thinking: which hand it shows in a one-hand round, and which
// of its two hands it withdraws in a two-hand round. The rules are tables of
// rows (see onehand_table.cpp and withdrawal_tables.cpp); engine.cpp reads them.
// Nothing here knows about windows or pictures.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "random_source.h"

namespace venmora::strategy {

// Hand codes, as the whole game keeps them.
using Hand = std::int16_t;
constexpr Hand kNoHand = 0;
constexpr Hand kRock = 1;
constexpr Hand kScissors = 2;
constexpr Hand kPaper = 3;

// The two scores a row's condition looks at: Y the player's, C the computer's.
struct Scores {
    int Y;
    int C;
};
using Condition = bool (*)(Scores);

// --- One-hand round ----------------------------------------------------------

// The percentages lo to hi (both included) that give `hand`.
struct Band {
    int lo, hi;
    Hand hand;
};

// A row either draws a uniform hand or draws a percentage and reads the bands:
// the first band, then the second, and anything else takes the third.
struct OneHandRow {
    std::string_view name;
    Condition when;
    bool uniform;
    std::array<Band, 3> bands;
};

std::span<const OneHandRow> oneHandTable();

// The first row whose condition holds, or nullptr for scores no match reaches.
const OneHandRow* oneHandRowFor(Scores s);

// The hand a percentage gives in a banded row.
Hand bandHand(const OneHandRow& row, int r);

// One draw, then the hand in `cphand1`. A percentage is parked in `cphand1`
// before the hand overwrites it, as the game has always done.
void chooseHand(Scores s, RandomSource& random, std::int16_t& cphand1);

// --- Two-hand withdrawal ---------------------------------------------------

enum class StepKind : std::uint8_t {
    withdraw,       // withdraw X, if the computer holds X
    keep,           // keep X, if the computer holds X
    coin,           // either hand, by a coin
    seventyThirty,  // keep scissors 70 %, or where none, withdraw rock 70 %
};

struct Step {
    StepKind kind = StepKind::coin;
    Hand hand = kNoHand;
};

constexpr Step withdraw(Hand h) { return {StepKind::withdraw, h}; }
constexpr Step keep(Hand h) { return {StepKind::keep, h}; }
constexpr Step coin() { return {StepKind::coin, kNoHand}; }
constexpr Step seventyThirty() { return {StepKind::seventyThirty, kNoHand}; }

// One or two steps, read left to right; the first that applies decides.
struct StepList {
    constexpr StepList(Step only) : items{only, Step{}}, count(1) {}
    constexpr StepList(Step first, Step second) : items{first, second}, count(2) {}
    std::array<Step, 2> items;
    std::size_t count;
};

// A set of unordered pairs of hands, one bit per pair.
using PairSet = std::uint8_t;
constexpr PairSet kTwoRocks = 1u << 0;
constexpr PairSet kTwoScissors = 1u << 1;
constexpr PairSet kTwoPapers = 1u << 2;
constexpr PairSet kRockScissors = 1u << 3;
constexpr PairSet kRockPaper = 1u << 4;
constexpr PairSet kScissorsPaper = 1u << 5;
constexpr PairSet kAnyPair = 0x3F;

// The pair two hands make, in either order; 0 unless both are hands.
PairSet pairOf(Hand a, Hand b);

// A row applies when the player's pair is in `players`, the computer's pair in
// `computer`, and the scores meet `when`.
struct WithdrawalRow {
    std::string_view name;
    PairSet players;
    PairSet computer;
    Condition when;
    StepList steps;
};

// The rule in play, and the alternative rule that the game offers but never calls.
std::span<const WithdrawalRow> withdrawalTable();
std::span<const WithdrawalRow> alternativeWithdrawalTable();

// What a withdrawal rule looks at.
struct TwoHands {
    Hand youhand1, youhand2, cphand1, cphand2;
    Scores scores;
};

const WithdrawalRow* withdrawalRowFor(std::span<const WithdrawalRow> table, const TwoHands& h);

// Reads the steps into `cpkeep`: 1 keeps cphand1, 0 keeps cphand2. Returns
// false, leaving `cpkeep` alone and drawing nothing, when no step applies.
bool runSteps(const StepList& steps, Hand cphand1, Hand cphand2, RandomSource& random, std::int16_t& cpkeep);

// The whole rule: the row, then its steps. `cpkeep` ends as 0 or 1 on every
// path, whatever it held; at most one draw is made.
void chooseWithdrawal(std::span<const WithdrawalRow> table, const TwoHands& h, RandomSource& random,
                      std::int16_t& cpkeep);

}  // namespace venmora::strategy
