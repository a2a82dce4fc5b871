// Shared by the two-hand tests: a reading of the canvas into what the player
// sees, and a fresh working directory per test program (a match end writes the
// records file by bare name).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "board.h"
#include "canvas.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "temp_dir.h"

namespace venmora::testing {

// Every test of the program in one fresh directory.
inline ::testing::Environment* const kFreshDir = addFreshDirEnvironment();

// --- Pictures (markedPictures(): one colour per hand, banner, panel and text) ---

enum Sheet { kSheet3, kSheet4, kSheet10, kSheet11 };

constexpr std::uint32_t handColour(Sheet sheet, int hand) {
    constexpr std::uint32_t base[4] = {rgb(255, 164, 160), rgb(255, 150, 150), rgb(250, 164, 160), rgb(250, 150, 150)};
    return base[sheet] + static_cast<std::uint32_t>(hand);
}
constexpr std::uint32_t kJankenColour = rgb(255, 255, 1);
constexpr std::uint32_t kPonColour = rgb(255, 255, 2);
constexpr std::uint32_t kKottiColour = rgb(255, 255, 4);
constexpr std::uint32_t kPanelColour[3] = {rgb(200, 200, 0), rgb(0, 0, 200), rgb(0, 200, 0)};  // win, lose, draw
constexpr std::uint32_t kTextColour[3] = {rgb(255, 0, 0), rgb(0, 128, 255), rgb(255, 200, 0)};  // win, lose, draw
constexpr std::uint32_t kPipColour = rgb(255, 0, 128);

// --- Reading the canvas ------------------------------------------------------------

enum class Banner { None, Janken, Pon, Kotti, Other };
enum class Panel { Board, Black, Win, Lose, Draw, Other };

// What a look at the window tells: each hand place holds a hand (1 to 3) of the
// sheet that belongs there, the bare board (0) or something else (-1).
struct Screen {
    int cpFirst = 0, cpSecond = 0, youFirst = 0, youSecond = 0;
    Banner banner = Banner::None;
    Panel panel = Panel::Board;
    int youPips = 0, cpPips = 0;  // -1 when the pips are not a run from the first
    int face = 0;                 // 0 none, 1 angry, 2 smug, 3 flat
    int resultText = 0;           // 0 none, 1 "YOU WIN!", 2 "YOU LOSE", 3 "IT'S DRAW"
    friend bool operator==(const Screen&, const Screen&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Screen& s) {
    static const char* const kBanner[] = {"none", "janken", "pon", "kotti", "other"};
    static const char* const kPanel[] = {"board", "black", "win", "lose", "draw", "other"};
    return os << "{cp " << s.cpFirst << "," << s.cpSecond << " you " << s.youFirst << "," << s.youSecond
              << " banner " << kBanner[static_cast<int>(s.banner)] << " panel " << kPanel[static_cast<int>(s.panel)]
              << " pips " << s.youPips << ":" << s.cpPips << " face " << s.face << " text " << s.resultText << "}";
}

inline bool showsBoard(const Image& c, const IndexedImage& boardPicture, const board::Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (c.at(x, y) != boardPicture.at(x, y)) return false;
    return true;
}

inline bool uniform(const Image& c, const board::Rect& r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (c.at(x, y) != colour) return false;
    return true;
}

inline int handAt(const Image& c, const Pictures& p, const board::Rect& place, Sheet sheet) {
    if (showsBoard(c, p.Picture1, place)) return 0;
    // The figure fills the cell but for a one-pixel white frame, through which the board shows.
    const board::Rect inner{place.x + 1, place.y + 1, place.w - 2, place.h - 2};
    const bool frameIsBoard = c.at(place.x, place.y) == p.Picture1.at(place.x, place.y) &&
                              c.at(place.x + place.w - 1, place.y + place.h - 1) ==
                                  p.Picture1.at(place.x + place.w - 1, place.y + place.h - 1);
    for (int h = 1; h <= 3; ++h)
        if (frameIsBoard && uniform(c, inner, handColour(sheet, h))) return h;
    return -1;
}

// The place of pip i (1 to 24) of a side.
inline board::Rect pipPlace(bool player, int i) {
    const int column = (i - 1) / 10;  // 0 outer, 1 inner, 2 past the stars
    const int j = i <= 20 ? (i - 1) % 10 : 10 + (i - 21);
    if (player) return {column == 0 ? 25 : 37, 340 - 15 * j, 11, 11};
    return {column == 0 ? 329 : 317, 29 + 15 * j, 11, 11};
}

inline int pipsShown(const Image& c, bool player) {
    int n = 0;
    bool gap = false;
    for (int i = 1; i <= 24; ++i) {
        const board::Rect r = pipPlace(player, i);
        const bool pip = c.at(r.x + 5, r.y + 5) == kPipColour;
        if (pip && gap) return -1;
        if (pip) ++n;
        else gap = true;
    }
    return n;
}

inline Screen readScreen(const Image& c, const Pictures& p) {
    Screen s;
    s.cpFirst = handAt(c, p, board::kComputerFirst, kSheet4);
    s.cpSecond = handAt(c, p, board::kComputerSecond, kSheet11);
    s.youFirst = handAt(c, p, board::kPlayerFirst, kSheet10);
    s.youSecond = handAt(c, p, board::kPlayerSecond, kSheet3);

    const std::uint32_t probe = c.at(150, 200);
    if (probe == p.Picture1.at(150, 200))
        s.banner = Banner::None;
    else if (probe == kJankenColour)
        s.banner = Banner::Janken;
    else if (probe == kPonColour)
        s.banner = Banner::Pon;
    else if (probe == kKottiColour)
        s.banner = Banner::Kotti;
    else
        s.banner = Banner::Other;

    const board::Rect& panel = board::kPanelArea;
    if (showsBoard(c, p.Picture1, panel))
        s.panel = Panel::Board;
    else if (uniform(c, panel, kBlack))
        s.panel = Panel::Black;
    else if (uniform(c, panel, kPanelColour[0]))
        s.panel = Panel::Win;
    else if (uniform(c, panel, kPanelColour[1]))
        s.panel = Panel::Lose;
    else if (uniform(c, panel, kPanelColour[2]))
        s.panel = Panel::Draw;
    else
        s.panel = Panel::Other;

    s.youPips = pipsShown(c, true);
    s.cpPips = pipsShown(c, false);

    // Face k is a black square at (100 + 60 k, 172), inside the call-banner area.
    for (int face = 0; face < 3; ++face)
        if (c.at(110 + 60 * face, 180) == kBlack) s.face = face + 1;
    for (int text = 0; text < 3; ++text)
        if (c.at(170, 55) == kTextColour[text]) s.resultText = text + 1;
    return s;
}

}  // namespace venmora::testing
