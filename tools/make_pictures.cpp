// Draws the game's eleven picture sheets and its icon, from nothing, into a
// directory as lossless PNG, the sheets as 8-bit palette PNG: make_pictures <output dir>.
//
// Everything is drawn without antialiasing: a sprite's mask is derived from its
// colour cell (black wherever the colour cell is not pure white), so a soft edge
// would leave a fringe on the board. Figures therefore never use pure white; the
// palest highlight is (254,254,254). The output depends on nothing but this file
// and the IPAGothic face, so two runs give the same bytes.
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "block_font.h"
#include "raster.h"

namespace venmora::tools {
namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr Pixel kBoardGreen = rgb(0, 128, 0);
constexpr Pixel kCyan = rgb(0, 255, 255);
constexpr Pixel kSilver = rgb(192, 192, 192);
constexpr Pixel kPipPink = rgb(255, 0, 128);
constexpr Pixel kButtonYellow = rgb(255, 255, 128);
constexpr Pixel kSkin = rgb(255, 164, 164);
constexpr Pixel kBannerYellow = rgb(255, 255, 0);
constexpr Pixel kBannerRed = rgb(255, 0, 0);
constexpr Pixel kShadowGrey = rgb(77, 77, 77);
constexpr Pixel kNearWhite = rgb(254, 254, 254);

constexpr int kHandW = 75, kHandH = 68;

// ---------------------------------------------------------------------------
// Sheet rules

// Black in the mask wherever the colour cell holds the figure (anything but white).
void deriveMask(Raster& sheet, int x, int y, int w, int h, int maskX) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) sheet.at(maskX + (i - x), j) = sheet.at(i, j) == kWhite ? kWhite : kBlack;
}

void mirrorCell(Raster& r, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = 0; i < w / 2; ++i) std::swap(r.at(x + i, j), r.at(x + w - 1 - i, j));
}

void turnCell(Raster& r, int x, int y, int w, int h) {
    Raster copyOf(w, h, kWhite);
    copy(copyOf, 0, 0, r, x, y, w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) r.at(x + i, y + j) = copyOf.at(w - 1 - i, h - 1 - j);
}

// Applies a per-cell transform to both halves of every hand cell of a sheet.
template <typename F>
Raster eachHandCell(const Raster& sheet, F transform) {
    Raster out = sheet;
    for (int h = 0; h < 3; ++h)
        for (int half = 0; half < 2; ++half) transform(out, half * kHandW, h * kHandH, kHandW, kHandH);
    return out;
}

// Lifts the figure off the white: pure white inside a drawn shape would be a hole.
void keepOffWhite(Raster& r, const Raster& coverage, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (coverage.at(i, j) != kWhite && r.at(i, j) == kWhite) r.at(i, j) = kNearWhite;
}

// ---------------------------------------------------------------------------
// The star: one bitmap for the board's stars and the score pip, so the pip's
// outline covers the board star's outline exactly.

constexpr std::array<const char*, 11> kStar = {
    ".....#.....",  //
    "....#s#....",  //
    "...#sss#...",  //
    "####sss####",  //
    "#sssssssss#",  //
    ".#sssssss#.",  //
    "..#sssss#..",  //
    "..#sssss#..",  //
    ".#sss#sss#.",  //
    ".#s##.##s#.",  //
    ".##.....##.",  //
};

void putStar(Raster& r, int x, int y, Pixel inside, Pixel outline) {
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            const char c = kStar[static_cast<std::size_t>(j)][i];
            if (c == '#') r.at(x + i, y + j) = outline;
            if (c == 's') r.at(x + i, y + j) = inside;
        }
}

// ---------------------------------------------------------------------------
// The board's labels: 12 x 13 block letters placed to the pixel.

using Letter12 = std::array<const char*, 13>;

