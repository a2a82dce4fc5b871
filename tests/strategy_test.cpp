// The computer's rules, checked against expected tables written out here by
// hand, apart from the rule data: for every score pair 0 to 19, every hand the
// player and the computer can hold in either order, and every value a draw can
// take, so the chances below are exact counts, not samples.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "random_source.h"
#include "strategy.h"

namespace venmora::strategy {
namespace {

// Hands out one scripted value per kind of draw and counts every draw made.
class CountingRandom final : public RandomSource {
public:
    std::optional<std::int16_t> handValue, percentValue, coinValue;
    int hands = 0, percents = 0, coins = 0, comments = 0;

    std::int16_t hand() override {
        ++hands;
        return handValue.value_or(kRock);
    }
    std::int16_t percent() override {
        ++percents;
        return percentValue.value_or(0);
    }
    std::int16_t coin() override {
        ++coins;
        return coinValue.value_or(0);
    }
    std::int16_t commentIndex() override {
        ++comments;
        return 0;
    }
};

constexpr Hand kHands[] = {kRock, kScissors, kPaper};

char letter(Hand h) { return "-RSP"[h]; }
std::string pairName(Hand a, Hand b) {
    return a <= b ? std::string{letter(a), letter(b)} : std::string{letter(b), letter(a)};
}

// A grid of row marks: line Y, column C. Each band of lines covers the player's
// scores up to `lastY`, starting after the band above it.
struct GridBand {
    int lastY;
    const char* byC;  // 20 marks, C = 0 to 19
};
using Grid = std::vector<GridBand>;

char gridMark(const Grid& g, int Y, int C) {
    for (const GridBand& b : g)
        if (Y <= b.lastY) return b.byC[C];
    return '?';
}

// --- One-hand round ------------------------------------------------------------

// Row per score pair ('A' is row 10).
//                        C: 0123456789012345678 9
const Grid kOneHandGrid = {{15, "44444444444444441234"},
                           {16, "66666666666666665666"},
                           {17, "99999999999999997899"},
                           {19, "AAAAAAAAAAAAAAAAAAAA"}};

std::string oneHandRowName(char mark) { return mark == 'A' ? "10" : std::string(1, mark); }

struct ExpectedBands {
    int firstHi;
    Hand first;
    int secondHi;
    Hand second;
    Hand third;
    int rock, scissors, paper;  // chances in %
};

// The band and chance columns of each row drawing a percentage.
const std::map<std::string, ExpectedBands> kExpectedBands = {
    {"1", {44, kScissors, 89, kRock, kPaper, 45, 45, 10}},
    {"2", {44, kRock, 89, kScissors, kPaper, 45, 45, 10}},
    {"3", {44, kRock, 89, kPaper, kScissors, 45, 10, 45}},
    {"4", {39, kScissors, 79, kPaper, kRock, 20, 40, 40}},
    {"6", {49, kRock, 74, kScissors, kPaper, 50, 25, 25}},
    {"7", {49, kRock, 74, kScissors, kPaper, 50, 25, 25}},
    {"8", {89, kRock, 94, kScissors, kPaper, 90, 5, 5}},
    {"9", {49, kPaper, 74, kScissors, kRock, 25, 25, 50}},
};

TEST(OneHandRule, EveryScorePairTakesItsRowAndOneDraw) {
    for (int Y = 0; Y <= 19; ++Y)
        for (int C = 0; C <= 19; ++C) {
            SCOPED_TRACE(::testing::Message() << "Y=" << Y << " C=" << C);
            const std::string want = oneHandRowName(gridMark(kOneHandGrid, Y, C));
            const OneHandRow* row = oneHandRowFor({Y, C});
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->name, want);

            const auto bands = kExpectedBands.find(want);
            if (bands == kExpectedBands.end()) {
                // A uniform hand: each drawn hand is shown as it came, no percentage.
                for (Hand h : kHands) {
                    CountingRandom rng;
                    rng.handValue = h;
                    std::int16_t cphand1 = 55;
                    chooseHand({Y, C}, rng, cphand1);
                    EXPECT_EQ(cphand1, h);
                    EXPECT_EQ(rng.hands, 1);
                    EXPECT_EQ(rng.percents + rng.coins + rng.comments, 0);
                }
                continue;
            }
            const ExpectedBands& e = bands->second;
            int count[4] = {};
            for (std::int16_t r = 0; r <= 99; ++r) {
                CountingRandom rng;
                rng.percentValue = r;
                std::int16_t cphand1 = 0;
                chooseHand({Y, C}, rng, cphand1);
                const Hand want_hand = r <= e.firstHi ? e.first : r <= e.secondHi ? e.second : e.third;
                ASSERT_EQ(cphand1, want_hand) << "r=" << r;
                EXPECT_EQ(rng.percents, 1);
                EXPECT_EQ(rng.hands + rng.coins + rng.comments, 0);
                ++count[cphand1];
            }
            EXPECT_EQ(count[kRock], e.rock);
            EXPECT_EQ(count[kScissors], e.scissors);
            EXPECT_EQ(count[kPaper], e.paper);
        }
}

TEST(OneHandRule, FirstRoundOfAMatchIsRockTwentyScissorsFortyPaperForty) {
    int count[4] = {};
    for (std::int16_t r = 0; r <= 99; ++r) {
        CountingRandom rng;
        rng.percentValue = r;
        std::int16_t cphand1 = 0;
        chooseHand({0, 0}, rng, cphand1);
        ++count[cphand1];
    }
    EXPECT_EQ(count[kRock], 20);
    EXPECT_EQ(count[kScissors], 40);
    EXPECT_EQ(count[kPaper], 40);
}

struct BandEdge {
    int Y, C;
    std::int16_t r;
    Hand hand;
};

void PrintTo(const BandEdge& e, std::ostream* os) {
    *os << "Y=" << e.Y << " C=" << e.C << " r=" << e.r << " -> " << letter(e.hand);
}

class OneHandBandEdges : public ::testing::TestWithParam<BandEdge> {};

TEST_P(OneHandBandEdges, GiveTheHandOfTheirBand) {
    const BandEdge e = GetParam();
    CountingRandom rng;
    rng.percentValue = e.r;
    std::int16_t cphand1 = -1;
    chooseHand({e.Y, e.C}, rng, cphand1);
    EXPECT_EQ(cphand1, e.hand);
}

INSTANTIATE_TEST_SUITE_P(Edges, OneHandBandEdges,
                         ::testing::Values(
                             // Row 1 and its neighbour across the diagonal, row 6.
                             BandEdge{15, 16, 44, kScissors}, BandEdge{15, 16, 45, kRock}, BandEdge{15, 16, 89, kRock},
                             BandEdge{15, 16, 90, kPaper}, BandEdge{16, 15, 49, kRock}, BandEdge{16, 15, 50, kScissors},
                             // Row 4, also reached at C = 19.
                             BandEdge{0, 0, 39, kScissors}, BandEdge{0, 0, 40, kPaper}, BandEdge{0, 0, 79, kPaper},
                             BandEdge{0, 0, 80, kRock}, BandEdge{15, 19, 80, kRock},
                             // Row 8.
                             BandEdge{17, 17, 89, kRock}, BandEdge{17, 17, 90, kScissors},
                             BandEdge{17, 17, 94, kScissors}, BandEdge{17, 17, 95, kPaper},
                             // C = 19 with Y = 16 (row 6) and Y = 17 (row 9).
                             BandEdge{16, 19, 74, kScissors}, BandEdge{16, 19, 75, kPaper},
                             BandEdge{17, 19, 49, kPaper}, BandEdge{17, 19, 75, kRock}));

TEST(OneHandRule, BandsOfEveryRowCoverZeroToNinetyNineInOrder) {
    for (const OneHandRow& row : oneHandTable()) {
        if (row.uniform) continue;
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.bands[0].lo, 0);
        EXPECT_EQ(row.bands[1].lo, row.bands[0].hi + 1);
        EXPECT_EQ(row.bands[2].lo, row.bands[1].hi + 1);
        EXPECT_EQ(row.bands[2].hi, 99);
    }
}

