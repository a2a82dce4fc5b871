// Reads the rule tables: finds the row for the scores and hands, then makes
// the one draw the row asks for.
#include "strategy.h"

namespace venmora::strategy {

const OneHandRow* oneHandRowFor(Scores s) {
    for (const OneHandRow& row : oneHandTable())
        if (row.when(s)) return &row;
    return nullptr;
}

Hand bandHand(const OneHandRow& row, int r) {
    if (r >= row.bands[0].lo && r <= row.bands[0].hi) return row.bands[0].hand;
    if (r >= row.bands[1].lo && r <= row.bands[1].hi) return row.bands[1].hand;
    return row.bands[2].hand;
}

void chooseHand(Scores s, RandomSource& random, std::int16_t& cphand1) {
    const OneHandRow* row = oneHandRowFor(s);
    // Scores past 19 never reach a round; should they, the hand is still a hand.
    if (row == nullptr || row->uniform) {
        cphand1 = random.hand();
        return;
    }
    cphand1 = random.percent();
    cphand1 = bandHand(*row, cphand1);
}

PairSet pairOf(Hand a, Hand b) {
    auto valid = [](Hand h) { return h >= kRock && h <= kPaper; };
    if (!valid(a) || !valid(b)) return 0;
    const Hand lo = a < b ? a : b;
    const Hand hi = a < b ? b : a;
    if (lo == hi) return lo == kRock ? kTwoRocks : lo == kScissors ? kTwoScissors : kTwoPapers;
    if (lo == kRock) return hi == kScissors ? kRockScissors : kRockPaper;
    return kScissorsPaper;
}

const WithdrawalRow* withdrawalRowFor(std::span<const WithdrawalRow> table, const TwoHands& h) {
    const PairSet players = pairOf(h.youhand1, h.youhand2);
    const PairSet computer = pairOf(h.cphand1, h.cphand2);
    for (const WithdrawalRow& row : table)
        if ((row.players & players) != 0 && (row.computer & computer) != 0 && row.when(h.scores)) return &row;
    return nullptr;
}

namespace {

bool runStep(Step step, Hand cphand1, Hand cphand2, RandomSource& random, std::int16_t& cpkeep) {
    auto decide = [&cpkeep](std::int16_t keepFirst) {
        cpkeep = keepFirst;
        return true;
    };
    switch (step.kind) {
        case StepKind::withdraw:
            if (cphand1 == step.hand) return decide(0);
            if (cphand2 == step.hand) return decide(1);
            return false;
        case StepKind::keep:
            if (cphand1 == step.hand) return decide(1);
            if (cphand2 == step.hand) return decide(0);
            return false;
        case StepKind::coin:
            return decide(random.coin());
        case StepKind::seventyThirty: {
            // The choice taken at r 0 to 69: keep the scissors, or with none, withdraw the rock.
            std::int16_t favoured = 0;
            if (cphand1 == kScissors) {
                favoured = 1;
            } else if (cphand2 == kScissors) {
                favoured = 0;
            } else if (cphand1 == kRock) {
                favoured = 0;
            } else if (cphand2 == kRock) {
                favoured = 1;
            } else {
                return false;
            }
            cpkeep = random.percent();  // parked in cpkeep, as the game has always done
            return decide(cpkeep <= 69 ? favoured : static_cast<std::int16_t>(1 - favoured));
        }
    }
    return false;
}

}  // namespace

bool runSteps(const StepList& steps, Hand cphand1, Hand cphand2, RandomSource& random, std::int16_t& cpkeep) {
    for (std::size_t i = 0; i < steps.count; ++i)
        if (runStep(steps.items[i], cphand1, cphand2, random, cpkeep)) return true;
    return false;
}

void chooseWithdrawal(std::span<const WithdrawalRow> table, const TwoHands& h, RandomSource& random,
                      std::int16_t& cpkeep) {
    const WithdrawalRow* row = withdrawalRowFor(table, h);
    if (row != nullptr && runSteps(row->steps, h.cphand1, h.cphand2, random, cpkeep)) return;
    // Only hands the game never deals (a pair of equal hands, a hand of 0) get
    // here; cpkeep must not keep a stale pip count, so a coin decides.
    cpkeep = random.coin();
}

}  // namespace venmora::strategy
