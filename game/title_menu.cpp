// The title menu: the item under the pointer turns yellow and becomes `pick`.
#include "form1.h"

namespace venmora {
namespace {

constexpr int kItemLeft = 121, kItemRight = 251;
constexpr int kItem1Top = 208, kItem1Bottom = 256;
constexpr int kItem2Top = 257, kItem2Bottom = 304;
constexpr int kItemPoints = 18;

}  // namespace

void Form1::titleMove(float X, float Y) {
    if (X >= kItemLeft && X <= kItemRight && Y >= kItem1Top && Y <= kItem1Bottom) {
        pick = 1;
    } else if (X >= kItemLeft && X <= kItemRight && Y >= kItem2Top && Y <= kItem2Bottom) {
        pick = 2;
    } else {
        pick = 0;
    }
    // Both items every time, changed or not; printed text shows without a refresh.
    printText(125, 220, kItemPoints, pick == 1 ? kYellow : kWhite, "片手モード");
    printText(125, 270, kItemPoints, pick == 2 ? kYellow : kWhite, "両手モード");
}

}  // namespace venmora
