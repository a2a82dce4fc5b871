// The end of a match in either mode: the face, the result text, the comment,
// the records; then the end menu and what it starts.
#include "form1.h"

namespace venmora {
namespace {

enum Outcome : std::int16_t { kNoEnd = 0, kComputerWon = 1, kPlayerWon = 2, kDrawn = 3 };

// C and Y after the last round's points; the first test that holds decides.
Outcome decideOutcome(std::int16_t C, std::int16_t Y) {
    if (C < 20 && Y < 20) return kNoEnd;
    if (C == 20 && Y != 20) return kComputerWon;
    if (C != 20 && Y == 20) return kPlayerWon;
    if (C < 20 && Y > 20) return kComputerWon;
    if (C > 20 && Y < 20) return kPlayerWon;
    return kDrawn;  // both exactly 20, or both over
}

struct OutcomeLook {
    int faceRow;  // Picture8
    int textRow;  // Picture7
    const char* sound;
};

constexpr OutcomeLook lookOf(Outcome o) {
    switch (o) {
    case kComputerWon: return {187, 99, "oyaoya2.wav"};  // smug face, "YOU LOSE"
    case kPlayerWon: return {0, 0, "omigoto2.wav"};      // angry face, "YOU WIN!"
    default: return {374, 198, "hikiwake2.wav"};         // flat face, "IT'S DRAW"
    }
}

struct ModeLook {
    std::int16_t mode;
    std::int16_t overPhase;  // match over, waiting for the end menu
    std::span<const board::Rect> hands;
};

// The mode follows from the phase the match ended in: 3 one hand, 13 two hands.
constexpr ModeLook modeOf(std::int16_t roundPhase) {
    if (roundPhase == 13) return {2, 14, board::kTwoHandPlaces};
    return {1, 4, board::kOneHandPlaces};
}

constexpr int kFaceX = 80, kFaceY = 152, kFaceW = 208, kFaceH = 187;
constexpr int kTextX = 5, kTextY = 47, kTextW = 339, kTextH = 99;

// The end menu's items: pen position and hit rectangle, bounds inclusive.
struct MenuItem {
    const char* text;
    int penX;
    int left, right;
};
constexpr MenuItem kMenu[3] = {
    {"もう１回", 30, 20, 96},
    {"終  了", 145, 134, 202},
    {"モード変更", 245, 233, 342},
};
constexpr int kMenuPenY = 412;
constexpr int kMenuTop = 400, kMenuBottom = 438;
constexpr int kMenuPoints = 14;

}  // namespace

void Form1::matchEnd() {
    const Outcome result = decideOutcome(cpscore, youscore);
    if (result == kNoEnd) return;
    const OutcomeLook look = lookOf(result);
    const ModeLook mode = modeOf(phase);

    setTimer1(false);
    restore(board::kCallBannerArea);
    for (const board::Rect& place : mode.hands) restore(place);
    stamp(pics_.Picture8, 0, look.faceRow, kFaceW, kFaceH, kFaceX, kFaceY);
    drawTransparent(pics_.Picture7, board::Cell{0, look.textRow, kTextW, look.textRow, kTextW, kTextH}, kTextX, kTextY);
    fillBlackBox(18, 377, 344, 468);
    playwave(host_, look.sound, 0);
    outcome = result;
    serihu();
    phase = mode.overPhase;
    if (result == kPlayerWon) {
        recordwin(mode.mode);
    } else if (result == kComputerWon) {
        recordloss(mode.mode);
    } else {
        recorddraw(mode.mode);
    }
    hozon();
    refresh();
    tick = 0;
    setTimer1(true);
}

// Phases 4 and 14: the comment stays two ticks, then the end menu covers it.
void Form1::matchOverTick() {
    tick = static_cast<std::int16_t>(tick + 1);
    if (tick < 2) return;
    setTimer1(false);
    fillBlackBox(18, 377, 344, 468);
    for (const MenuItem& item : kMenu) printText(item.penX, kMenuPenY, kMenuPoints, kWhite, item.text);
    refresh();
    phase = phase == 4 ? std::int16_t{5} : std::int16_t{15};
}

// Reprints all three items every time, the one under the pointer in yellow; no
// refresh, the printed text shows once the handler returns.
void Form1::endMenuMove(float X, float Y) {
    const double x = X, y = Y;
    pick = 0;
    if (y >= kMenuTop && y <= kMenuBottom) {
        for (int i = 0; i < 3; ++i) {
            if (x >= kMenu[i].left && x <= kMenu[i].right) {
                pick = static_cast<std::int16_t>(i + 1);
                break;
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        printText(kMenu[i].penX, kMenuPenY, kMenuPoints, pick == i + 1 ? kYellow : kWhite, kMenu[i].text);
}

void Form1::endMenuPress() {
    const std::int16_t mode = phase == 15 ? std::int16_t{2} : std::int16_t{1};
    const std::int16_t other = mode == 1 ? std::int16_t{2} : std::int16_t{1};
    // pick still holds the last hand until the pointer first moves here, and a press acts on it all the same.
    std::int16_t next = 0;
    if (pick == 1) {
        next = mode;
    } else if (pick == 2) {
        // Quit at once: no Unload, no notice, no write; the match end has saved the records.
        host_.endProgram();
        return;
    } else if (pick == 3) {
        next = other;
    } else {
        return;
    }
    phase = 0;
    pick = next;
    tick = 0;
    outcome = 0;
    youscore = 0;
    cpscore = 0;
    slidex = 0;
    Picture1_Click();
}

}  // namespace venmora