TEST(OneHandRule, ScoresNoMatchReachesStillGiveAHandFromOneDraw) {
    for (Scores s : {Scores{10, 20}, Scores{0, 24}, Scores{15, -1}}) {
        CountingRandom rng;
        rng.handValue = kPaper;
        std::int16_t cphand1 = 77;
        chooseHand(s, rng, cphand1);
        EXPECT_EQ(cphand1, kPaper);
        EXPECT_EQ(rng.hands + rng.percents + rng.coins, 1);
    }
}

// --- Withdrawal ------------------------------------------------------------------

// What the computer keeps from one of its pairs.
struct Kept {
    char how;       // 'R', 'S', 'P': that hand, no draw; 'c': a coin; '%': the 70/30 split
    Hand seventy;   // for '%': kept at r 0 to 69
    Hand thirty;    //          kept at r 70 to 99
};

Kept keptOf(char c) { return {c, kNoHand, kNoHand}; }

// The computer's pairs in the order of the kept columns.
int computerColumn(Hand a, Hand b) {
    const std::string p = pairName(a, b);
    return p == "RS" ? 0 : p == "RP" ? 1 : 2;
}

Hand handOf(char c) { return c == 'R' ? kRock : c == 'S' ? kScissors : kPaper; }

// Runs `table` on one position for every value its draw can take and checks the kept hand.
void expectKept(std::span<const WithdrawalRow> table, const TwoHands& h, const Kept& want) {
    auto run = [&](CountingRandom& rng) {
        std::int16_t cpkeep = 5;  // whatever the pips left in it
        chooseWithdrawal(table, h, rng, cpkeep);
        EXPECT_TRUE(cpkeep == 0 || cpkeep == 1) << cpkeep;
        return cpkeep;
    };
    auto kept = [&](std::int16_t cpkeep) { return cpkeep == 1 ? h.cphand1 : h.cphand2; };

    if (want.how == 'c') {
        for (std::int16_t c : {std::int16_t{0}, std::int16_t{1}}) {
            CountingRandom rng;
            rng.coinValue = c;
            EXPECT_EQ(run(rng), c);
            EXPECT_EQ(rng.coins, 1);
            EXPECT_EQ(rng.hands + rng.percents + rng.comments, 0);
        }
    } else if (want.how == '%') {
        for (std::int16_t r = 0; r <= 99; ++r) {
            CountingRandom rng;
            rng.percentValue = r;
            EXPECT_EQ(kept(run(rng)), r <= 69 ? want.seventy : want.thirty) << "r=" << r;
            EXPECT_EQ(rng.percents, 1);
            EXPECT_EQ(rng.hands + rng.coins + rng.comments, 0);
        }
    } else {
        CountingRandom rng;
        EXPECT_EQ(kept(run(rng)), handOf(want.how));
        EXPECT_EQ(rng.hands + rng.percents + rng.coins + rng.comments, 0);
    }
}