constexpr Letter12 kLetterC = {
    "...######...", ".##########.", "####....####", "###......###", "###.........",
    "###.........", "###.........", "###.........", "###.........", "###......###",
    "####....####", ".##########.", "...######...",
};
constexpr Letter12 kLetterP = {
    "##########..", "###########.", "###.....####", "###......###", "###......###",
    "###.....####", "###########.", "##########..", "###.........", "###.........",
    "###.........", "###.........", "###.........",
};
constexpr Letter12 kLetterY = {
    "###......###", "###......###", ".###....###.", ".###....###.", "..###..###..",
    "...######...", "....####....", "....####....", "....####....", "....####....",
    "....####....", "....####....", "....####....",
};
constexpr Letter12 kLetterO = {
    "...######...", ".##########.", "####....####", "###......###", "###......###",
    "###......###", "###......###", "###......###", "###......###", "###......###",
    "####....####", ".##########.", "...######...",
};
constexpr Letter12 kLetterU = {
    "###......###", "###......###", "###......###", "###......###", "###......###",
    "###......###", "###......###", "###......###", "###......###", "###......###",
    "####....####", ".##########.", "...######...",
};

void putLetter(Raster& r, int x, int y, const Letter12& l, Pixel c) {
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 12; ++i)
            if (l[static_cast<std::size_t>(j)][i] == '#') r.at(x + i, y + j) = c;
}

// ---------------------------------------------------------------------------
// Shapes

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A finger from its base point, pointing at `degrees` (0 right, -90 up), with a round tip.
void finger(cairo_t* cr, double bx, double by, double degrees, double length, double width) {
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_rotate(cr, degrees * kPi / 180.0);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -width / 2);
    cairo_line_to(cr, length - width / 2, -width / 2);
    cairo_arc(cr, length - width / 2, 0, width / 2, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 0, width / 2);
    cairo_close_path(cr);
    cairo_restore(cr);
}

struct Ink {
    Pixel skin, line;
    double width;  // of the outline, in the drawing's user units
};

