// The two ticks after a round's result, alike in both modes: the pips, then
// either the next round's call or the end of the match.
#include "form1.h"

namespace venmora {

void Form1::roundResultTick(std::span<const board::Rect> hands, std::int16_t nextRoundPhase) {
    tick = static_cast<std::int16_t>(tick + 1);
    if (tick >= 1) tokuten();
    if (tick < 2) return;
    if (cpscore < 20 && youscore < 20) {
        setTimer1(false);
        restore(board::kPanelArea);
        restore(board::kCallBannerArea);
        for (const board::Rect& place : hands) restore(place);
        drawTransparent(pics_.Picture2, board::kJankenBanner, board::kJankenX, board::kBannerY);
        refresh();
        phase = nextRoundPhase;
        playwave(host_, "janken.wav", 0);
    } else {
        matchEnd();  // still in phase 3 or 13, which tells it the mode
    }
}

}  // namespace venmora
