// The drawing terms every screen is built from: all copies of pictures onto the canvas.
#include "form1.h"

namespace venmora {

void Form1::refresh() { host_.refresh(canvas_); }

// Restoring copies the bare board back, source point equal to canvas point.
void Form1::restore(const board::Rect& r) { BitBlt(canvas_, r.x, r.y, r.w, r.h, pics_.Picture1, r.x, r.y, SRCCOPY); }

void Form1::copyOpaque(const IndexedImage& picture, int sx, int sy, int w, int h, int x, int y) {
    BitBlt(canvas_, x, y, w, h, picture, sx, sy, SRCCOPY);
}

// Mask with SRCERASE, then colour with SRCINVERT: exact wherever the sheet keeps
// white under a white mask.
void Form1::drawTransparent(const IndexedImage& sheet, const board::Cell& cell, int x, int y) {
    BitBlt(canvas_, x, y, cell.w, cell.h, sheet, cell.maskX, cell.maskY, SRCERASE);
    BitBlt(canvas_, x, y, cell.w, cell.h, sheet, cell.colourX, cell.colourY, SRCINVERT);
}

void Form1::drawHand(const IndexedImage& sheet, std::int16_t hand, const board::Rect& place) {
    drawTransparent(sheet, board::handCell(hand), place.x, place.y);
}

// The same cell twice: the canvas becomes cell AND canvas, black lines over what lies beneath.
void Form1::stamp(const IndexedImage& sheet, int sx, int sy, int w, int h, int x, int y) {
    BitBlt(canvas_, x, y, w, h, sheet, sx, sy, SRCERASE);
    BitBlt(canvas_, x, y, w, h, sheet, sx, sy, SRCINVERT);
}

void Form1::fillBlackBox(int x1, int y1, int x2, int y2) { fillBlack(canvas_, x1, y1, x2, y2); }

void Form1::printText(int x, int y, int points, std::uint32_t colour, std::string_view text) {
    host_.print(canvas_, x, y, points, colour, text);
}

}  // namespace venmora