// Fills the current path with the skin and outlines it, so later parts lie on top.
void part(const Drawing& d, const Ink& ink) {
    d.source(ink.skin);
    cairo_fill_preserve(d.cr());
    d.source(ink.line);
    cairo_set_line_width(d.cr(), ink.width);
    cairo_set_line_join(d.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(d.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_stroke(d.cr());
}

void line(const Drawing& d, const Ink& ink, double x0, double y0, double x1, double y1) {
    cairo_move_to(d.cr(), x0, y0);
    cairo_line_to(d.cr(), x1, y1);
    d.source(ink.line);
    cairo_set_line_width(d.cr(), ink.width);
    cairo_set_line_cap(d.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_stroke(d.cr());
}

// ---------------------------------------------------------------------------
// The hands, drawn as a right hand seen from its back, fingers up, in a 75 x 68
// design space (the thumb lies on the left).

void drawRock(const Drawing& d, const Ink& ink) {
    cairo_t* cr = d.cr();
    roundedRect(cr, 25, 50, 26, 30, 3);  // wrist
    part(d, ink);
    roundedRect(cr, 14, 17, 48, 38, 13);  // back of the hand
    part(d, ink);
    // The four folded fingers, knuckles up, index on the left.
    const double xs[4] = {15, 27, 39, 50};
    const double tops[4] = {9, 6, 7, 11};
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, xs[i], tops[i], 12, 30 - tops[i] + 8, 6);
        part(d, ink);
    }
    // Their middle joints.
    for (int i = 0; i < 4; ++i) line(d, ink, xs[i] + 3, 29, xs[i] + 9, 29);
    // The thumb folded over the front, from the left.
    cairo_new_path(cr);
    cairo_move_to(cr, 9, 48);
    cairo_curve_to(cr, 8, 38, 12, 33, 22, 33);
    cairo_line_to(cr, 42, 34);
    cairo_arc(cr, 42, 39.5, 5.5, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 24, 45);
    cairo_curve_to(cr, 20, 45, 18, 48, 18, 52);
    cairo_close_path(cr);
    part(d, ink);
}

void drawScissors(const Drawing& d, const Ink& ink) {
    cairo_t* cr = d.cr();
    roundedRect(cr, 25, 52, 26, 30, 3);  // wrist
    part(d, ink);
    // Index and middle finger spread in a V.
    finger(cr, 30, 40, -108, 38, 12);
    part(d, ink);
    finger(cr, 42, 40, -72, 38, 12);
    part(d, ink);
    roundedRect(cr, 16, 30, 44, 28, 11);  // back of the hand
    part(d, ink);
    // Ring and little finger folded.
    roundedRect(cr, 44, 26, 12, 16, 6);
    part(d, ink);
    roundedRect(cr, 53, 29, 10, 14, 5);
    part(d, ink);
    // The thumb folded over them.
    cairo_new_path(cr);
    cairo_move_to(cr, 13, 52);
    cairo_curve_to(cr, 12, 44, 16, 40, 26, 40);
    cairo_line_to(cr, 52, 41);
    cairo_arc(cr, 52, 46, 5, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 26, 51);
    cairo_curve_to(cr, 23, 51, 21, 53, 21, 56);
    cairo_close_path(cr);
    part(d, ink);
}

void drawPaper(const Drawing& d, const Ink& ink) {
    cairo_t* cr = d.cr();
    roundedRect(cr, 27, 54, 24, 30, 3);  // wrist
    part(d, ink);
    // Four fingers fanned out, then the thumb to the left.
    finger(cr, 27, 36, -104, 32, 10);
    part(d, ink);
    finger(cr, 36, 34, -93, 34, 10);
    part(d, ink);
    finger(cr, 45, 35, -82, 32, 10);
    part(d, ink);
    finger(cr, 53, 39, -68, 26, 9);
    part(d, ink);
    finger(cr, 26, 50, -148, 26, 11);
    part(d, ink);
    roundedRect(cr, 20, 30, 38, 30, 11);  // palm
    part(d, ink);
}

void drawHand(const Drawing& d, int hand, const Ink& ink) {
    if (hand == 1) drawRock(d, ink);
    if (hand == 2) drawScissors(d, ink);
    if (hand == 3) drawPaper(d, ink);
}

// Picture3: colour cells at x 0, masks at x 75, rock, scissors, paper downward.
Raster handSheet() {
    Raster sheet(150, 204, kWhite);
    for (int h = 1; h <= 3; ++h) {
        Drawing d(kHandW, kHandH, kWhite);
        cairo_rectangle(d.cr(), 1, 1, kHandW - 2, kHandH - 2);  // the cell keeps a white frame
        cairo_clip(d.cr());
        drawHand(d, h, Ink{kSkin, kBlack, 2.0});
        const Raster cell = d.pixels();
        copy(sheet, 0, (h - 1) * kHandH, cell, 0, 0, kHandW, kHandH);
    }
    deriveMask(sheet, 0, 0, kHandW, 204, kHandW);
    return sheet;
}

// ---------------------------------------------------------------------------
// The board

Raster boardPicture(const Raster& hands) {
    Raster b(363, 487, kBoardGreen);
    putLetter(b, 306, 11, kLetterC, kCyan);
    putLetter(b, 340, 11, kLetterP, kCyan);
    putLetter(b, 14, 357, kLetterY, kCyan);
    putLetter(b, 30, 357, kLetterO, kCyan);
    putLetter(b, 46, 357, kLetterU, kCyan);
    for (int k = 0; k < 10; ++k) {
        putStar(b, 317, 29 + 15 * k, kSilver, kBlack);
        putStar(b, 329, 29 + 15 * k, kSilver, kBlack);
        putStar(b, 25, 205 + 15 * k, kSilver, kBlack);
        putStar(b, 37, 205 + 15 * k, kSilver, kBlack);
    }
    fill(b, 18, 377, 325, 91, kBlack);
    // The buttons show the player's very hand cells on light yellow; the cell's
    // outermost ring stays the panel's black.
    for (int h = 0; h < 3; ++h) {
        const int x0 = 42 + 100 * h, y0 = 389;
        for (int j = 1; j < kHandH - 1; ++j)
            for (int i = 1; i < kHandW - 1; ++i) {
                const Pixel p = hands.at(i, h * kHandH + j);
                b.at(x0 + i, y0 + j) = p == kWhite ? kButtonYellow : p;
            }
    }
    return b;
}

Raster pipPicture() {
    Raster p(22, 11, kWhite);
    putStar(p, 0, 0, kPipPink, kBlack);
    deriveMask(p, 0, 0, 11, 11, 11);
    return p;
}

// ---------------------------------------------------------------------------
// The call banners, in IPAGothic: yellow letters in a red outline.

// The banners' face, looked up once through fontconfig; refuses a stand-in,
// since another face would give other pictures.
class IpaGothic {
public:
    IpaGothic() {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        bool found = false;
        FcChar8* family = nullptr;
        for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(family), "IPAGothic") == 0) found = true;
        if (!found) {
            if (match) FcPatternDestroy(match);
            throw std::runtime_error("the IPAGothic face is not installed (fonts-ipafont-gothic)");
        }
        face_ = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
    }
    ~IpaGothic() { cairo_font_face_destroy(face_); }
    IpaGothic(const IpaGothic&) = delete;
    IpaGothic& operator=(const IpaGothic&) = delete;
    cairo_font_face_t* face() const { return face_; }

