#include "judging.h"

#include "board.h"

namespace venmora {
namespace {

using board::kDrawPanelRow;
using board::kLosePanelRow;
using board::kWinPanelRow;

// Rows: the player's rock, scissors, paper; columns: the computer's.
// The winner scores by its hand (rock 3, scissors 4, paper 5), the loser 2, a draw 1 each.
constexpr RoundResult kTable[3][3] = {
    {{kDrawPanelRow, 1, 1}, {kWinPanelRow, 3, 2}, {kLosePanelRow, 2, 5}},
    {{kLosePanelRow, 2, 3}, {kDrawPanelRow, 1, 1}, {kWinPanelRow, 4, 2}},
    {{kWinPanelRow, 5, 2}, {kLosePanelRow, 2, 4}, {kDrawPanelRow, 1, 1}},
};

}  // namespace

RoundResult judgeRound(std::int16_t player, std::int16_t computer) {
    return kTable[player - 1][computer - 1];
}

}  // namespace venmora
