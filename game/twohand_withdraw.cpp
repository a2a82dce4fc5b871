// Two-hand mode: the withdrawal prompt, the withdrawal of one hand on each side,
// the judging of the two hands left, and the two ticks that close the round.
#include "form1.h"
#include "judging.h"

namespace venmora {
namespace {

// The withdrawal hit rectangles reach one pixel past the hands on the right and
// at the bottom (x to 155 and 280, y to 328); kept as the game has always had them.
constexpr int kWithdrawTop = 260;
constexpr int kWithdrawBottom = 328;
constexpr int kWithdrawFirstLeft = 80;
constexpr int kWithdrawFirstRight = 155;
constexpr int kWithdrawSecondLeft = 205;
constexpr int kWithdrawSecondRight = 280;

// Taking the "こっちひいて" banner away needs only its own height.
constexpr board::Rect kKottiArea{85, 170, 228, 61};

constexpr int kPromptX = 30;
constexpr int kPromptY = 412;
constexpr int kPromptPoints = 14;

}  // namespace

void Form1::withdrawalPromptTick() {
    ++tick;
    if (tick < 0) return;
    setTimer1(false);
    playwave(host_, "kotti3.wav", 0);
    restore(board::kCallBannerArea);
    const board::Rect& panel = board::kPanelArea;
    fillBlackBox(panel.x, panel.y, panel.x + panel.w, panel.y + panel.h);
    printText(kPromptX, kPromptY, kPromptPoints, kWhite, "引っ込める方の手をクリック！");
    drawTransparent(pics_.Picture2, board::kKottiBanner, board::kJankenX, board::kBannerY);
    refresh();
    phase = 12;
}

void Form1::withdrawalPress(float X, float Y) {
    const double x = X, y = Y;
    const bool inRow = y >= kWithdrawTop && y <= kWithdrawBottom;
    const bool first = inRow && x >= kWithdrawFirstLeft && x <= kWithdrawFirstRight;
    const bool second = !first && inRow && x >= kWithdrawSecondLeft && x <= kWithdrawSecondRight;
    if (!first && !second) {
        refresh();
        return;
    }
    phase = 13;
    restore(kKottiArea);
    drawTransparent(pics_.Picture2, board::kPonBanner, board::kPonX, board::kBannerY);
    restore(first ? board::kPlayerFirst : board::kPlayerSecond);
    // The computer decides while both of the player's hands are still set, so its
    // choice cannot depend on which one the player takes back.
    cpsikousan();
    if (first)
        youhand1 = 0;
    else
        youhand2 = 0;
    hikome();
    playwave(host_, "pon3.wav", 0);
    setTimer1(true);
    refresh();
}

void Form1::hikome() {
    // Anything but 0 withdraws the second hand.
    if (cpkeep == 0) {
        restore(board::kComputerFirst);
        cphand1 = 0;
    } else {
        restore(board::kComputerSecond);
        cphand2 = 0;
    }
    // One field of each pair is now 0, so the sums are the hands left in play.
    const auto you = static_cast<std::int16_t>(youhand1 + youhand2);
    const auto cp = static_cast<std::int16_t>(cphand1 + cphand2);
    const RoundResult result = judgeRound(you, cp);
    const board::Rect& panel = board::kPanelArea;
    copyOpaque(pics_.Picture5, 0, result.panelRow, panel.w, panel.h, panel.x, panel.y);
    youscore = static_cast<std::int16_t>(youscore + result.youPoints);
    cpscore = static_cast<std::int16_t>(cpscore + result.cpPoints);
    refresh();
    tick = 0;
}

void Form1::twohandTick() { roundResultTick(board::kTwoHandPlaces, 7); }

}  // namespace venmora
