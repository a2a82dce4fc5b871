// The score pips: one pink star per point over each side's two star columns.
#include "form1.h"

namespace venmora {
namespace {

// Picture6: the pip's colour cell, then its mask beside it.
constexpr board::Cell kPip{0, 0, 11, 0, 11, 11};

}  // namespace

// Each side fills its outer column, then its inner one; past 20 the inner
// column runs on over the bare board. The player's grow upwards, the computer's down.
PipPlace pipPlace(PipSide side, int i) {
    const int row = i <= 10 ? i - 1 : i - 11;
    if (side == PipSide::Player) return {i <= 10 ? 25 : 37, 340 - 15 * row};
    return {i <= 10 ? 329 : 317, 29 + 15 * row};
}

void Form1::tokuten() {
    // cpkeep serves as the pip counter, as it always has; nothing reads it before cpsikousan sets it again.
    for (cpkeep = 1; cpkeep <= youscore; cpkeep = static_cast<std::int16_t>(cpkeep + 1)) {
        const PipPlace p = pipPlace(PipSide::Player, cpkeep);
        drawTransparent(pics_.Picture6, kPip, p.x, p.y);
        refresh();
    }
    for (cpkeep = 1; cpkeep <= cpscore; cpkeep = static_cast<std::int16_t>(cpkeep + 1)) {
        const PipPlace p = pipPlace(PipSide::Computer, cpkeep);
        drawTransparent(pics_.Picture6, kPip, p.x, p.y);
        refresh();
    }
}

}  // namespace venmora
