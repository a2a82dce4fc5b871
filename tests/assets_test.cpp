// The committed pictures and sounds in assets/: sizes, the sheet rules that keep
// transparent drawing exact, the board's elements to the pixel, the relations
// between the four hand sheets, and the seven wave files.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "board.h"
#include "canvas.h"
#include "fixture_pictures.h"
#include "picture_files.h"
#include "temp_dir.h"

namespace venmora {
namespace {

// Loads the committed pictures on the first call and hands the same const set to each later one.
// Tests that draw make a copy with toImage first, so no test sees another's changes.
const Pictures& pictures() {
    static const Pictures p = testing::assetPictures();
    return p;
}

const std::filesystem::path kAssets = VENMORA_SOURCE_ASSETS;

constexpr std::uint32_t kGreen = rgb(0, 128, 0);
constexpr std::uint32_t kCyan = rgb(0, 255, 255);
constexpr std::uint32_t kSilver = rgb(192, 192, 192);
constexpr std::uint32_t kPipPink = rgb(255, 0, 128);
constexpr std::uint32_t kSkin = rgb(255, 164, 164);
constexpr std::uint32_t kButtonYellow = rgb(255, 255, 128);
constexpr std::uint32_t kShadow = rgb(77, 77, 77);

struct Box {
    int x0, y0, x1, y1;  // inclusive
    // Looking at x is enough: boundsOf starts with x1 below x0 and moves both on the first hit.
    bool empty() const { return x1 < x0; }
};

// The smallest box of the rectangle's pixels for which `hit` holds.
template <typename Pred>
Box boundsOf(const Image& img, int x, int y, int w, int h, Pred hit) {
    // Starts inside out, so the first hit sets both edges of each axis. With x 10 and w 5 the box
    // opens as 15 to 9; a hit at 12 makes it 12 to 12, and no hit leaves it empty.
    Box b{x + w, y + h, x - 1, y - 1};
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (hit(img.at(i, j))) {
                b.x0 = std::min(b.x0, i);
                b.y0 = std::min(b.y0, j);
                b.x1 = std::max(b.x1, i);
                b.y1 = std::max(b.y1, j);
            }
    return b;
}

unsigned redOf(std::uint32_t p) { return (p >> 16) & 0xFFu; }
unsigned greenOf(std::uint32_t p) { return (p >> 8) & 0xFFu; }
unsigned blueOf(std::uint32_t p) { return p & 0xFFu; }

// --- Sizes -------------------------------------------------------------------

struct SizeCase {
    const char* file;
    int width, height;
};

// GoogleTest finds PrintTo by the argument's type and puts this name in its messages instead of
// the struct's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.file; }

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FileHasItsExactSize) {
    Image img;
    std::string error;
    ASSERT_TRUE(loadImage(kAssets / GetParam().file, img, error)) << error;
    EXPECT_EQ(img.width, GetParam().width);
    EXPECT_EQ(img.height, GetParam().height);
}

// Read as palette indices, a picture shows exactly the colours libpng's own
// expansion of the file gives.
TEST_P(PictureSize, ReadAsAPaletteShowsTheColoursOfTheFile) {
    Image words;
    IndexedImage picture;
    std::string error;
    const std::filesystem::path file = kAssets / GetParam().file;
    ASSERT_TRUE(loadImage(file, words, error)) << error;
    ASSERT_TRUE(loadPicture(file, GetParam().width, GetParam().height, picture, error)) << error;
    EXPECT_EQ(toImage(picture), words);
}

INSTANTIATE_TEST_SUITE_P(Assets, PictureSize,
                         ::testing::Values(SizeCase{"Picture1.png", 363, 487}, SizeCase{"Picture2.png", 456, 324},
                                           SizeCase{"Picture3.png", 150, 204}, SizeCase{"Picture4.png", 150, 204},
                                           SizeCase{"Picture5.png", 326, 273}, SizeCase{"Picture6.png", 22, 11},
                                           SizeCase{"Picture7.png", 678, 297}, SizeCase{"Picture8.png", 208, 561},
                                           SizeCase{"Picture9.png", 363, 84}, SizeCase{"Picture10.png", 150, 204},
                                           SizeCase{"Picture11.png", 150, 204}, SizeCase{"icon.png", 32, 32}),
                         [](const auto& tp) {
                             // A GoogleTest name may not hold a dot, so Picture1.png becomes
                             // Picture1.
                             std::string n = tp.param.file;
                             return n.substr(0, n.find('.'));
                         });

// --- Sprite sheets -------------------------------------------------------------

struct SheetCase {
    const char* name;
    // A member pointer rather than a picture, so the list of cases can be built when the tests are
    // registered, without loading a file.
    IndexedImage Pictures::*picture;
    std::vector<board::Cell> cells;
};

std::vector<board::Cell> handCells() { return {board::handCell(1), board::handCell(2), board::handCell(3)}; }

// A cell written out in numbers gives the colour corner, the mask corner, then width and height:
// {0, 0, 11, 0, 11, 11} is an 11 x 11 pip with its colour at x 0 and its mask at x 11.
std::vector<SheetCase> spriteSheets() {
    return {
        {"Picture2", &Pictures::Picture2,
         {board::kJankenBanner, board::kPonBanner, board::kStartBanner, board::kKottiBanner}},
        {"Picture3", &Pictures::Picture3, handCells()},
        {"Picture4", &Pictures::Picture4, handCells()},
        {"Picture6", &Pictures::Picture6, {{0, 0, 11, 0, 11, 11}}},
        {"Picture7", &Pictures::Picture7, {{0, 0, 339, 0, 339, 99}, {0, 99, 339, 99, 339, 99}, {0, 198, 339, 198, 339, 99}}},
        {"Picture10", &Pictures::Picture10, handCells()},
        {"Picture11", &Pictures::Picture11, handCells()},
    };
}

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class SpriteSheet : public ::testing::TestWithParam<SheetCase> {};

// The rules that make mask-then-colour exact: a pure black and white mask, white
// colour under white mask, a figure (never pure white) under black mask, and
// nothing but white outside the cells.
TEST_P(SpriteSheet, KeepsTheSheetRules) {
    const Image img = toImage(pictures().*(GetParam().picture));
    std::vector<bool> inCell(img.pixels.size(), false);
    for (const board::Cell& c : GetParam().cells) {
        int figure = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const std::uint32_t m = img.at(c.maskX + x, c.maskY + y), col = img.at(c.colourX + x, c.colourY + y);
                ASSERT_TRUE(m == kBlack || m == kWhite) << "mask pixel " << x << "," << y << " of cell at y " << c.maskY;
                if (m == kWhite) {
                    // The first blit leaves the inverted background where the mask is white, and
                    // only an XOR with pure white turns that back; another colour here would tint
                    // the board.
                    ASSERT_EQ(col, kWhite) << "colour under white mask at " << x << "," << y << " of cell at y " << c.colourY;
                } else {
                    // Where the mask is black the colour pixel lands on the board as it is, so
                    // white here would show as a white speck in the figure.
                    ASSERT_NE(col, kWhite) << "white under black mask at " << x << "," << y << " of cell at y " << c.colourY;
                }
                figure += m == kBlack;
                inCell[static_cast<std::size_t>((c.colourY + y) * img.width + c.colourX + x)] = true;
                inCell[static_cast<std::size_t>((c.maskY + y) * img.width + c.maskX + x)] = true;
            }
        // A blank cell would meet the rules above, so the figure must cover more than a twentieth:
        // in the 11 x 11 pip 121 / 20 is 6, so at least 7 mask pixels are black.
        EXPECT_GT(figure, c.w * c.h / 20) << "cell at y " << c.colourY << " is nearly empty";
    }
    // Runs after the loop over the cells, since a pixel counts as outside when no cell has claimed
    // it.
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        if (!inCell[i]) {
            ASSERT_EQ(img.pixels[i], kWhite) << "outside every cell at index " << i;
        }
}