// For every score pair and hand position: the grid names the row, the row's kept column the outcome.
template <typename RowOf, typename KeptOf>
void sweep(std::span<const WithdrawalRow> table, RowOf rowOf, KeptOf keptFor) {
    for (Hand y1 : kHands)
        for (Hand y2 : kHands)
            for (Hand c1 : kHands)
                for (Hand c2 : kHands) {
                    if (c1 == c2) continue;
                    for (int Y = 0; Y <= 19; ++Y)
                        for (int C = 0; C <= 19; ++C) {
                            SCOPED_TRACE(::testing::Message() << "you " << letter(y1) << letter(y2) << ", cp "
                                                              << letter(c1) << letter(c2) << ", Y=" << Y
                                                              << " C=" << C);
                            const TwoHands h{y1, y2, c1, c2, {Y, C}};
                            const std::string row = rowOf(h);
                            const WithdrawalRow* got = withdrawalRowFor(table, h);
                            ASSERT_NE(got, nullptr);
                            ASSERT_EQ(got->name, row);
                            expectKept(table, h, keptFor(row, computerColumn(c1, c2)));
                        }
                }
}

// Grids of the rule in play, by the player's pair; for a mixed pair, "=" when
// the computer holds the same two hands and "x" otherwise.
//                                            C: 0123456789012345678 9
const std::map<std::string, Grid> kWithdrawalGrids = {
    {"RR", {{17, "11111111111111113345"},
            {19, "22222222222222223345"}}},
    {"SS", {{16, "11111111111111111345"},
            {19, "22222222222222222345"}}},
    {"PP", {{15, "11111111111111111456"},
            {17, "22222222222222222456"},
            {18, "22222222222222222356"},
            {19, "22222222222222222456"}}},
    {"RS=", {{17, "55555555555555555542"},
             {18, "33333333333333333332"},
             {19, "11111111111111111115"}}},
    {"RSx", {{18, "88888888888888888887"},
             {19, "66666666666666666666"}}},
    {"RP=", {{14, "44444444444444423331"},
             {15, "22222222222222222221"},
             {18, "33333333333333323331"},
             {19, "11111111111111111111"}}},
    {"RPx", {{18, "77777777777777777776"},
             {19, "55555555555555555555"}}},
    {"SP=", {{15, "44444444444444442331"},
             {16, "22222222222222222221"},
             {18, "33333333333333332331"},
             {19, "11111111111111111111"}}},
    {"SPx", {{18, "77777777777777777776"},
             {19, "55555555555555555555"}}},
};

