/*
 * Checks bit block transfers, palette pictures and box filling by comparing each pixel with an
 * expected value worked out separately. Seeded generators build the images, so a failure repeats
 * from run to run. The plain 32-bit transfer is first held to per-pixel formulas and clipping
 * bounds, and then serves as the truth for transfers from palette pictures. Both clipping suites
 * draw on one table of rectangles, so a row added there exercises both pixel formats.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "canvas.h"

namespace venmora {
namespace {

Image noise(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    Image img(w, h);
    // Keeps the top byte zero, the form in which the raster tests expect their results.
    for (auto& p : img.pixels) p = gen() & 0x00FFFFFFu;
    return img;
}

// A sprite pair obeying the sheet rules: white under a white mask, figure under black.
Image spritePair(int cw, int ch, unsigned seed) {
    std::mt19937 gen(seed);
    // The left half holds the picture and the right half its mask. Starting all white makes
    // untouched pixels transparent, and about two in three then become figure.
    Image sheet(cw * 2, ch, kWhite);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (gen() % 3 != 0) {
                sheet.at(x, y) = gen() & 0x00FFFFFFu;
                sheet.at(x + cw, y) = kBlack;
            }
    return sheet;
}

TEST(RasterOps, EachOperationMatchesItsTruthTable) {
    // The seeds must differ: with equal images, erase and invert would both give zero everywhere
    // and could not be told apart.
    const Image src = noise(8, 8, 1);
    const Image before = noise(8, 8, 2);
    for (RasterOp op : {SRCCOPY, SRCERASE, SRCINVERT}) {
        Image dst = before;
        BitBlt(dst, 0, 0, 8, 8, src, 0, 0, op);
        for (std::size_t i = 0; i < dst.pixels.size(); ++i) {
            const std::uint32_t s = src.pixels[i], d = before.pixels[i];
            const std::uint32_t want = op == SRCCOPY ? s : op == SRCERASE ? (s & ~d & 0x00FFFFFFu) : (s ^ d);
            ASSERT_EQ(dst.pixels[i], want) << "op " << std::hex << op << " pixel " << std::dec << i;
        }
    }
}

// Erase computes mask & ~canvas, so a white mask inverts the canvas and a black one clears it.
// Inverting with the picture then restores the background or lays down the figure: 0x123456 under
// white becomes 0xEDCBA9, and XOR with white brings back 0x123456. The two steps must run in this
// order. A second draw changes nothing because the figure pixels are cleared first.
TEST(RasterOps, TransparentDrawIsExactOverAnyCanvasAndIdempotent) {
    const int cw = 13, ch = 9;
    const Image sheet = spritePair(cw, ch, 3);
    const Image before = noise(40, 30, 4);
    auto draw = [&](Image& c) {
        BitBlt(c, 5, 7, cw, ch, sheet, cw, 0, SRCERASE);
        BitBlt(c, 5, 7, cw, ch, sheet, 0, 0, SRCINVERT);
    };
    Image once = before;
    draw(once);
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const bool inside = x >= 5 && x < 5 + cw && y >= 7 && y < 7 + ch;
            // The inside test comes first so that the mask is read only at coordinates within its
            // half of the sheet.
            const bool figure = inside && sheet.at(x - 5 + cw, y - 7) == kBlack;
            ASSERT_EQ(once.at(x, y), figure ? sheet.at(x - 5, y - 7) : before.at(x, y)) << x << "," << y;
        }
    Image twice = once;
    draw(twice);
    EXPECT_EQ(twice, once);
}

// Using one cell for both steps gives s ^ (s & ~d), which is s & d. With s = 1100 and d = 1010,
// erase leaves 0100 and invert gives 1000; repeating from 1000 gives 1000 again.
TEST(RasterOps, StampIsAndOfCellAndCanvasAndIdempotent) {
    Image cell = noise(10, 10, 5);
    const Image before = noise(10, 10, 6);
    Image c = before;
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCERASE);
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCINVERT);
    for (std::size_t i = 0; i < c.pixels.size(); ++i) ASSERT_EQ(c.pixels[i], cell.pixels[i] & before.pixels[i]);
    const Image once = c;
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCERASE);
    BitBlt(c, 0, 0, 10, 10, cell, 0, 0, SRCINVERT);
    EXPECT_EQ(c, once);
}

// The canvas corner, the size and the source corner of one transfer, in the order BitBlt takes
// them around its source image.
struct ClipCase {
    const char* name;
    int x, y, w, h, sx, sy;
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// Whatever the rectangle, exactly the pixels that lie within both images are copied.
TEST_P(Clipping, CopiesOnlyWhatLiesInBothImages) {
    const ClipCase c = GetParam();
    const Image src = noise(20, 15, 7);
    // A uniform background makes a stray write outside the expected area show up.
    Image dst(30, 25, 0x123456);
    BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            // Clipping must not shift the pairing of pixels. For "negative canvas corner", canvas
            // column 0 is dx 4 and so reads source column 6, not column 2.
            const int dx = x - c.x, dy = y - c.y, sx = c.sx + dx, sy = c.sy + dy;
            const bool copied = dx >= 0 && dx < c.w && dy >= 0 && dy < c.h && sx >= 0 && sx < src.width &&
                                sy >= 0 && sy < src.height;
            ASSERT_EQ(dst.at(x, y), copied ? src.at(sx, sy) : 0x123456u) << c.name << " at " << x << "," << y;
        }
}

// The edges are those of a 30x25 canvas and a 20x15 source, the sizes both suites use; changing
// them can turn an overhanging case into an inside one. "Past every edge" leaves canvas columns 0
// to 16 and rows 0 to 13.
const ClipCase kClipCases[] = {
    {"inside", 2, 3, 10, 8, 1, 1},
    {"past source bottom", 4, 4, 10, 40, 5, 5},
    {"past canvas right", 25, 0, 12, 5, 0, 0},
    {"negative canvas corner", -4, -3, 10, 10, 2, 2},
    {"negative source corner", 6, 6, 10, 10, -3, -2},
    {"past every edge", -5, -4, 60, 50, -2, -3},
    {"wholly outside", 40, 0, 10, 10, 0, 0},
    {"zero size", 3, 3, 0, 5, 0, 0},
};

// GoogleTest accepts only letters, digits and underscores here, and names must be unique within a
// suite, so "zero size" becomes zero_size. The cast matters because isalnum is undefined for
// negative char values.
std::string clipCaseName(const ::testing::TestParamInfo<ClipCase>& param) {
    std::string n = param.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Rects, Clipping, ::testing::ValuesIn(kClipCases), clipCaseName);

// --- Palette pictures ------------------------------------------------------------

// Every index in use, the last palette entries too, on a sheet wider than the
// rectangles so that a wrong row step shows.
IndexedImage noisePicture(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    IndexedImage img(w, h);
    for (auto& c : img.palette) c = gen() & 0x00FFFFFFu;
    // Counting down from 255 guarantees every index once the picture has 256 pixels; the 20x15 one
    // has 300, leaving 44 random.
    for (std::size_t i = 0; i < img.indices.size(); ++i)
        img.indices[i] = static_cast<std::uint8_t>(i < 256 ? 255 - i : gen() & 0xFFu);
    return img;
}

class PaletteClipping : public ::testing::TestWithParam<ClipCase> {};

// The truth is the 32-bit transfer from an Image of the picture's colours.
TEST_P(PaletteClipping, EachOperationGivesWhatTheSameColoursAsWordsGive) {
    const ClipCase c = GetParam();
    const IndexedImage src = noisePicture(20, 15, 8);
    const Image words = toImage(src);
    const Image before = noise(30, 25, 9);
    for (RasterOp op : {SRCCOPY, SRCERASE, SRCINVERT}) {
        Image want = before, got = before;
        BitBlt(want, c.x, c.y, c.w, c.h, words, c.sx, c.sy, op);
        BitBlt(got, c.x, c.y, c.w, c.h, src, c.sx, c.sy, op);
        ASSERT_EQ(got, want) << c.name << ", op " << std::hex << op;
    }
}

INSTANTIATE_TEST_SUITE_P(Rects, PaletteClipping, ::testing::ValuesIn(kClipCases), clipCaseName);

// Rows of a few colours, as most of every sheet is, with now and then another:
// narrow and wide transfers from two columns, each operation against the
// 32-bit truth.
TEST(PaletteRows, OfFewColoursGiveWhatTheSameColoursAsWordsGive) {
    IndexedImage src = noisePicture(110, 6, 10);
    std::mt19937 gen(11);
    // About one pixel in 97 takes an index from 16 to 255; the rest stay within 0 to 15.
    for (std::size_t i = 0; i < src.indices.size(); ++i)
        src.indices[i] = static_cast<std::uint8_t>(gen() % 97 == 0 ? 16 + gen() % 240 : gen() % 16);
    // The top three rows are overwritten with a repeating 0 to 15, so they hold no stray colour,
    // while the lower three may.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 110; ++x) src.indices[static_cast<std::size_t>(y * 110 + x)] = static_cast<std::uint8_t>(x % 16);
    const Image words = toImage(src);
    const Image before = noise(120, 8, 12);
    // Widths fall on and beside 16, 32 and 64. Width 110 from column 5 overruns the sheet, so only
    // 105 columns are copied.
    for (int w : {1, 15, 16, 31, 32, 33, 63, 64, 65, 100, 110})
        for (int sx : {0, 5})
            for (RasterOp op : {SRCCOPY, SRCERASE, SRCINVERT}) {
                Image want = before, got = before;
                BitBlt(want, 3, 1, w, 6, words, sx, 0, op);
                BitBlt(got, 3, 1, w, 6, src, sx, 0, op);
                ASSERT_EQ(got, want) << "width " << w << " from column " << sx << ", op " << std::hex << op;
            }
}

TEST(PalettePicture, ShowsItsPaletteColourAtEachPixel) {
    IndexedImage img(3, 2);
    img.palette[0] = rgb(1, 2, 3);
    img.palette[7] = kYellow;
    img.palette[255] = kWhite;
    // Row by row, three to a row: pixel 3 is the start of the second row.
    img.indices = {0, 7, 255, 255, 7, 0};
    const Image words = toImage(img);
    const std::uint32_t want[] = {rgb(1, 2, 3), kYellow, kWhite, kWhite, kYellow, rgb(1, 2, 3)};
    ASSERT_EQ(words.width, 3);
    ASSERT_EQ(words.height, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(img.at(i % 3, i / 3), want[i]) << i;
        EXPECT_EQ(words.at(i % 3, i / 3), want[i]) << i;
    }
}

// An image of `colours` colours, each more than once and in no order.
Image withColours(unsigned colours) {
    Image img(40, 20);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        // 7919 is prime and larger than any count used, so the steps visit every residue before
        // repeating; 800 pixels show each of 257 colours at least three times.
        const auto c = static_cast<unsigned>((i * 7919u) % colours);
        // The second component keeps number 256 distinct: it gives (0, 40, 90), where number 0
        // gives (0, 0, 90).
        img.pixels[i] = rgb(c & 0xFFu, (c >> 8) * 40u, 90u);
    }
    return img;
}

TEST(PalettePicture, FromAnImageKeepsEveryColourUpTo256) {
    for (unsigned colours : {1u, 2u, 255u, 256u}) {
        const Image img = withColours(colours);
        const std::optional<IndexedImage> p = toIndexed(img);
        // Must stop the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(p) << colours << " colours";
        EXPECT_EQ(toImage(*p), img) << colours << " colours";
    }
    EXPECT_FALSE(toIndexed(withColours(257)));
}

// The last two arguments are a corner, not a size: rows 3 to 9 turn black, where a height of 10
// would reach row 12. The right edge at 40 is cut to the canvas width of 30.
TEST(FilledBox, CoversFromFirstCornerUpToSecondAndClips) {
    Image c(30, 20, kWhite);
    fillBlack(c, 2, 3, 40, 10);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(c.at(x, y), (x >= 2 && y >= 3 && y < 10) ? kBlack : kWhite) << x << "," << y;
}

}  // namespace
}  // namespace venmora