INSTANTIATE_TEST_SUITE_P(Assets, SpriteSheet, ::testing::ValuesIn(spriteSheets()),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- Banners ---------------------------------------------------------------------

struct BannerCase {
    const char* name;
    board::Cell cell;
    Box figure;  // columns and rows within the cell
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class Banner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(Banner, FigureStaysWithinItsColumnsAndRowsAndIsYellowInRed) {
    const board::Cell& c = GetParam().cell;
    const Image img = toImage(pictures().Picture2);
    const Box b = boundsOf(img, c.maskX, c.maskY, c.w, c.h, [](std::uint32_t p) { return p == kBlack; });
    // Must stop the test: an empty box runs from the cell's width back to -1, which would pass the
    // four comparisons below.
    ASSERT_FALSE(b.empty());
    const Box& want = GetParam().figure;
    EXPECT_GE(b.x0 - c.maskX, want.x0);
    EXPECT_LE(b.x1 - c.maskX, want.x1);
    EXPECT_GE(b.y0 - c.maskY, want.y0);
    EXPECT_LE(b.y1 - c.maskY, want.y1);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) colours.insert(img.at(c.colourX + x, c.colourY + y));
    // Comparing whole sets asks for two things: each of the three colours appears in the cell, and
    // no blended shade between them does.
    EXPECT_EQ(colours, (std::set<std::uint32_t>{kWhite, kYellow, rgb(255, 0, 0)}));
}

INSTANTIATE_TEST_SUITE_P(
    Assets, Banner,
    ::testing::Values(BannerCase{"Janken", board::kJankenBanner, {8, 14, 194, 62}},
                      // Drawn at x 75 but cleared with the call-banner area at 85: its figure must start 10 in.
                      BannerCase{"Pon", board::kPonBanner, {23, 2, 209, 48}},
                      BannerCase{"Start", board::kStartBanner, {5, 3, 191, 52}},
                      BannerCase{"Kotti", board::kKottiBanner, {5, 9, 198, 51}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// --- Hand sheets -------------------------------------------------------------------

TEST(HandSheets, EachFigureIsPinkAndBlackInsideAOnePixelWhiteFrame) {
    for (IndexedImage Pictures::*sheet : {&Pictures::Picture3, &Pictures::Picture4, &Pictures::Picture10, &Pictures::Picture11}) {
        const Image img = toImage(pictures().*sheet);
        for (const board::Cell& c : handCells()) {
            // Both halves are read at colourY, so a mask has to sit beside its colour at the same
            // height.
            for (int half : {c.colourX, c.maskX}) {
                const Box b = boundsOf(img, half, c.colourY, c.w, c.h, [](std::uint32_t p) { return p != kWhite; });
                ASSERT_FALSE(b.empty());
                // The outermost ring of a half must stay white: in one 75 wide the figure may use
                // columns 1 to 73. expectedBoard skips the same ring when it copies a hand onto a
                // button.
                EXPECT_GE(b.x0, half + 1);
                EXPECT_LE(b.x1, half + c.w - 2);
                EXPECT_GE(b.y0, c.colourY + 1);
                EXPECT_LE(b.y1, c.colourY + c.h - 2);
            }
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const std::uint32_t p = img.at(c.colourX + x, c.colourY + y);
                    ASSERT_TRUE(p == kWhite || p == kBlack || p == kSkin) << std::hex << p;
                }
        }
    }
}

// Each cell transformed in its own place, colour and mask halves alike.
Image transformCells(const Image& src, bool mirror, bool turn) {
    Image out = src;
    for (const board::Cell& c : handCells())
        for (int half : {c.colourX, c.maskX})
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    // A half turn reverses columns and rows, a mirror reverses columns, and both
                    // together cancel out on the columns, hence the !=. With w 75, column 0 reads
                    // column 74 under either one alone.
                    const int sx = mirror != turn ? c.w - 1 - x : x;
                    const int sy = turn ? c.h - 1 - y : y;
                    // Reads from src, not out: in place, the second half of a row would read
                    // pixels already overwritten.
                    out.at(half + x, c.colourY + y) = src.at(half + sx, c.colourY + sy);
                }
    return out;
}

TEST(HandSheets, AreOneDrawingInFourOrientations) {
    const Pictures& p = pictures();
    const Image p3 = toImage(p.Picture3), p4 = toImage(p.Picture4);
    // Three relations tie all four sheets to Picture3. Picture4 is its half turn, and Picture11,
    // mirroring that, comes out as Picture3 upside down with left and right kept.
    EXPECT_TRUE(toImage(p.Picture10) == transformCells(p3, true, false)) << "Picture10 is not Picture3 mirrored";
    EXPECT_TRUE(p4 == transformCells(p3, false, true)) << "Picture4 is not Picture3 turned";
    EXPECT_TRUE(toImage(p.Picture11) == transformCells(p4, true, false)) << "Picture11 is not Picture4 mirrored";
}

// The test before this one compares the sheets with each other and would pass if all four were
// turned alike; this one fixes which way is up.
TEST(HandSheets, PlayerHandsRiseFromAWristAtTheBottom) {
    // Fingers up: the figure's bottom rows are a narrow wrist, its top rows wider.
    const Image img = toImage(pictures().Picture3);
    for (const board::Cell& c : handCells()) {
        // Measures from the leftmost to the rightmost figure pixel of a row, so gaps between
        // fingers count as width. A row with no figure gives 0.
        auto widthAt = [&](int row) {
            const Box b = boundsOf(img, c.maskX, c.maskY + row, c.w, 1, [](std::uint32_t p) { return p == kBlack; });
            return b.empty() ? 0 : b.x1 - b.x0 + 1;
        };
        // Row h - 2 is the last one inside the white frame, so the wrist must run down to it. For
        // h 68 that is row 66, compared below with row 22, a third of the way down.
        EXPECT_GT(widthAt(c.h - 2), 0) << "no wrist in cell at y " << c.colourY;
        EXPECT_LT(widthAt(c.h - 2), 35) << "wrist too wide in cell at y " << c.colourY;
        EXPECT_GT(widthAt(c.h / 3), widthAt(c.h - 2)) << "cell at y " << c.colourY;
    }
}

// --- The board ---------------------------------------------------------------------

struct StarPlace {
    int x, y;
};

// Gives the top left corners of forty stars in two blocks of two columns by ten rows. With k from
// 0 to 9 the first block has y from 29 to 164, the second from 205 to 340. Stars are 11 pixels
// square on steps of 12 and 15, so they never touch.
std::vector<StarPlace> starPlaces() {
    std::vector<StarPlace> places;
    for (int k = 0; k < 10; ++k)
        for (int x : {317, 329}) places.push_back({x, 29 + 15 * k});
    for (int k = 0; k < 10; ++k)
        for (int x : {25, 37}) places.push_back({x, 205 + 15 * k});
    return places;
}

struct LabelBox {
    const char* what;
    Box box;
};

// These boxes are left out of the pixel rules, so each must be no larger than its lettering; the
// label test below demands cyan on all four edges.
const LabelBox kLabels[] = {
    {"C", {306, 11, 317, 23}},
    {"P", {340, 11, 351, 23}},
    {"YOU", {14, 357, 57, 369}},
};

// What the board shows outside its labels, rebuilt from the rules: green, the
// stars in the pip's outline, the black panel and the three button faces.
Image expectedBoard() {
    const Pictures& p = pictures();
    Image b(363, 487, kGreen);
    for (const StarPlace& s : starPlaces())
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                // Picture6 holds the pip's colour at x 0 to 10 and its mask at 11 to 21. The mask
                // picks the star's pixels; the black outline is kept and the pip's inside becomes
                // silver.
                const std::uint32_t pip = p.Picture6.at(x, y);
                if (p.Picture6.at(11 + x, y) == kBlack) b.at(s.x + x, s.y + y) = pip == kBlack ? kBlack : kSilver;
            }
    fillBlack(b, 18, 377, 343, 468);
    for (int h = 1; h <= 3; ++h) {
        const int x0 = board::kButtonLeft[h - 1], y0 = board::kButtonTop;
        // Skips the outermost ring of the 75 x 68 hand cell, which leaves what was already there
        // around each face.
        for (int y = 1; y < 67; ++y)
            for (int x = 1; x < 74; ++x) {
                // Hand h starts at row (h - 1) * 68 of Picture3: hand 2 with y 1 reads row 69.
                const std::uint32_t c = p.Picture3.at(x, (h - 1) * 68 + y);
                b.at(x0 + x, y0 + y) = c == kWhite ? kButtonYellow : c;
            }
    }
    return b;
}

TEST(Board, EveryPixelOutsideTheLabelsFollowsTheBoardRules) {
    const Image board = toImage(pictures().Picture1);
    const Image want = expectedBoard();
    for (int y = 0; y < 487; ++y)
        for (int x = 0; x < 363; ++x) {
            const bool inLabel = std::any_of(std::begin(kLabels), std::end(kLabels), [&](const LabelBox& l) {
                return x >= l.box.x0 && x <= l.box.x1 && y >= l.box.y0 && y <= l.box.y1;
            });
            if (!inLabel) {
                ASSERT_EQ(board.at(x, y), want.at(x, y)) << "board pixel " << x << "," << y;
            }
        }
}

TEST(Board, LabelsAreCyanOnGreenFillingTheirRanges) {
    const Image board = toImage(pictures().Picture1);
    for (const LabelBox& l : kLabels) {
        const Box& r = l.box;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const std::uint32_t p = board.at(x, y);
                ASSERT_TRUE(p == kCyan || p == kGreen) << l.what << " at " << x << "," << y;
            }
        const Box b = boundsOf(board, r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1,
                               [](std::uint32_t p) { return p == kCyan; });
        EXPECT_EQ(b.x0, r.x0) << l.what;
        EXPECT_EQ(b.x1, r.x1) << l.what;
        EXPECT_EQ(b.y0, r.y0) << l.what;
        EXPECT_EQ(b.y1, r.y1) << l.what;
    }
    // No cyan anywhere else.
    const Box all = boundsOf(board, 0, 24, 363, 333, [](std::uint32_t p) { return p == kCyan; });
    // Rows 24 to 356 were searched, between C and P, which end at row 23, and YOU, which starts at
    // 357. The space beside the labels is covered by the pixel rules.
    EXPECT_TRUE(all.empty());
}

