#pragma once
#include <cstdint>

namespace venmora {

// One cell of the round judging table, from the player's side.
struct RoundResult {
    int panelRow;           // the Picture5 row: win, lose or draw panel
    std::int16_t youPoints;
    std::int16_t cpPoints;
};

// Judges the player's hand against the computer's (Hand codes 1 to 3).
RoundResult judgeRound(std::int16_t player, std::int16_t computer);

}  // namespace venmora
