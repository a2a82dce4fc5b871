#pragma once
#include <cstdint>

// Places on the board and cells of the picture sheets, in pixels.
namespace venmora::board {

struct Rect {
    int x, y, w, h;
};

// A sprite cell: its colour half and its mask half.
struct Cell {
    int colourX, colourY, maskX, maskY, w, h;
};

constexpr int kBoardWidth = 363;
constexpr int kBoardHeight = 487;

constexpr Rect kCallBannerArea{85, 170, 228, 70};
constexpr Rect kPanelArea{18, 377, 326, 91};
// A round's first accepted press restores from the banners' place down: 487 rows
// from y 170 reach past the board's bottom edge and are clipped there.
constexpr Rect kPressStrip{75, 170, 250, 487};
constexpr int kHandWidth = 75;
constexpr int kHandHeight = 68;

// Hands on the board, top left corners.
constexpr Rect kOneHandComputer{142, 50, kHandWidth, kHandHeight};
constexpr Rect kOneHandPlayer{142, 260, kHandWidth, kHandHeight};
constexpr Rect kComputerFirst{80, 50, kHandWidth, kHandHeight};
constexpr Rect kComputerSecond{205, 50, kHandWidth, kHandHeight};
constexpr Rect kPlayerFirst{80, 260, kHandWidth, kHandHeight};
constexpr Rect kPlayerSecond{205, 260, kHandWidth, kHandHeight};

// Every hand place of a mode, the computer's first: the order they are cleared in.
constexpr Rect kOneHandPlaces[] = {kOneHandComputer, kOneHandPlayer};
constexpr Rect kTwoHandPlaces[] = {kComputerFirst, kComputerSecond, kPlayerFirst, kPlayerSecond};

// The call banners of Picture2.
constexpr Cell kJankenBanner{0, 0, 228, 0, 228, 70};
constexpr Cell kPonBanner{0, 96, 228, 96, 228, 70};
constexpr Cell kStartBanner{0, 167, 228, 167, 228, 57};
constexpr Cell kKottiBanner{0, 262, 228, 262, 228, 61};
constexpr int kJankenX = 85;
constexpr int kPonX = 75;
constexpr int kBannerY = 170;

// The hand cell of hand h (1 rock, 2 scissors, 3 paper) in any hand sheet.
constexpr Cell handCell(std::int16_t h) {
    return Cell{0, (h - 1) * kHandHeight, kHandWidth, (h - 1) * kHandHeight, kHandWidth, kHandHeight};
}

// The three hand buttons' hit rectangles, all bounds inclusive.
constexpr int kButtonTop = 389;
constexpr int kButtonBottom = 459;
constexpr int kButtonLeft[3] = {42, 142, 242};
constexpr int kButtonRight[3] = {116, 216, 316};

// Rows of Picture5's round result panels.
constexpr int kWinPanelRow = 0;
constexpr int kLosePanelRow = 91;
constexpr int kDrawPanelRow = 182;

}  // namespace venmora::board