TEST(Board, StarsHaveASilverInsideAndAnOutlineOfBlack) {
    // Guards the rebuild above against a pip that is all outline.
    const Image pip = toImage(pictures().Picture6);
    // expectedBoard takes its silver area from this pip, so one with no pink would give stars with
    // no silver and still match a board drawn the same way. Of the 121 pixels at least 20 must be
    // pink and 20 black.
    int inside = 0, outline = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            inside += pip.at(x, y) == kPipPink;
            outline += pip.at(x, y) == kBlack;
            const std::uint32_t c = pip.at(x, y);
            ASSERT_TRUE(c == kWhite || c == kBlack || c == kPipPink) << x << "," << y;
        }
    EXPECT_GE(inside, 20);
    EXPECT_GE(outline, 20);
}

// --- Opaque pictures -------------------------------------------------------------------

struct PanelCase {
    const char* name;
    // First row of the panel; the panels are 91 rows high and stacked, at 0, 91 and 182 of 273.
    int row;
    std::uint32_t top, bottom;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class ResultPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ResultPanel, ShadedLettersWithAShadowBelowRightOnBlack) {
    const Image img = toImage(pictures().Picture5);
    const int row = GetParam().row;
    EXPECT_EQ(img.at(0, row), kBlack);
    EXPECT_EQ(img.at(325, row + 90), kBlack);
    auto letter = [](std::uint32_t p) { return p != kBlack && p != kShadow; };
    const Box l = boundsOf(img, 0, row, 326, 91, letter);
    const Box s = boundsOf(img, 0, row, 326, 91, [](std::uint32_t p) { return p == kShadow; });
    ASSERT_FALSE(l.empty());
    ASSERT_FALSE(s.empty());
    EXPECT_GT(s.x1, l.x1);
    EXPECT_GT(s.y1, l.y1);
    // Shaded top to bottom: the top row of letters near the top colour, the bottom near the bottom colour.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        // Subtracts the smaller from the larger because the channels are unsigned: 10 - 12 would
        // wrap to a huge number.
        auto d = [](unsigned x, unsigned y) { return x > y ? x - y : y - x; };
        // Sums the differences of three channels: (255, 240, 0) against (255, 255, 0) is 15 and
        // passes, (255, 128, 0) is 127 and does not.
        return d(redOf(a), redOf(b)) + d(greenOf(a), greenOf(b)) + d(blueOf(a), blueOf(b)) < 60;
    };
    for (int x = l.x0; x <= l.x1; ++x) {
        // Each of these two edge rows holds at least one letter pixel, since the box was drawn
        // from them; black and shadow pixels in the rows are let through.
        const std::uint32_t top = img.at(x, l.y0), bottom = img.at(x, l.y1);
        EXPECT_TRUE(!letter(top) || near(top, GetParam().top)) << std::hex << top;
        EXPECT_TRUE(!letter(bottom) || near(bottom, GetParam().bottom)) << std::hex << bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, ResultPanel,
                         ::testing::Values(PanelCase{"Win", 0, rgb(255, 255, 0), rgb(255, 128, 0)},
                                           PanelCase{"Lose", 91, rgb(0, 64, 255), rgb(0, 255, 255)},
                                           PanelCase{"Draw", 182, rgb(0, 176, 0), rgb(255, 255, 160)}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Faces, AreBlackLinesOnWhiteOnlyAndDifferent) {
    const Image img = toImage(pictures().Picture8);
    std::vector<std::vector<std::uint32_t>> cells(3);
    for (int k = 0; k < 3; ++k) {
        int black = 0;
        for (int y = 0; y < 187; ++y)
            for (int x = 0; x < 208; ++x) {
                const std::uint32_t p = img.at(x, 187 * k + y);
                ASSERT_TRUE(p == kBlack || p == kWhite) << "face " << k << " at " << x << "," << y;
                black += p == kBlack;
                cells[static_cast<std::size_t>(k)].push_back(p);
            }
        EXPECT_GT(black, 1000) << "face " << k;
        // A third of the cell is 208 * 187 / 3 = 12965 pixels. With the 1000 above, this rejects
        // both a nearly empty face and one filled with large black areas.
        EXPECT_LT(black, 208 * 187 / 3) << "face " << k << ": lines, not areas";
    }
    EXPECT_NE(cells[0], cells[1]);
    EXPECT_NE(cells[1], cells[2]);
    EXPECT_NE(cells[0], cells[2]);
}

TEST(ResultTexts, FrontsShadeIntoWhiteOverDarkGreenSides) {
    const Image img = toImage(pictures().Picture7);
    for (int k = 0; k < 3; ++k) {
        int darkGreen = 0, nearWhite = 0;
        // Stops before column 339, where the mask half starts, whose pure black and white says
        // nothing about shading.
        for (int y = 0; y < 99; ++y)
            for (int x = 0; x < 339; ++x) {
                const std::uint32_t p = img.at(x, 99 * k + y);
                if (greenOf(p) > 40 && greenOf(p) < 140 && redOf(p) < 30 && blueOf(p) < 60) ++darkGreen;
                // Pure white is left out because it is the background of the sheet; shades such as
                // (240, 250, 240) count as the light end of the shading.
                if (p != kWhite && redOf(p) > 235 && greenOf(p) > 235 && blueOf(p) > 235) ++nearWhite;
            }
        EXPECT_GT(darkGreen, 300) << "text " << k;
        EXPECT_GT(nearWhite, 100) << "text " << k;
    }
}

TEST(TitleLogo, RedToYellowLetteringWithGreySidesOnBlack) {
    const Image img = toImage(pictures().Picture9);
    int red = 0, yellow = 0, grey = 0, black = 0;
    for (std::uint32_t p : img.pixels) {
        const unsigned r = redOf(p), g = greenOf(p), b = blueOf(p);
        black += p == kBlack;
        red += r > 200 && g < 60 && b < 40;
        yellow += r > 200 && g > 200 && b < 60;
        // Equal channels make a grey; the limits leave out black and white, so 41 to 219 counts.
        grey += r == g && g == b && r > 40 && r < 220;
    }
    EXPECT_EQ(img.at(0, 0), kBlack);
    EXPECT_EQ(img.at(362, 83), kBlack);
    EXPECT_GT(black, 363 * 84 / 2);
    EXPECT_GT(red, 50);
    EXPECT_GT(yellow, 50);
    EXPECT_GT(grey, 200);
}

TEST(Icon, HasAtMostSixteenColoursWithGreyAndBlack) {
    Image img;
    std::string error;
    ASSERT_TRUE(loadImage(kAssets / "icon.png", img, error)) << error;
    const std::set<std::uint32_t> colours(img.pixels.begin(), img.pixels.end());
    EXPECT_LE(colours.size(), 16u);
    EXPECT_TRUE(colours.count(kBlack));
    EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [](std::uint32_t p) {
        return p != kBlack && p != kWhite && redOf(p) == greenOf(p) && greenOf(p) == blueOf(p);
    }));
}