private:
    cairo_font_face_t* face_;
};

const IpaGothic* gIpaGothic = nullptr;  // set by main for the run

cairo_font_face_t* ipaGothic() { return gIpaGothic->face(); }

std::vector<std::string> utf8Chars(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

struct GlyphInk {
    double x0, y0, x1, y1;  // ink box at font size 1, baseline at 0
};

// The red outline's stroke reaches half its width beyond the letters; the yellow
// stroke thickens IPAGothic's strokes a little. Kanji get thinner ones, or their
// counters fill up.
struct Outline {
    double red, yellow;
};
constexpr Outline kKanaOutline{6.0, 2.0};
constexpr Outline kKanjiOutline{5.0, 1.0};

// Draws the banner so its ink fills a box of innerW x innerH (outline excluded),
// its top left corner at (ox,oy).
void bannerPath(cairo_t* cr, const std::vector<std::string>& chars, const std::vector<GlyphInk>& inks,
                double innerW, double innerH, double ox, double oy) {
    double top = 0, bottom = 0, sum = 0;
    for (const GlyphInk& g : inks) {
        top = std::min(top, g.y0);
        bottom = std::max(bottom, g.y1);
        sum += g.x1 - g.x0;
    }
    const double size = innerH / (bottom - top);
    const auto n = static_cast<double>(chars.size());
    double gap = 0.10 * size;
    double sx = (innerW - (n - 1) * gap) / (sum * size);
    if (sx > 1.3) {
        sx = 1.3;
        gap = (innerW - sx * sum * size) / (n - 1);
    }
    cairo_set_font_face(cr, ipaGothic());
    cairo_set_font_size(cr, size);
    cairo_new_path(cr);
    double pen = ox;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        cairo_save(cr);
        cairo_translate(cr, pen - inks[i].x0 * size * sx, oy - top * size);
        cairo_scale(cr, sx, 1.0);
        cairo_move_to(cr, 0, 0);
        cairo_text_path(cr, chars[i].c_str());
        cairo_restore(cr);
        pen += (inks[i].x1 - inks[i].x0) * size * sx + gap;
    }
}

