/*
 * Builds the picture sets that tests hand to the game, each returned by value as a fresh Pictures.
 * One set is plain coloured sheets, a second starts from the first and swaps in figures with
 * distinct colours and positions, and a third is loaded from asset files. The drawn sets are
 * painted as Image and pass through a conversion that throws when a picture cannot be indexed.
 */
#include "fixture_pictures.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "picture_files.h"

namespace venmora::testing {
namespace {

// The pictures are drawn as Images and held as the game holds them.
IndexedImage indexed(const Image& img) {
    std::optional<IndexedImage> p = toIndexed(img);
    // An empty result becomes an exception here, so the dereference below always has a value.
    if (!p) throw std::logic_error("a fixture picture has more than 256 colours");
    return std::move(*p);
}

// A sheet of sprite pairs: colour cells at x 0 filled with `colour` inside a one-pixel
// white margin, mask cells beside them black inside the same margin.
Image spriteSheet(int width, int height, int cellW, int cellH, std::uint32_t colour) {
    Image img(width, height, kWhite);
    // Only whole cells are drawn: a 324-high sheet with 57-high cells gets five rows, up to y 284,
    // and the last 39 pixel rows stay white.
    for (int top = 0; top + cellH <= height; top += cellH)
        for (int y = top + 1; y < top + cellH - 1; ++y)
            for (int x = 1; x < cellW - 1; ++x) {
                img.at(x, y) = colour;
                // The mask cell starts at x cellW, so the sheet must be at least two cells wide.
                img.at(x + cellW, y) = kBlack;
            }
    return img;
}

}  // namespace

Pictures fixturePictures() {
    Pictures p;
    p.Picture1 = indexed(Image(363, 487, rgb(0, 128, 0)));
    p.Picture2 = indexed(spriteSheet(456, 324, 228, 57, rgb(255, 255, 0)));
    p.Picture3 = indexed(spriteSheet(150, 204, 75, 68, rgb(255, 164, 164)));
    p.Picture4 = indexed(spriteSheet(150, 204, 75, 68, rgb(255, 160, 160)));
    p.Picture5 = indexed(Image(326, 273, rgb(40, 40, 40)));
    p.Picture6 = indexed(spriteSheet(22, 11, 11, 11, rgb(255, 0, 128)));
    p.Picture7 = indexed(spriteSheet(678, 297, 339, 99, rgb(255, 0, 0)));
    Image faces(208, 561, kWhite);
    for (int x = 0; x < 208; ++x) faces.at(x, 10) = kBlack;
    p.Picture8 = indexed(faces);
    p.Picture9 = indexed(Image(363, 84, rgb(200, 0, 0)));
    p.Picture10 = indexed(spriteSheet(150, 204, 75, 68, rgb(250, 164, 164)));
    p.Picture11 = indexed(spriteSheet(150, 204, 75, 68, rgb(250, 160, 160)));
    return p;
}

namespace {

// Both corners are inclusive and nothing is clipped, so the block must lie within the image.
void fillBlock(Image& img, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) img.at(x, y) = colour;
}

// A sprite whose figure covers columns c0..c1 and rows r0..r1 of its cell.
void markSprite(Image& img, int colourX, int maskX, int top, int c0, int c1, int r0, int r1, std::uint32_t colour) {
    fillBlock(img, colourX + c0, top + r0, colourX + c1, top + r1, colour);
    fillBlock(img, maskX + c0, top + r0, maskX + c1, top + r1, kBlack);
}

// Hand h sits at row (h - 1) * 68 in colour base + h, so hand 2 starts at y 68 with base + 2. The
// figure fills the same area as in spriteSheet, leaving a one-pixel margin.
Image markedHands(std::uint32_t base) {
    Image img(150, 204, kWhite);
    for (int h = 1; h <= 3; ++h) markSprite(img, 0, 75, (h - 1) * 68, 1, 73, 1, 66, base + static_cast<std::uint32_t>(h));
    return img;
}

}  // namespace

Pictures markedPictures() {
    // Pictures 1, 6 and 9 keep their plain form; the rest are replaced below.
    Pictures p = fixturePictures();
    Image banners(456, 324, kWhite);
    markSprite(banners, 0, 228, 0, 8, 194, 14, 62, rgb(255, 255, 1));     // じゃんけん
    markSprite(banners, 0, 228, 96, 23, 209, 2, 48, rgb(255, 255, 2));    // ぽん！
    markSprite(banners, 0, 228, 167, 5, 191, 3, 52, rgb(255, 255, 3));    // 試合開始！
    markSprite(banners, 0, 228, 262, 5, 198, 9, 51, rgb(255, 255, 4));    // こっちひいて
    p.Picture2 = indexed(banners);
    p.Picture3 = indexed(markedHands(rgb(255, 164, 160)));
    p.Picture4 = indexed(markedHands(rgb(255, 150, 150)));
    p.Picture10 = indexed(markedHands(rgb(250, 164, 160)));
    p.Picture11 = indexed(markedHands(rgb(250, 150, 150)));
    Image panels(326, 273, kBlack);
    // Three bands of 91 rows fill the 273 exactly.
    fillBlock(panels, 0, 0, 325, 90, rgb(200, 200, 0));     // WIN !
    fillBlock(panels, 0, 91, 325, 181, rgb(0, 0, 200));     // LOSE
    fillBlock(panels, 0, 182, 325, 272, rgb(0, 200, 0));    // DRAW
    p.Picture5 = indexed(panels);
    Image texts(678, 297, kWhite);
    markSprite(texts, 0, 339, 0, 1, 300, 1, 15, rgb(255, 0, 0));       // YOU WIN!
    markSprite(texts, 0, 339, 99, 1, 300, 1, 15, rgb(0, 128, 255));    // YOU LOSE
    markSprite(texts, 0, 339, 198, 1, 300, 1, 15, rgb(255, 200, 0));   // IT'S DRAW
    p.Picture7 = indexed(texts);
    Image faces(208, 561, kWhite);
    // Each 187-high face gets a 20-pixel square at its own column: k = 1 covers x 80 to 99 and y
    // 207 to 226.
    for (int k = 0; k < 3; ++k) fillBlock(faces, 20 + 60 * k, 187 * k + 20, 39 + 60 * k, 187 * k + 39, kBlack);
    p.Picture8 = indexed(faces);
    return p;
}

Pictures assetPictures() {
    Pictures p;
    std::string error;
    // A failed load throws with the loader's text, so a partly filled set is never returned.
    if (!loadPictures(VENMORA_SOURCE_ASSETS, p, error)) throw std::runtime_error(error);
    return p;
}

}  // namespace venmora::testing