// --- Composition ------------------------------------------------------------------------

// Draws a sprite cell the game's way and checks that only figure pixels changed,
// each to the colour cell's pixel: a fringe would show up as a change under white mask.
void expectCleanTransparentDraw(const IndexedImage& sheet, const board::Cell& c, int x, int y, const char* what) {
    Image canvas = toImage(pictures().Picture1);
    const Image before = canvas;
    // Mask first, colour second. SRCERASE gives source AND NOT destination: 0 under black mask,
    // the inverted board under white. SRCINVERT then XORs the colour in: 0 becomes the colour, and
    // the inverted board XOR white becomes the board again. For green (0, 128, 0) that is (255,
    // 127, 255), then (0, 128, 0).
    BitBlt(canvas, x, y, c.w, c.h, sheet, c.maskX, c.maskY, SRCERASE);
    BitBlt(canvas, x, y, c.w, c.h, sheet, c.colourX, c.colourY, SRCINVERT);
    // Walks the whole canvas, not just the sprite's rectangle, so a blit that spills over its edge
    // is caught.
    for (int j = 0; j < canvas.height; ++j)
        for (int i = 0; i < canvas.width; ++i) {
            const bool inside = i >= x && i < x + c.w && j >= y && j < y + c.h;
            // The inside test must come first: && then skips the sheet lookup for points whose
            // offset into the cell would be out of range.
            const bool figure = inside && sheet.at(c.maskX + i - x, c.maskY + j - y) == kBlack;
            if (figure) {
                ASSERT_EQ(canvas.at(i, j), sheet.at(c.colourX + i - x, c.colourY + j - y)) << what << " at " << i << "," << j;
            } else {
                ASSERT_EQ(canvas.at(i, j), before.at(i, j)) << what << " changed a non-figure pixel at " << i << "," << j;
            }
        }
}

