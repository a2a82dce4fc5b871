// The opening of a match: the start banner slides in, the first tick slides it
// out, the records of the mode are shown and the first call opens the round.
#include "form1.h"

namespace venmora {
namespace {

constexpr board::Rect kWholeBoard{0, 0, board::kBoardWidth, board::kBoardHeight};
constexpr int kSlideStep = 8;
constexpr int kSlideInEnd = 88;     // the banner comes to rest at x 80
constexpr int kSlideOutOffset = 88;  // the slide-out draws one step past the rest
constexpr int kSlideOutEnd = 500;
constexpr int kRecordPoints = 12;

}  // namespace

// The start operation: the title menu's press and the end menu's restart.
void Form1::Picture1_Click() {
    if (phase == 0 && pick == 1) {
        phase = 1;
    } else if (phase == 0 && pick == 2) {
        phase = 6;
    } else {
        return;
    }
    // Every caller hands over slidex 0; stopping at or past the end rather than
    // on it keeps any other value from running the slide for ever.
    do {
        restore(kWholeBoard);
        drawTransparent(pics_.Picture2, board::kStartBanner, slidex, board::kBannerY);
        refresh();
        slidex = static_cast<std::int16_t>(slidex + kSlideStep);
    } while (slidex < kSlideInEnd);
    slidex = 0;
    playwave(host_, "kaisi.wav", 0);
    setTimer1(true);
}

// Phases 1 and 6: the first tick ends the banner's rest.
void Form1::openingTick() {
    tick = static_cast<std::int16_t>(tick + 1);
    if (tick >= 1) {
        setTimer1(false);
        kaisi();
    }
}

void Form1::kaisi() {
    do {
        restore(kWholeBoard);
        drawTransparent(pics_.Picture2, board::kStartBanner, slidex + kSlideOutOffset, board::kBannerY);
        refresh();
        slidex = static_cast<std::int16_t>(slidex + kSlideStep);
    } while (!(slidex + kSlideOutOffset > kSlideOutEnd));

    if (phase == 1) {
        phase = 2;
        printRecordLines(1);
    } else if (phase == 6) {
        phase = 7;
        printRecordLines(2);
    }
    refresh();
    drawTransparent(pics_.Picture2, board::kJankenBanner, board::kJankenX, board::kBannerY);
    refresh();
    playwave(host_, "janken.wav", 0);
}

void Form1::printRecordLines(std::int16_t mode) {
    if (mode != 1 && mode != 2) return;
    const std::uint32_t colour = kWhite;
    const std::string line1 = std::to_string(wins[mode]) + "勝 " + std::to_string(losses[mode]) + "敗 " +
                              std::to_string(draws[mode]) + "分" + "  最高 " + std::to_string(beststreak[mode]) +
                              "連勝";
    const std::string line2 = "只今 " + std::to_string(streak[mode]) + "連勝中";
    printText(10, 5, kRecordPoints, colour, line1);
    printText(10, 25, kRecordPoints, colour, line2);
}

}  // namespace venmora
