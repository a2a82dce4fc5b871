#pragma once
// A chunky 5 x 7 block alphabet for the English lettering (result panels, result
// texts, title logo). Each lit cell becomes a quad, so the lettering can be put
// through any mapping (scale, perspective, extrusion) and still fill without
// antialiasing.
#include <cairo.h>

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace venmora::tools {

struct BlockGlyph {
    char c;
    std::array<const char*, 7> rows;
};

inline const std::vector<BlockGlyph>& blockGlyphs() {
    static const std::vector<BlockGlyph> glyphs = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'!', {"#", "#", "#", "#", "#", ".", "#"}},
        {'\'', {"#", "#", ".", ".", ".", ".", "."}},
        {' ', {"..", "..", "..", "..", "..", "..", ".."}},
        {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
        {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".####"}},
        {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
        {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
        {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
        {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    };
    return glyphs;
}

inline const BlockGlyph& blockGlyph(char c) {
    for (const BlockGlyph& g : blockGlyphs())
        if (g.c == c) return g;
    throw std::invalid_argument(std::string("no block glyph for '") + c + "'");
}

// One lit cell, in design units: x across the whole text, y 0 to 7.
struct Cell {
    double u, v;
};

struct BlockText {
    std::vector<Cell> cells;
    double width = 0;  // in units, the gaps between letters included
    double bold = 0;   // each cell reaches this much further right and down
    double height() const { return 7 + bold; }
};

// Letters one unit apart; `bold` thickens every stroke by that many units.
inline BlockText layoutBlock(const std::string& text, double bold = 0.6) {
    BlockText t;
    t.bold = bold;
    double pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const BlockGlyph& g = blockGlyph(text[i]);
        const auto w = static_cast<double>(std::strlen(g.rows[0]));
        for (int v = 0; v < 7; ++v)
            for (int u = 0; g.rows[static_cast<std::size_t>(v)][u] != '\0'; ++u)
                if (g.rows[static_cast<std::size_t>(v)][u] == '#') t.cells.push_back({pen + u, static_cast<double>(v)});
        pen += w + bold;
        if (i + 1 < text.size()) pen += 1;
    }
    t.width = pen;
    return t;
}

using Mapping = std::function<void(double u, double v, double& x, double& y)>;

// Adds the quads of every lit cell, mapped to the device, to the current path.
// All quads wind the same way so their union fills as one shape.
inline void blockPath(cairo_t* cr, const BlockText& t, const Mapping& map) {
    for (const Cell& c : t.cells) {
        const double r = c.u + 1 + t.bold, b = c.v + 1 + t.bold;
        const double us[4] = {c.u, r, r, c.u};
        const double vs[4] = {c.v, c.v, b, b};
        for (int k = 0; k < 4; ++k) {
            double x, y;
            map(us[k], vs[k], x, y);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    }
}

// The projective map of the unit square onto a quad (corners clockwise from the
// top left), for lettering seen in perspective.
struct SquareToQuad {
    double a, b, c, d, e, f, g, h;

    SquareToQuad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
        const double dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
        const double dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (dx3 * dy2 - dx2 * dy3) / den;
        h = (dx1 * dy3 - dx3 * dy1) / den;
        a = x1 - x0 + g * x1;
        b = x3 - x0 + h * x3;
        c = x0;
        d = y1 - y0 + g * y1;
        e = y3 - y0 + h * y3;
        f = y0;
    }
    void operator()(double s, double t, double& x, double& y) const {
        const double w = g * s + h * t + 1;
        x = (a * s + b * t + c) / w;
        y = (d * s + e * t + f) / w;
    }
};

}  // namespace venmora::tools
