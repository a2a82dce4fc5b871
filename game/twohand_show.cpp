// Two-hand mode: the player's two presses and the computer's two hands, shown in turn.
#include "form1.h"

namespace venmora {
namespace {

// The hand that beats h: paper for rock, rock for scissors, scissors for paper.
constexpr std::int16_t counterHand(std::int16_t h) {
    return h == 1 ? std::int16_t{3} : h == 2 ? std::int16_t{1} : std::int16_t{2};
}

// A percentage of 74 or less plays the counter hand straight away: 75 of 100.
constexpr std::int16_t kCounterPercent = 74;

}  // namespace

void Form1::firstHandPress(float X, float Y) {
    const std::int16_t k = handButtonAt(X, Y);
    if (k == 0) {
        pick = 0;
        return;
    }
    pick = k;
    phase = 8;
    youhand1 = k;
    restore(board::kPressStrip);
    drawTransparent(pics_.Picture2, board::kPonBanner, board::kPonX, board::kBannerY);
    drawHand(pics_.Picture10, k, board::kPlayerFirst);
    playwave(host_, "pon3.wav", 0);
    aitew();
    refresh();
}

void Form1::secondHandPress(float X, float Y) {
    const std::int16_t k = handButtonAt(X, Y);
    if (k == 0) {
        pick = 0;
        return;
    }
    pick = k;
    phase = 10;
    youhand2 = k;
    // The "ぽん！" banner of the first press stays where it is.
    drawHand(pics_.Picture3, k, board::kPlayerSecond);
    playwave(host_, "pon3.wav", 0);
    aitew();
    refresh();
}

void Form1::aitew() {
    if (phase == 8) {
        cphand1 = host_.random().hand();
        drawHand(pics_.Picture4, cphand1, board::kComputerFirst);
        refresh();
        phase = 9;
    } else if (phase == 10) {
        // The second hand looks at the player's first hand and its own first hand, nothing else.
        const std::int16_t counter = counterHand(youhand1);
        bool redraw = true;
        if (cphand1 != counter) {
            cphand2 = host_.random().percent();  // the draw waits in cphand2 until the hand replaces it
            if (cphand2 <= kCounterPercent) {
                cphand2 = counter;
                redraw = false;
            }
        }
        if (redraw) {
            // Compares with the first hand only, so the counter hand can still come up here.
            do {
                cphand2 = host_.random().hand();
            } while (cphand2 == cphand1);
        }
        drawHand(pics_.Picture11, cphand2, board::kComputerSecond);
        refresh();
        phase = 11;
        tick = 0;
        setTimer1(true);
    }
}

}  // namespace venmora
