// Start-up: centring the window and painting the title screen.
#include "form1.h"

namespace venmora {

WindowPlace centredPlace(double screenWidthTwips, double screenHeightTwips) {
    // On a screen lower than the window the top goes negative; the window then
    // reaches above the screen, as it always has, and nothing corrects it.
    return {(screenWidthTwips - kWindowWidthTwips) / 2.0, (screenHeightTwips - kWindowHeightTwips) / 2.0};
}

void Form1::Form_Load() {
    const WindowPlace place = centredPlace(host_.screenWidthTwips(), host_.screenHeightTwips());
    host_.setWindowLeft(place.left);
    host_.setWindowTop(place.top);
    drawTitleScreen();
    readrecords();
}

void Form1::drawTitleScreen() {
    fillBlackBox(0, 0, board::kBoardWidth, board::kBoardHeight);
    copyOpaque(pics_.Picture9, 0, 0, 363, 84, 0, 79);
    printText(125, 220, 18, kWhite, "片手モード");
    printText(125, 270, 18, kWhite, "両手モード");
    printText(100, 350, 12, kWhite, "Venmora  (C) 2026 Venmora Team");
    refresh();
}

}  // namespace venmora
