/*
 * Checks the pixel arithmetic and clipping of BitBlt and the extent of fillBlack on small
 * in-memory images. Seeded generators supply sources and canvases, so a failure repeats with the
 * same pixels. Each test works out the expected colour pixel by pixel from an untouched copy or a
 * known fill, then compares it with the drawn canvas. The two-step draws depend on SRCERASE coming
 * before SRCINVERT.
 */
#include <gtest/gtest.h>

#include <random>

#include "canvas.h"

namespace venmora {
namespace {

Image noise(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    Image img(w, h);
    // Keeps the top byte zero, so the xor of two such images also stays within 24 bits and needs
    // no mask in the expected value.
    for (auto& p : img.pixels) p = gen() & 0x00FFFFFFu;
    return img;
}

// A sprite pair obeying the sheet rules: white under a white mask, figure under black.
Image spritePair(int cw, int ch, unsigned seed) {
    std::mt19937 gen(seed);
    Image sheet(cw * 2, ch, kWhite);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (gen() % 3 != 0) {
                // About two thirds of the cell becomes figure. The colour goes in the left half
                // and its mask in the right half, cw columns further on.
                sheet.at(x, y) = gen() & 0x00FFFFFFu;
                sheet.at(x + cw, y) = kBlack;
            }
    return sheet;
}

TEST(RasterOps, EachOperationMatchesItsTruthTable) {
    const Image src = noise(8, 8, 1);
    const Image before = noise(8, 8, 2);
    for (RasterOp op : {SRCCOPY, SRCERASE, SRCINVERT}) {
        // Starts afresh for each operation, since the expected values are worked out from the
        // unchanged canvas.
        Image dst = before;
        BitBlt(dst, 0, 0, 8, 8, src, 0, 0, op);
        for (std::size_t i = 0; i < dst.pixels.size(); ++i) {
            const std::uint32_t s = src.pixels[i], d = before.pixels[i];
            const std::uint32_t want = op == SRCCOPY ? s : op == SRCERASE ? (s & ~d & 0x00FFFFFFu) : (s ^ d);
            ASSERT_EQ(dst.pixels[i], want) << "op " << std::hex << op << " pixel " << std::dec << i;
        }
    }
}

TEST(RasterOps, TransparentDrawIsExactOverAnyCanvasAndIdempotent) {
    const int cw = 13, ch = 9;
    const Image sheet = spritePair(cw, ch, 3);
    const Image before = noise(40, 30, 4);
    auto draw = [&](Image& c) {
        // Under white mask this leaves ~d, and the xor with the sheet's white turns it back into
        // d. Under black it leaves 0, and the xor puts in the figure's colour. Swapping the two
        // calls would break both results.
        BitBlt(c, 5, 7, cw, ch, sheet, cw, 0, SRCERASE);
        BitBlt(c, 5, 7, cw, ch, sheet, 0, 0, SRCINVERT);
    };
    Image once = before;
    draw(once);
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const bool inside = x >= 5 && x < 5 + cw && y >= 7 && y < 7 + ch;
            const bool figure = inside && sheet.at(x - 5 + cw, y - 7) == kBlack;
            ASSERT_EQ(once.at(x, y), figure ? sheet.at(x - 5, y - 7) : before.at(x, y)) << x << "," << y;
        }
    Image twice = once;
    draw(twice);
    EXPECT_EQ(twice, once);
}

TEST(RasterOps, StampIsAndOfCellAndCanvasAndIdempotent) {
    Image cell = noise(10, 10, 5);
    const Image before = noise(10, 10, 6);
    Image c = before;
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCERASE);
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCINVERT);
    // Per bit, s ^ (s & ~d) equals s & d: with s = 0xF0 and d = 0xCC the erase gives 0x30 and the
    // xor 0xC0. A second stamp changes nothing, as s & (s & d) is s & d again.
    for (std::size_t i = 0; i < c.pixels.size(); ++i) ASSERT_EQ(c.pixels[i], cell.pixels[i] & before.pixels[i]);
    const Image once = c;
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCERASE);
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCINVERT);
    EXPECT_EQ(c, once);
}

struct ClipCase {
    const char* name;
    int x, y, w, h, sx, sy;
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// Whatever the rectangle, exactly the pixels that lie within both images are copied.
TEST_P(Clipping, CopiesOnlyWhatLiesInBothImages) {
    const ClipCase c = GetParam();
    const Image src = noise(20, 15, 7);
    Image dst(30, 25, 0x123456);
    BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            // A negative source corner shifts the first copied pixel: with x = 6 and sx = -3,
            // column 9 is the first to be filled, from source column 0.
            const int dx = x - c.x, dy = y - c.y, sx = c.sx + dx, sy = c.sy + dy;
            const bool copied = dx >= 0 && dx < c.w && dy >= 0 && dy < c.h && sx >= 0 && sx < src.width &&
                                sy >= 0 && sy < src.height;
            ASSERT_EQ(dst.at(x, y), copied ? src.at(sx, sy) : 0x123456u) << c.name << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Rects, Clipping,
                         ::testing::Values(ClipCase{"inside", 2, 3, 10, 8, 1, 1, },
                                           ClipCase{"past source bottom", 4, 4, 10, 40, 5, 5},
                                           ClipCase{"past canvas right", 25, 0, 12, 5, 0, 0},
                                           ClipCase{"negative canvas corner", -4, -3, 10, 10, 2, 2},
                                           ClipCase{"negative source corner", 6, 6, 10, 10, -3, -2},
                                           ClipCase{"wholly outside", 40, 0, 10, 10, 0, 0},
                                           ClipCase{"zero size", 3, 3, 0, 5, 0, 0}),
                         [](const ::testing::TestParamInfo<ClipCase>& param) {
                             std::string n = param.param.name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "zero size" becomes "zero_size".
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(FilledBox, CoversFromFirstCornerUpToSecondAndClips) {
    Image c(30, 20, kWhite);
    // The last two arguments are a corner, not a size: rows 3 to 9 turn black, and x runs to the
    // canvas edge at 29 because 40 lies beyond it.
    fillBlack(c, 2, 3, 40, 10);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(c.at(x, y), (x >= 2 && y >= 3 && y < 10) ? kBlack : kWhite) << x << "," << y;
}

}  // namespace
}  // namespace venmora