TEST(Composition, SpritesOnTheBoardShowNoFringe) {
    const Pictures& p = pictures();
    expectCleanTransparentDraw(p.Picture3, board::handCell(2), 142, 260, "player's hand");
    expectCleanTransparentDraw(p.Picture11, board::handCell(3), 205, 50, "computer's second hand");
    expectCleanTransparentDraw(p.Picture2, board::kJankenBanner, 85, 170, "janken banner");
    expectCleanTransparentDraw(p.Picture2, board::kPonBanner, 75, 170, "pon banner");
    // This rectangle, x 5 to 343 and y 47 to 145, runs across right-hand stars, so the board under
    // the white mask is more than flat green.
    expectCleanTransparentDraw(p.Picture7, {0, 99, 339, 99, 339, 99}, 5, 47, "result text");
}

TEST(Composition, PipOverAStarTurnsOnlyItsInsidePink) {
    const Pictures& p = pictures();
    for (const StarPlace& s : starPlaces()) {
        Image canvas = toImage(p.Picture1);
        BitBlt(canvas, s.x, s.y, 11, 11, p.Picture6, 11, 0, SRCERASE);
        BitBlt(canvas, s.x, s.y, 11, 11, p.Picture6, 0, 0, SRCINVERT);
        // From -1 to 11 takes in one pixel on each side of the 11 x 11 star, so a blit one pixel
        // off or too large is noticed.
        for (int y = -1; y <= 11; ++y)
            for (int x = -1; x <= 11; ++x) {
                const std::uint32_t was = p.Picture1.at(s.x + x, s.y + y), now = canvas.at(s.x + x, s.y + y);
                // A silver board pixel must turn pink. The outline goes from black to black and
                // the pixels around it keep the board's colour, so the rest compares equal to what
                // was there.
                if (was == kSilver) {
                    ASSERT_EQ(now, kPipPink) << "star at " << s.x << "," << s.y;
                } else {
                    ASSERT_EQ(now, was) << "star at " << s.x << "," << s.y << " pixel " << x << "," << y;
                }
            }
    }
}