// Kept from rock+scissors / rock+paper / scissors+paper ('-': the row never sees that pair).
const std::map<std::string, std::string> kWithdrawalKept = {
    {"RR1", "RPP"}, {"RR2", "SPS"}, {"RR3", "cRS"}, {"RR4", "SRS"}, {"RR5", "RRc"},
    {"SS1", "RRS"}, {"SS2", "SPP"}, {"SS3", "RRc"}, {"SS4", "SPP"}, {"SS5", "ScS"},
    {"PP1", "SPS"}, {"PP2", "RRS"}, {"PP3", "RRP"}, {"PP4", "ccc"}, {"PP5", "RRc"}, {"PP6", "cPP"},
    {"RS1", "c--"}, {"RS2", "c--"}, {"RS3", "S--"}, {"RS4", "S--"}, {"RS5", "R--"},
    {"RS6", "-PP"}, {"RS7", "-RS"}, {"RS8", "-cc"},
    {"RP1", "-c-"}, {"RP2", "-P-"}, {"RP3", "-R-"}, {"RP4", "-P-"},
    {"RP5", "S-S"}, {"RP6", "R-P"}, {"RP7", "c-c"},
    {"SP1", "--c"}, {"SP2", "--S"}, {"SP3", "--P"}, {"SP4", "--S"},
    {"SP5", "RR-"}, {"SP6", "SP-"}, {"SP7", "cc-"},
};

TEST(WithdrawalRule, EveryPositionTakesItsRowAndKeepsItsHand) {
    sweep(
        withdrawalTable(),
        [](const TwoHands& h) {
            const std::string table = pairName(h.youhand1, h.youhand2);
            std::string key = table;
            if (table[0] != table[1]) key += pairName(h.cphand1, h.cphand2) == table ? "=" : "x";
            return table + gridMark(kWithdrawalGrids.at(key), h.scores.Y, h.scores.C);
        },
        [](const std::string& row, int column) {
            const char k = kWithdrawalKept.at(row)[static_cast<std::size_t>(column)];
            EXPECT_NE(k, '-') << row;
            return keptOf(k);
        });
}

// Grids of the alternative rule, by the player's pair ('A' to 'C' are rows 10 to 12).
//                                            C: 0123456789012345678 9
const std::map<std::string, Grid> kAlternativeGrids = {
    {"RR", {{17, "8888888888888881236C"},
            {19, "00000000000000000000"}}},
    {"SS", {{17, "9999999999999991257C"},
            {19, "00000000000000000000"}}},
    {"PP", {{14, "AAAAAAAAAAAAAAA1247B"},
            {17, "AAAAAAAAAAAAAAA1247C"},
            {19, "00000000000000000000"}}},
    {"RS", {{17, "AAAAAAAAAAAAAAA1257C"},
            {19, "00000000000000000000"}}},
    {"RP", {{14, "AAAAAAAAAAAAAAA1257B"},
            {17, "AAAAAAAAAAAAAAA1257C"},
            {19, "00000000000000000000"}}},
    {"SP", {{14, "AAAAAAAAAAAAAAA1257B"},
            {17, "AAAAAAAAAAAAAAA1257C"},
            {19, "00000000000000000000"}}},
};

// Kept from rock+scissors / rock+paper / scissors+paper.
const std::map<std::string, std::string> kAlternativeKept = {
    {"0", "ccc"}, {"1", "cPP"}, {"2", "SRS"}, {"3", "cRS"}, {"4", "RcP"}, {"5", "RRc"}, {"6", "SRS"},
    {"7", "ccc"}, {"8", "RPP"}, {"9", "RRS"}, {"10", "ccc"}, {"12", "ccc"},
};
// Row 11: the favoured hand 70 %, the other 30 %.
const Kept kSplit[3] = {{'%', kScissors, kRock}, {'%', kPaper, kRock}, {'%', kScissors, kPaper}};

TEST(AlternativeWithdrawalRule, EveryPositionTakesItsRowAndKeepsItsHand) {
    sweep(
        alternativeWithdrawalTable(),
        [](const TwoHands& h) {
            const char mark =
                gridMark(kAlternativeGrids.at(pairName(h.youhand1, h.youhand2)), h.scores.Y, h.scores.C);
            return mark >= 'A' ? std::to_string(10 + (mark - 'A')) : std::string(1, mark);
        },
        [](const std::string& row, int column) {
            if (row == "11") return kSplit[column];
            return keptOf(kAlternativeKept.at(row)[static_cast<std::size_t>(column)]);
        });
}

