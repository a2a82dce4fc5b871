/*
 * Routes presses, pointer moves and timer ticks by phase to handlers that advance the phase
 * themselves; an event with no matching branch is dropped. Phases 1 to 5 belong to one-hand mode
 * and 6 to 15 to two-hand mode, with the opening and ending handlers shared.
 */
#include "form1.h"

namespace venmora {

// The host is held by reference and must outlive the form.
Form1::Form1(Host& host, Pictures pictures)
    : host_(host), pics_(std::move(pictures)), canvas_(board::kBoardWidth, board::kBoardHeight, kBlack) {}

// --- Dispatch: each entry point runs the first branch whose phase matches. ---

void Form1::Form_MouseDown(std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y) {
    // On the title, pick is the mode; Picture1_Click tests it again to enter phase 1 or 6.
    if (phase == 0 && pick == 1) {
        Picture1_Click();
    } else if (phase == 0 && pick == 2) {
        Picture1_Click();
    } else if (phase == 2) {
        onehandPress(X, Y);
    } else if (phase == 7) {
        firstHandPress(X, Y);
    } else if (phase == 9) {
        secondHandPress(X, Y);
    } else if (phase == 5 || phase == 15) {
        endMenuPress();
    } else if (phase == 12) {
        withdrawalPress(X, Y);
    }
}

void Form1::Form_MouseMove(std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y) {
    if (phase == 0) {
        titleMove(X, Y);
    } else if (phase == 5 || phase == 15) {
        endMenuMove(X, Y);
    }
}

void Form1::Timer1_Timer() {
    if (phase == 1) {
        openingTick();
    } else if (phase == 6) {
        openingTick();
    } else if (phase == 3) {
        onehandTick();
    } else if (phase == 4 || phase == 14) {
        matchOverTick();
    } else if (phase == 11) {
        withdrawalPromptTick();
    } else if (phase == 13) {
        twohandTick();
    }
}

std::int16_t handButtonAt(float X, float Y) {
    const double x = X, y = Y;
    if (y < board::kButtonTop || y > board::kButtonBottom) return 0;
    // Edges count as hits; k + 1 leaves 0 to mean a miss.
    for (int k = 0; k < 3; ++k)
        if (x >= board::kButtonLeft[k] && x <= board::kButtonRight[k]) return static_cast<std::int16_t>(k + 1);
    return 0;
}

void Form1::setTimer1(bool enabled) {
    timer1Enabled_ = enabled;
    host_.setTimerEnabled(enabled);
}

// Any nonzero wait, even a negative one, blocks until the sound ends.
void playwave(Host& host, const char* file, std::int16_t wait) {
    host.sndPlaySound(file, wait == 0 ? SND_ASYNC : SND_SYNC);
}

}  // namespace venmora
