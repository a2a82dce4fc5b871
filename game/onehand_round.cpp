// One round of one-hand mode: the player's press, the computer's answer and
// the judging, then the two ticks that show the pips and open the next round.
#include "form1.h"
#include "judging.h"

namespace venmora {

void Form1::onehandPress(float X, float Y) {
    const std::int16_t k = handButtonAt(X, Y);
    if (k == 0) {
        pick = 0;
        return;
    }
    pick = k;
    phase = 3;
    restore(board::kPressStrip);
    drawTransparent(pics_.Picture2, board::kPonBanner, board::kPonX, board::kBannerY);
    drawHand(pics_.Picture3, pick, board::kOneHandPlayer);
    playwave(host_, "pon3.wav", 0);
    aite();
    refresh();
}

void Form1::aite() {
    cpsikou();
    drawHand(pics_.Picture4, cphand1, board::kOneHandComputer);
    const RoundResult r = judgeRound(pick, cphand1);
    copyOpaque(pics_.Picture5, 0, r.panelRow, board::kPanelArea.w, board::kPanelArea.h, board::kPanelArea.x,
               board::kPanelArea.y);
    youscore = static_cast<std::int16_t>(youscore + r.youPoints);
    cpscore = static_cast<std::int16_t>(cpscore + r.cpPoints);
    refresh();
    tick = 0;
    setTimer1(true);
}

void Form1::onehandTick() { roundResultTick(board::kOneHandPlaces, 2); }

}  // namespace venmora
