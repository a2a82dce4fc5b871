#include "fixture_pictures.h"

#include <stdexcept>
#include <string>

#include "picture_files.h"

namespace venmora::testing {
namespace {

// A sheet of sprite pairs: colour cells at x 0 filled with `colour` inside a one-pixel
// white margin, mask cells beside them black inside the same margin.
Image spriteSheet(int width, int height, int cellW, int cellH, std::uint32_t colour) {
    Image img(width, height, kWhite);
    for (int top = 0; top + cellH <= height; top += cellH)
        for (int y = top + 1; y < top + cellH - 1; ++y)
            for (int x = 1; x < cellW - 1; ++x) {
                img.at(x, y) = colour;
                img.at(x + cellW, y) = kBlack;
            }
    return img;
}

}  // namespace

Pictures fixturePictures() {
    Pictures p;
    p.Picture1 = Image(363, 487, rgb(0, 128, 0));
    p.Picture2 = spriteSheet(456, 324, 228, 57, rgb(255, 255, 0));
    p.Picture3 = spriteSheet(150, 204, 75, 68, rgb(255, 164, 164));
    p.Picture4 = spriteSheet(150, 204, 75, 68, rgb(255, 160, 160));
    p.Picture5 = Image(326, 273, rgb(40, 40, 40));
    p.Picture6 = spriteSheet(22, 11, 11, 11, rgb(255, 0, 128));
    p.Picture7 = spriteSheet(678, 297, 339, 99, rgb(255, 0, 0));
    p.Picture8 = Image(208, 561, kWhite);
    for (int x = 0; x < 208; ++x) p.Picture8.at(x, 10) = kBlack;
    p.Picture9 = Image(363, 84, rgb(200, 0, 0));
    p.Picture10 = spriteSheet(150, 204, 75, 68, rgb(250, 164, 164));
    p.Picture11 = spriteSheet(150, 204, 75, 68, rgb(250, 160, 160));
    return p;
}

Pictures assetPictures() {
    Pictures p;
    std::string error;
    if (!loadPictures(VENMORA_SOURCE_ASSETS, p, error)) throw std::runtime_error(error);
    return p;
}

}  // namespace venmora::testing