TEST(AlternativeWithdrawalRule, SeventyThirtyStepKeepsTheFavouredHandSeventyTimesInAHundred) {
    struct Pair {
        Hand c1, c2, favoured;
    };
    const Pair pairs[] = {{kRock, kScissors, kScissors}, {kScissors, kRock, kScissors}, {kRock, kPaper, kPaper},
                          {kPaper, kRock, kPaper},       {kScissors, kPaper, kScissors}, {kPaper, kScissors, kScissors}};
    for (const Pair& p : pairs) {
        int favoured = 0;
        for (std::int16_t r = 0; r <= 99; ++r) {
            CountingRandom rng;
            rng.percentValue = r;
            std::int16_t cpkeep = 3;
            ASSERT_TRUE(runSteps(StepList{seventyThirty()}, p.c1, p.c2, rng, cpkeep));
            if ((cpkeep == 1 ? p.c1 : p.c2) == p.favoured) ++favoured;
        }
        EXPECT_EQ(favoured, 70) << letter(p.c1) << letter(p.c2);
    }
}

// The steps on their own: which apply, what they set, and what they draw.
struct StepCase {
    const char* what;
    StepList steps;
    Hand c1, c2;
    bool decides;
    std::int16_t cpkeep;  // when it decides with no draw; -1 when a coin sets it
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

std::string stepCaseName(const ::testing::TestParamInfo<StepCase>& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, ApplyOnlyToHandsTheComputerHolds) {
    const StepCase& c = GetParam();
    CountingRandom rng;
    rng.coinValue = 1;
    std::int16_t cpkeep = 9;
    EXPECT_EQ(runSteps(c.steps, c.c1, c.c2, rng, cpkeep), c.decides);
    if (!c.decides) {
        EXPECT_EQ(cpkeep, 9);
        EXPECT_EQ(rng.coins + rng.percents, 0);
    } else if (c.cpkeep < 0) {
        EXPECT_EQ(cpkeep, 1);
        EXPECT_EQ(rng.coins, 1);
    } else {
        EXPECT_EQ(cpkeep, c.cpkeep);
        EXPECT_EQ(rng.coins + rng.percents, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Steps,
    ::testing::Values(StepCase{"withdraw first", {withdraw(kRock)}, kRock, kPaper, true, 0},
                      StepCase{"withdraw second", {withdraw(kRock)}, kPaper, kRock, true, 1},
                      StepCase{"keep first", {keep(kPaper)}, kPaper, kScissors, true, 1},
                      StepCase{"keep second", {keep(kPaper)}, kScissors, kPaper, true, 0},
                      StepCase{"withdraw missing", {withdraw(kRock)}, kScissors, kPaper, false, 0},
                      StepCase{"keep missing", {keep(kRock)}, kScissors, kPaper, false, 0},
                      StepCase{"first step decides", {keep(kScissors), keep(kPaper)}, kPaper, kScissors, true, 0},
                      StepCase{"falls to second", {keep(kRock), withdraw(kPaper)}, kPaper, kScissors, true, 0},
                      StepCase{"falls to coin", {keep(kRock), coin()}, kPaper, kScissors, true, -1},
                      StepCase{"coin never tried", {keep(kRock), coin()}, kRock, kScissors, true, 1},
                      StepCase{"neither applies", {keep(kRock), withdraw(kRock)}, kPaper, kScissors, false, 0}),
    stepCaseName);

// Hands the game never deals still leave a decision of 0 or 1, from one draw at most.
TEST(WithdrawalRule, HandsOutsidePlayStillEndInZeroOrOne) {
    const TwoHands odd[] = {
        {kRock, kRock, kRock, kRock, {0, 0}},        // the computer holding a pair
        {kRock, kRock, kPaper, kPaper, {0, 0}},
        {kNoHand, kRock, kRock, kPaper, {5, 5}},     // a withdrawn hand of the player's
        {kRock, kPaper, kNoHand, kPaper, {19, 19}},  // one of the computer's
        {kScissors, kPaper, kPaper, kPaper, {10, 19}},
    };
    for (auto table : {withdrawalTable(), alternativeWithdrawalTable()})
        for (const TwoHands& h : odd) {
            CountingRandom rng;
            rng.coinValue = 1;
            rng.percentValue = 80;
            std::int16_t cpkeep = 4;
            chooseWithdrawal(table, h, rng, cpkeep);
            EXPECT_TRUE(cpkeep == 0 || cpkeep == 1) << cpkeep;
            EXPECT_LE(rng.coins + rng.percents + rng.hands, 1);
        }
}

}  // namespace
}  // namespace venmora::strategy