TEST(Composition, StampedFaceOnlyBlackensPixels) {
    const Pictures& p = pictures();
    for (int k = 0; k < 3; ++k) {
        Image canvas = toImage(p.Picture1);
        // Picture8 has no mask half, so one cell serves as mask and colour. A black pixel gives 0,
        // then 0 XOR 0, black; a white one inverts the board and inverts it back.
        BitBlt(canvas, 80, 152, 208, 187, p.Picture8, 0, 187 * k, SRCERASE);
        BitBlt(canvas, 80, 152, 208, 187, p.Picture8, 0, 187 * k, SRCINVERT);
        for (int y = 0; y < 187; ++y)
            for (int x = 0; x < 208; ++x) {
                const std::uint32_t face = p.Picture8.at(x, 187 * k + y);
                ASSERT_EQ(canvas.at(80 + x, 152 + y), face == kBlack ? kBlack : p.Picture1.at(80 + x, 152 + y))
                    << "face " << k << " at " << x << "," << y;
            }
    }
}

// --- Files that are not pictures ------------------------------------------------------------

// A PNG chunk: length, type, data, CRC.
std::string pngChunk(const std::string& type, const std::string& data) {
    std::string out;
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFFu);
    };
    be32(static_cast<std::uint32_t>(data.size()));
    std::uint32_t crc = 0xFFFFFFFFu;
    // The CRC covers the type and the data but not the length. It has to be right, because libpng
    // gives up on a header whose CRC does not match.
    for (char c : type + data) {
        // Widened as an unsigned byte: a char may be signed, and a negative one would flip the
        // upper 24 bits too.
        crc ^= static_cast<unsigned char>(c);
        // 0 - (crc & 1) is all ones when the low bit is set and 0 when not, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    out += type + data;
    be32(crc ^ 0xFFFFFFFFu);
    return out;
}

// The start of a PNG that says it is w x h (8-bit RGB): signature, header, and
// the first image data chunk holding nothing that decodes.
std::string pngHead(std::uint32_t w, std::uint32_t h) {
    std::string ihdr;
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>((v >> shift) & 0xFFu);
    // The length 5 is needed: built from the literal alone, the string would end at its first zero
    // byte, after two.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", ihdr) + pngChunk("IDAT", "junk");
}

struct OddFileCase {
    const char* name;
    const char* reason;  // words the message must hold
    void (*make)(const std::string& file);
};

void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }

class OddPictureFile : public testing::InFreshDir, public ::testing::WithParamInterface<OddFileCase> {};

// A picture or the icon that is a FIFO, a device, a directory, a huge file or
// a picture far too large is refused at once with a message naming the file,
// without blocking, without reading without end, without the pixel memory.
TEST_P(OddPictureFile, IsRefusedWithAMessageNamingIt) {
    GetParam().make("odd.png");
    // Gives loadPicture and loadIcon, which take different arguments, one signature, so each odd
    // file is tried on both with the same checks.
    struct Loader {
        const char* what;
        // Also tells whether the image was left without pixels.
        bool (*load)(const std::filesystem::path&, std::string&, bool& empty);
    };
    const Loader loaders[] = {
        {"picture",
         [](const std::filesystem::path& f, std::string& e, bool& empty) {
             IndexedImage img;
             const bool ok = loadPicture(f, 22, 11, img, e);
             empty = img.empty();
             return ok;
         }},
        {"icon",
         [](const std::filesystem::path& f, std::string& e, bool& empty) {
             Image img;
             const bool ok = loadIcon(f, img, e);
             empty = img.empty();
             return ok;
         }},
    };
    for (const Loader& l : loaders) {
        bool empty = false;
        std::string error;
        EXPECT_FALSE(l.load("odd.png", error, empty)) << l.what;
        EXPECT_NE(error.find("odd.png"), std::string::npos) << l.what << ": " << error;
        EXPECT_NE(error.find(GetParam().reason), std::string::npos) << l.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << l.what << ": " << error;
        EXPECT_TRUE(empty) << l.what;
    }
}

