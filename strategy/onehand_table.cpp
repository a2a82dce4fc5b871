// The computer's hand in a one-hand round, by the two scores. Rows are tried
// in order and the first whose condition holds decides.
#include "strategy.h"

namespace venmora::strategy {
namespace {

constexpr OneHandRow banded(std::string_view name, Condition when, Band first, Band second, Band third) {
    return {name, when, false, {first, second, third}};
}
constexpr OneHandRow uniformHand(std::string_view name, Condition when) { return {name, when, true, {}}; }

// clang-format off
constexpr OneHandRow kOneHandRows[] = {
    //      condition on the scores                                          first band              second band           third band
    banded("1", [](Scores s) { return s.Y <= 15 && s.C == 16; },                 {0, 44, kScissors},  {45, 89, kRock},      {90, 99, kPaper}),
    banded("2", [](Scores s) { return s.Y <= 15 && s.C == 17; },                 {0, 44, kRock},      {45, 89, kScissors},  {90, 99, kPaper}),
    banded("3", [](Scores s) { return s.Y <= 15 && s.C == 18; },                 {0, 44, kRock},      {45, 89, kPaper},     {90, 99, kScissors}),
    banded("4", [](Scores s) { return s.Y <= 15 && ((s.C >= 0 && s.C <= 15) || s.C == 19); },
                                                                                 {0, 39, kScissors},  {40, 79, kPaper},     {80, 99, kRock}),
    uniformHand("5", [](Scores s) { return s.Y == 16 && s.C == 16; }),
    banded("6", [](Scores s) { return s.Y == 16 && s.C != 16; },                 {0, 49, kRock},      {50, 74, kScissors},  {75, 99, kPaper}),
    banded("7", [](Scores s) { return s.Y == 17 && s.C == 16; },                 {0, 49, kRock},      {50, 74, kScissors},  {75, 99, kPaper}),
    banded("8", [](Scores s) { return s.Y == 17 && s.C == 17; },                 {0, 89, kRock},      {90, 94, kScissors},  {95, 99, kPaper}),
    banded("9", [](Scores s) { return s.Y == 17 && s.C != 16 && s.C != 17; },    {0, 49, kPaper},     {50, 74, kScissors},  {75, 99, kRock}),
    uniformHand("10", [](Scores s) { return s.Y >= 18; }),
};
// clang-format on

}  // namespace

std::span<const OneHandRow> oneHandTable() { return kOneHandRows; }

}  // namespace venmora::strategy