Raster renderBanner(const std::vector<std::string>& chars, const std::vector<GlyphInk>& inks, double innerW,
                    double innerH, int scratchW, int scratchH, Outline outline) {
    Drawing d(scratchW, scratchH, kWhite);
    cairo_t* cr = d.cr();
    bannerPath(cr, chars, inks, innerW, innerH, 20, 20);
    d.source(kBannerRed);
    cairo_set_line_width(cr, outline.red);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    d.source(kBannerYellow);
    cairo_set_line_width(cr, outline.yellow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    return d.pixels();
}

// Lays the banner out until its pixels span exactly the given columns and rows
// of the cell, then puts it there.
void placeBanner(Raster& sheet, int cellY, const std::string& text, Box want, Outline outline) {
    const std::vector<std::string> chars = utf8Chars(text);
    std::vector<GlyphInk> inks;
    {
        Drawing probe(8, 8, kWhite);
        cairo_set_font_face(probe.cr(), ipaGothic());
        cairo_set_font_size(probe.cr(), 1000.0);
        for (const std::string& c : chars) {
            cairo_new_path(probe.cr());
            cairo_move_to(probe.cr(), 0, 0);
            cairo_text_path(probe.cr(), c.c_str());
            double x0, y0, x1, y1;
            cairo_path_extents(probe.cr(), &x0, &y0, &x1, &y1);
            inks.push_back({x0 / 1000.0, y0 / 1000.0, x1 / 1000.0, y1 / 1000.0});
        }
    }
    const int scratchW = want.w() + 80, scratchH = want.h() + 80;
    double innerW = want.w() - outline.red, innerH = want.h() - outline.red;
    Raster best;
    Box bestBox{0, 0, -1, -1};
    int bestMiss = 1 << 30;
    for (int round = 0; round < 24 && bestMiss > 0; ++round) {
        Raster r = renderBanner(chars, inks, innerW, innerH, scratchW, scratchH, outline);
        const Box b = inkBox(r, 0, 0, scratchW, scratchH, kWhite);
        if (b.w() <= want.w() && b.h() <= want.h()) {
            const int miss = (want.w() - b.w()) + (want.h() - b.h());
            if (miss < bestMiss) {
                bestMiss = miss;
                best = r;
                bestBox = b;
            }
        }
        innerW += (want.w() - b.w()) * 0.7;
        innerH += (want.h() - b.h()) * 0.7;
    }
    if (bestBox.empty()) throw std::runtime_error("banner " + text + " does not fit its cell");
    // Any pixel left to spare goes evenly round the figure.
    const int dx = want.x0 + (want.w() - bestBox.w()) / 2, dy = cellY + want.y0 + (want.h() - bestBox.h()) / 2;
    copy(sheet, dx, dy, best, bestBox.x0, bestBox.y0, bestBox.w(), bestBox.h());
    if (bestMiss > 0) std::fprintf(stderr, "make_pictures: banner %s is %d pixels short of its box\n", text.c_str(), bestMiss);
}

Raster bannerSheet() {
    Raster sheet(456, 324, kWhite);
    placeBanner(sheet, 0, "じゃんけん", Box{8, 14, 194, 62}, kKanaOutline);
    placeBanner(sheet, 96, "ぽん！", Box{23, 2, 209, 48}, kKanaOutline);
    placeBanner(sheet, 167, "試合開始！", Box{5, 3, 191, 52}, kKanjiOutline);
    placeBanner(sheet, 262, "こっちひいて", Box{5, 9, 198, 51}, kKanaOutline);
    deriveMask(sheet, 0, 0, 228, 324, 228);
    return sheet;
}

// ---------------------------------------------------------------------------
// Block lettering: result panels, result texts, title.

void verticalGradient(cairo_t* cr, double y0, double y1, Pixel top, Pixel bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, red(top) / 255.0, green(top) / 255.0, blue(top) / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, red(bottom) / 255.0, green(bottom) / 255.0, blue(bottom) / 255.0);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

Raster resultPanels() {
    Raster sheet(326, 273, kBlack);
    struct Panel {
        const char* text;
        Pixel top, bottom;
    };
    const Panel panels[3] = {
        {"WIN !", rgb(255, 255, 0), rgb(255, 128, 0)},
        {"LOSE", rgb(0, 64, 255), rgb(0, 255, 255)},
        {"DRAW", rgb(0, 176, 0), rgb(255, 255, 160)},
    };
    for (int k = 0; k < 3; ++k) {
        Drawing d(326, 91, kBlack);
        const BlockText t = layoutBlock(panels[k].text);
        const double cw = 11.0, ch = 10.0, shadow = 5.0;
        const double ox = std::floor((326 - t.width * cw - shadow) / 2),
                     oy = std::floor((91 - t.height() * ch - shadow) / 2);
        auto at = [&](double dx, double dy) {
            return Mapping([=](double u, double v, double& x, double& y) {
                x = ox + dx + u * cw;
                y = oy + dy + v * ch;
            });
        };
        cairo_new_path(d.cr());
        blockPath(d.cr(), t, at(shadow, shadow));
        d.source(kShadowGrey);
        cairo_fill(d.cr());
        blockPath(d.cr(), t, at(0, 0));
        verticalGradient(d.cr(), oy, oy + t.height() * ch, panels[k].top, panels[k].bottom);
        cairo_fill(d.cr());
        copy(sheet, 0, 91 * k, d.pixels(), 0, 0, 326, 91);
    }
    return sheet;
}

// Extruded lettering: `depth` copies stepping back by (dx,dy) in the side
// colours, farthest first and darkest, then the front in its gradient.
void extruded(const Drawing& d, const BlockText& t, const Mapping& front, double dx, double dy, int depth,
              Pixel sideFar, Pixel sideNear, Pixel frontTop, Pixel frontBottom, double frontY0, double frontY1) {
    for (int k = depth; k >= 1; --k) {
        cairo_new_path(d.cr());
        blockPath(d.cr(), t, [&](double u, double v, double& x, double& y) {
            front(u, v, x, y);
            x += dx * k;
            y += dy * k;
        });
        const double f = depth > 1 ? static_cast<double>(k - 1) / (depth - 1) : 0.0;
        auto mix = [&](unsigned farC, unsigned nearC) {
            return static_cast<unsigned>(std::lround(nearC + (static_cast<double>(farC) - nearC) * f));
        };
        d.source(rgb(mix(red(sideFar), red(sideNear)), mix(green(sideFar), green(sideNear)),
                     mix(blue(sideFar), blue(sideNear))));
        cairo_fill(d.cr());
    }
    cairo_new_path(d.cr());
    blockPath(d.cr(), t, front);
    verticalGradient(d.cr(), frontY0, frontY1, frontTop, frontBottom);
    cairo_fill(d.cr());
}

Raster resultTexts() {
    Raster sheet(678, 297, kWhite);
    struct Text {
        const char* text;
        Pixel from;
    };
    const Text texts[3] = {
        {"YOU WIN!", rgb(255, 0, 0)},
        {"YOU LOSE", rgb(40, 150, 255)},
        {"IT'S DRAW", rgb(255, 230, 0)},
    };
    for (int k = 0; k < 3; ++k) {
        Drawing d(339, 99, kWhite);
        cairo_rectangle(d.cr(), 1, 1, 337, 97);
        cairo_clip(d.cr());
        const BlockText t = layoutBlock(texts[k].text);
        // The lettering grows towards the right, as if it came at the player.
        // Ends short of x 312 so that, drawn at x 5, it leaves the computer's stars in view.
        const double left = 4, right = 300, topL = 16, botL = 68, topR = 4, botR = 84;
        const SquareToQuad quad(left, topL, right, topR, right, botR, left, botL);
        const Mapping front = [&](double u, double v, double& x, double& y) {
            quad(u / t.width, v / t.height(), x, y);
        };
        extruded(d, t, front, 1.0, 1.0, 10, rgb(0, 56, 0), rgb(0, 104, 16), texts[k].from, kNearWhite, topR, botR);
        Raster cell = d.pixels();
        keepOffWhite(cell, cell, 0, 0, 339, 99);
        copy(sheet, 0, 99 * k, cell, 0, 0, 339, 99);
    }
    deriveMask(sheet, 0, 0, 339, 297, 339);
    return sheet;
}

Raster titleLogo() {
    Drawing d(363, 84, kBlack);
    const BlockText t = layoutBlock("Venmora");
    const double cw = 7.0, ch = 8.0, depth = 7;
    const double ox = std::floor((363 - t.width * cw - depth) / 2), oy = std::floor((84 - t.height() * ch - depth) / 2);
    const Mapping front = [&](double u, double v, double& x, double& y) {
        x = ox + u * cw;
        y = oy + v * ch;
    };
    extruded(d, t, front, 1.0, 1.0, static_cast<int>(depth), rgb(72, 72, 72), rgb(176, 176, 176), rgb(255, 0, 0),
             rgb(255, 255, 0), oy, oy + t.height() * ch);
    return d.pixels();
}

// ---------------------------------------------------------------------------
// The computer's faces: black lines on white only.

void stroke(const Drawing& d, double width) {
    d.source(kBlack);
    cairo_set_line_width(d.cr(), width);
    cairo_set_line_cap(d.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(d.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(d.cr());
}

void head(const Drawing& d) {
    cairo_t* cr = d.cr();
    cairo_save(cr);
    cairo_translate(cr, 104, 98);
    cairo_scale(cr, 78, 80);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    stroke(d, 5);
    // Ears.
    cairo_arc(cr, 25, 102, 12, kPi * 0.55, kPi * 1.45);
    stroke(d, 5);
    cairo_arc(cr, 183, 102, 12, -kPi * 0.45, kPi * 0.45);
    stroke(d, 5);
    // A tuft of hair on the crown.
    cairo_move_to(cr, 92, 20);
    cairo_curve_to(cr, 88, 10, 94, 4, 100, 4);
    cairo_move_to(cr, 104, 19);
    cairo_curve_to(cr, 104, 10, 110, 4, 118, 6);
    stroke(d, 4);
}

void angryFace(const Drawing& d) {
    cairo_t* cr = d.cr();
    head(d);
    // Brows and eyes slanting down towards the middle.
    cairo_move_to(cr, 52, 62);
    cairo_line_to(cr, 92, 80);
    cairo_move_to(cr, 156, 62);
    cairo_line_to(cr, 116, 80);
    stroke(d, 6);
    cairo_move_to(cr, 60, 84);
    cairo_line_to(cr, 90, 96);
    cairo_line_to(cr, 66, 100);
    cairo_close_path(cr);
    cairo_move_to(cr, 148, 84);
    cairo_line_to(cr, 118, 96);
    cairo_line_to(cr, 142, 100);
    cairo_close_path(cr);
    d.source(kBlack);
    cairo_fill_preserve(cr);
    stroke(d, 3);
    // Mouth: an inverted V.
    cairo_move_to(cr, 70, 152);
    cairo_line_to(cr, 104, 128);
    cairo_line_to(cr, 138, 152);
    stroke(d, 5);
    // The anger mark at the upper right: four bent veins round a cross.
    const double cx = 170, cy = 34;
    for (int q = 0; q < 4; ++q) {
        const double sx = (q == 0 || q == 3) ? -1 : 1, sy = q < 2 ? -1 : 1;
        const double start = std::atan2(-sy, -sx) - kPi / 4, end = std::atan2(-sy, -sx) + kPi / 4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + sx * 19, cy + sy * 19, 14, start, end);
    }
    stroke(d, 5);
}

void smugFace(const Drawing& d) {
    cairo_t* cr = d.cr();
    head(d);
    // Eyes closed in arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 74, 96, 16, kPi * 1.1, kPi * 1.9);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 134, 96, 16, kPi * 1.1, kPi * 1.9);
    stroke(d, 5);
    // One brow raised.
    cairo_move_to(cr, 56, 66);
    cairo_curve_to(cr, 66, 60, 80, 60, 90, 64);
    cairo_move_to(cr, 118, 58);
    cairo_curve_to(cr, 128, 50, 142, 50, 154, 56);
    stroke(d, 4);
    // A crooked smile, rising to the right, with the tongue out at that corner.
    cairo_move_to(cr, 66, 134);
    cairo_curve_to(cr, 84, 152, 118, 154, 146, 124);
    stroke(d, 5);
    cairo_move_to(cr, 120, 146);
    cairo_curve_to(cr, 120, 168, 146, 168, 142, 140);
    stroke(d, 4);
    cairo_move_to(cr, 131, 148);
    cairo_line_to(cr, 132, 158);
    stroke(d, 3);
}

void flatFace(const Drawing& d) {
    cairo_t* cr = d.cr();
    head(d);
    cairo_move_to(cr, 56, 92);
    cairo_line_to(cr, 90, 92);
    cairo_move_to(cr, 118, 92);
    cairo_line_to(cr, 152, 92);
    stroke(d, 6);
    cairo_move_to(cr, 76, 142);
    cairo_line_to(cr, 132, 142);
    stroke(d, 5);
}

Raster faces() {
    Raster sheet(208, 561, kWhite);
    void (*draw[3])(const Drawing&) = {angryFace, smugFace, flatFace};
    for (int k = 0; k < 3; ++k) {
        Drawing d(208, 187, kWhite);
        draw[k](d);
        Raster cell = d.pixels();
        // Nothing but black and white, whatever Cairo did at the joins.
        for (Pixel& p : cell.px) p = p == kWhite ? kWhite : kBlack;
        copy(sheet, 0, 187 * k, cell, 0, 0, 208, 187);
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// The window's icon: a grey scissors hand with a black outline, few colours.

Raster icon(int size) {
    Drawing d(size, size, kWhite);
    const double scale = size / 70.0;
    cairo_translate(d.cr(), size / 2.0, size / 2.0);
    cairo_scale(d.cr(), scale, scale);
    cairo_translate(d.cr(), -38, -35);
    drawScissors(d, Ink{rgb(168, 168, 168), kBlack, 2.6});
    return d.pixels();
}

}  // namespace
}  // namespace venmora::tools

int main(int argc, char** argv) {
    using namespace venmora::tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output dir>\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        const IpaGothic face;
        gIpaGothic = &face;
        const Raster hands = handSheet();
        const Raster handsDown = eachHandCell(hands, turnCell);
        const std::vector<std::pair<const char*, Raster>> files = {
            {"Picture1.png", boardPicture(hands)},
            {"Picture2.png", bannerSheet()},
            {"Picture3.png", hands},
            {"Picture4.png", handsDown},
            {"Picture5.png", resultPanels()},
            {"Picture6.png", pipPicture()},
            {"Picture7.png", resultTexts()},
            {"Picture8.png", faces()},
            {"Picture9.png", titleLogo()},
            {"Picture10.png", eachHandCell(hands, mirrorCell)},
            {"Picture11.png", eachHandCell(handsDown, mirrorCell)},
            {"icon.png", icon(32)},
            {"icon-48.png", icon(48)},
        };
        // The game holds its pictures as palettes; the icon stays RGB.
        for (const auto& [name, picture] : files)
            if (std::string(name).starts_with("Picture"))
                writePalettePng(picture, (out / name).string());
            else
                writePng(picture, (out / name).string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_pictures: %s\n", e.what());
        return 1;
    }
    // Lets leak checkers see a clean exit: Cairo and fontconfig keep caches otherwise.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