// LinkToDevZero goes through a symbolic link, so the loader has to judge what the link leads to.
// Missing makes no file and expects the system's own words.
INSTANTIATE_TEST_SUITE_P(
    Files, OddPictureFile,
    ::testing::Values(
        OddFileCase{"Fifo", "FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        OddFileCase{"LinkToDevZero", "character device",
                    [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        OddFileCase{"Directory", "directory", [](const std::string& f) { std::filesystem::create_directory(f); }},
        // Sparse: a gigabyte of nothing, which takes no room on the disk.
        OddFileCase{"HugeFile", "PNG",
                    [](const std::string& f) {
                        { std::ofstream(f, std::ios::binary) << "not a picture"; }
                        // Growing the file keeps its 13 bytes of text at the front, so it fails as
                        // not being a PNG while its size is 2 to the 30 bytes.
                        std::filesystem::resize_file(f, 1u << 30);
                    }},
        // Pixels that do not decode: were they read, the message would be
        // the decoder's instead.
        OddFileCase{"FarTooLarge", "4096 x 4096",
                    [](const std::string& f) { std::ofstream(f, std::ios::binary) << pngHead(4096, 4096); }},
        OddFileCase{"Missing", "No such file", [](const std::string&) {}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The size each one must have is checked against the header, not after decoding:
// the right picture under the wrong name is refused as the wrong size.
TEST(PictureFile, OfAnotherSizeIsRefusedNamingBothSizes) {
    IndexedImage picture;
    Image img;
    std::string error;
    EXPECT_FALSE(loadPicture(kAssets / "Picture3.png", 22, 11, picture, error));
    EXPECT_NE(error.find("Picture3.png is 150 x 204, expected 22 x 11"), std::string::npos) << error;
    EXPECT_FALSE(loadIcon(kAssets / "Picture6.png", img, error));
    EXPECT_NE(error.find("Picture6.png is 22 x 11, expected 32 x 32"), std::string::npos) << error;
    // Uses the image and the error text left from the refusals, so a failed load must not spoil a
    // later one.
    EXPECT_TRUE(loadIcon(kAssets / "icon.png", img, error)) << error;
}

// The pictures are committed as palette PNG, which loads without expanding a pixel.
TEST(PictureFile, TheElevenAreEightBitPalettePngs) {
    for (int i = 1; i <= 11; ++i) {
        const std::string name = "Picture" + std::to_string(i) + ".png";
        std::ifstream f(kAssets / name, std::ios::binary);
        // A PNG starts with 8 bytes of signature, 4 of length and 4 of type, then 4 each of width
        // and height. That makes 24, so the bit depth is at offset 24 and the colour type, 3 for a
        // palette, at 25.
        char head[26] = {};
        ASSERT_TRUE(f.read(head, sizeof head)) << name;
        EXPECT_EQ(head[24], 8) << name << ": bit depth";
        EXPECT_EQ(head[25], 3) << name << ": colour type";
    }
}

// --- Pictures saved otherwise --------------------------------------------------------------

// 40 x 20 pixels of `colours` colours, each more than once, in no order.
Image manyColours(unsigned colours, bool grey) {
    Image img(40, 20);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        // 7919 is prime and shares no factor with the counts used, so each run of as many pixels
        // as there are colours shows every colour once. With 257 colours, the 800 pixels hold
        // three full runs.
        const auto c = static_cast<unsigned>((i * 7919u) % colours);
        // Distinct for each c in use: up to 255 red alone tells them apart, and c 256 has red 0
        // again but green 47 instead of 7. Grey has room for 256 values, no more.
        img.pixels[i] = grey ? rgb(c, c, c) : rgb(c & 0xFFu, (c >> 8) * 40u + 7u, 200u - (c & 0x7Fu));
    }
    return img;
}

// Writes the image as a PNG of a libpng format: RGB, RGBA (half transparent),
// grey, or a palette of its colours.
void writePng(const std::string& file, const Image& img, png_uint_32 format) {
    // Zeroed, since libpng's simplified interface expects unset fields to be 0 or null.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(img.width);
    png.height = static_cast<png_uint_32>(img.height);
    png.format = format;
    std::vector<png_byte> bytes, colourMap;
    auto put = [](std::vector<png_byte>& out, std::uint32_t c, png_uint_32 f) {
        if (f & PNG_FORMAT_FLAG_COLOR) {
            out.push_back(static_cast<png_byte>(redOf(c)));
            out.push_back(static_cast<png_byte>(greenOf(c)));
        }
        // Written for each format: the last colour byte, or the single grey byte, which is right
        // because grey images have three equal channels.
        out.push_back(static_cast<png_byte>(blueOf(c)));
        // Half opaque, yet the test expects the exact colours back, so a loader that blended with
        // a background would fail.
        if (f & PNG_FORMAT_FLAG_ALPHA) out.push_back(0x80);
    };
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        const std::optional<IndexedImage> indexed = toIndexed(img);
        ASSERT_TRUE(indexed);
        // Only the entries in use: libpng packs a small palette's indices into fewer bits.
        png.colormap_entries = 1u + *std::max_element(indexed->indices.begin(), indexed->indices.end());
        // The colour flags of a palette format describe the entries of the map, so put writes them
        // as it writes pixels; the pixels themselves become one index byte each.
        for (png_uint_32 i = 0; i < png.colormap_entries; ++i) put(colourMap, indexed->palette[i], format);
        bytes = indexed->indices;
    } else {
        for (std::uint32_t c : img.pixels) put(bytes, c, format);
    }
    // The row stride of 0 tells libpng that rows follow each other without padding.
    ASSERT_TRUE(png_image_write_to_file(&png, file.c_str(), 0, bytes.data(), 0,
                                        colourMap.empty() ? nullptr : colourMap.data()))
        << png.message;
}

struct SavedCase {
    const char* name;
    png_uint_32 format;
    unsigned colours;
    // Must be true with a grey format, as put then stores one channel and would lose the other
    // two.
    bool grey;
};

void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }

class SavedPicture : public testing::InFreshDir, public ::testing::WithParamInterface<SavedCase> {};

// A palette PNG, or someone's copy saved as RGB, RGBA or grey: up to 256
// colours it loads with every pixel exact; with more it is refused.
TEST_P(SavedPicture, LoadsExactlyUpTo256ColoursAndIsRefusedPastThem) {
    const SavedCase& c = GetParam();
    const Image img = manyColours(c.colours, c.grey);
    writePng("saved.png", img, c.format);
    IndexedImage picture;
    std::string error;
    const bool loaded = loadPicture("saved.png", 40, 20, picture, error);
    if (c.colours <= 256) {
        ASSERT_TRUE(loaded) << error;
        EXPECT_EQ(toImage(picture), img);
    } else {
        EXPECT_FALSE(loaded);
        EXPECT_NE(error.find("saved.png has more than 256 colours"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(picture.empty());
    }
}

// 256 and 257 sit on either side of the limit. The 2 and 10 colour palettes are stored by libpng
// with 1 and 4 bits per pixel, so the loader must unpack them.
INSTANTIATE_TEST_SUITE_P(Files, SavedPicture,
                         ::testing::Values(SavedCase{"Palette", PNG_FORMAT_RGB_COLORMAP, 256, false},
                                           SavedCase{"PaletteOfTwoInOneBit", PNG_FORMAT_RGB_COLORMAP, 2, false},
                                           SavedCase{"PaletteOfTenInFourBits", PNG_FORMAT_RGB_COLORMAP, 10, false},
                                           SavedCase{"Rgb", PNG_FORMAT_RGB, 256, false},
                                           SavedCase{"Rgba", PNG_FORMAT_RGBA, 256, false},
                                           SavedCase{"Grey", PNG_FORMAT_GRAY, 256, true},
                                           SavedCase{"RgbOf257Colours", PNG_FORMAT_RGB, 257, false},
                                           SavedCase{"RgbaOf257Colours", PNG_FORMAT_RGBA, 257, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- Sounds -------------------------------------------------------------------------------

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

class Sound : public ::testing::TestWithParam<SoundCase> {};

// Casts each byte to 32 bits before shifting, as a byte of 128 or more shifted by 24 would not fit
// an int. The caller must make sure that at + 3 is inside the vector.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST_P(Sound, IsSixteenBitPcmOfASensibleLengthAndLoudness) {
    std::ifstream f(kAssets / GetParam().file, std::ios::binary);
    ASSERT_TRUE(f) << GetParam().file << " is missing";
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // 44 bytes is 12 of RIFF header, 24 of a fmt chunk with a 16-byte body and 8 of data header;
    // it also keeps the fixed reads just below in range.
    ASSERT_GE(b.size(), 44u);
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // RIFF's size field leaves out the first 8 bytes, the tag and the field itself.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t dataAt = 0, dataSize = 0;
    // Walks the chunks from after the 12-byte header, so other chunks may stand before or between
    // the two wanted. The condition keeps the 8-byte chunk header readable.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const std::uint32_t size = le32(b, at + 4);
        // Without this stop, a damaged size would let the sample loop below read past the vector.
        ASSERT_LE(at + 8 + size, b.size()) << "chunk " << id << " runs past the file";
        if (id == "fmt ") {
            format = le16(b, at + 8);
            channels = le16(b, at + 10);
            rate = le32(b, at + 12);
            // Skips the byte rate and block align fields: bits per sample are 14 bytes into the
            // chunk's body, 22 from its header.
            bits = le16(b, at + 22);
        } else if (id == "data") {
            dataAt = at + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length and the pad byte is not in the size: a size of 5
        // moves on by 14.
        at += 8 + size + (size & 1u);
    }
    // Still 0 if no fmt chunk was found, so this covers a missing one as well.
    ASSERT_EQ(format, 1) << "not PCM";
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    ASSERT_GE(rate, 8000u);
    ASSERT_GT(dataSize, 0u);
    // Two bytes per sample: 44100 bytes of mono at 22050 samples per second last 1 second.
    const double seconds = static_cast<double>(dataSize) / (2.0 * channels * rate);
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
    int peak = 0;
    // i + 1 must be inside the data, so an odd last byte is ignored. Each sample is made signed
    // and then widened to int, so that abs of -32768 is 32768.
    for (std::size_t i = dataAt; i + 1 < dataAt + dataSize; i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(le16(b, i)))));
    EXPECT_GT(peak, 8000) << "nearly silent";
    // A peak at either end of the 16-bit range, 32767 or -32768, counts as clipped, so one such
    // sample fails the file.
    EXPECT_LT(peak, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Assets, Sound,
                         ::testing::Values(SoundCase{"kaisi.wav", 0.5, 1.2}, SoundCase{"janken.wav", 0.3, 0.8},
                                           SoundCase{"pon3.wav", 0.2, 0.8}, SoundCase{"kotti3.wav", 0.3, 0.8},
                                           SoundCase{"omigoto2.wav", 0.8, 2.2}, SoundCase{"oyaoya2.wav", 0.8, 2.2},
                                           SoundCase{"hikiwake2.wav", 0.6, 2.2}),
                         [](const auto& tp) {
                             std::string n = tp.param.file;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace venmora
