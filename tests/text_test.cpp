// Printing with the real Japanese face: whole pixels in one colour, nothing
// else touched, a reprint that recolours exactly, clipping at the canvas edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "canvas.h"
#include "text_renderer.h"

namespace venmora {
namespace {

constexpr std::uint32_t kGreen = rgb(0, 128, 0);

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        text_ = TextRenderer::open(error);
        ASSERT_TRUE(text_) << error;
    }

    struct Ink {
        int count = 0, top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
    };
    // Where `canvas` differs from a plain canvas of `background`.
    static Ink inkOf(const Image& canvas, std::uint32_t background) {
        Ink ink;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                if (canvas.at(x, y) != background) {
                    ++ink.count;
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    }

    std::unique_ptr<TextRenderer> text_;
};

TEST_F(Text, YellowReprintOverWhiteLeavesNoWhiteAndTheSamePixels) {
    Image white(363, 487, kBlack);
    text_->print(white, 125, 220, 18, kWhite, "片手モード");
    Image reprinted = white;
    text_->print(reprinted, 125, 220, 18, kYellow, "片手モード");

    int inked = 0;
    for (std::size_t i = 0; i < white.pixels.size(); ++i) {
        ASSERT_NE(reprinted.pixels[i], kWhite) << "white left at pixel " << i;
        // Every glyph pixel turns yellow, and nothing else changes.
        if (white.pixels[i] == kWhite) {
            ++inked;
            EXPECT_EQ(reprinted.pixels[i], kYellow);
        } else {
            EXPECT_EQ(reprinted.pixels[i], white.pixels[i]);
        }
    }
    EXPECT_GT(inked, 50);

    // And back to white gives the first print again: the menus rely on this.
    text_->print(reprinted, 125, 220, 18, kWhite, "片手モード");
    EXPECT_EQ(reprinted, white);
}

TEST_F(Text, OnlyGlyphPixelsChangeAndTheyTakeTheExactColour) {
    Image canvas(363, 487, kGreen);
    const std::uint32_t pink = rgb(255, 0, 128);
    text_->print(canvas, 25, 410, 14, pink, "試合放棄は負けだよ");
    int inked = 0;
    for (std::uint32_t p : canvas.pixels) {
        if (p == kGreen) continue;
        ++inked;
        ASSERT_EQ(p, pink) << "a smoothed or stray pixel";
    }
    EXPECT_GT(inked, 50);
}

TEST_F(Text, PenIsTheTopLeftOfTheCellAndPointsAreAt96Dpi) {
    Image small(363, 487, kBlack), large(363, 487, kBlack);
    text_->print(small, 100, 100, 12, kWhite, "片手モード");
    text_->print(large, 100, 100, 18, kWhite, "片手モード");
    const Ink s = inkOf(small, kBlack), l = inkOf(large, kBlack);
    // Ink starts at or just below and right of the pen, never above or left of it.
    EXPECT_GE(s.top, 100);
    EXPECT_LE(s.top, 106);
    EXPECT_GE(s.left, 100);
    EXPECT_LE(s.left, 104);
    EXPECT_GE(l.top, 100);
    EXPECT_LE(l.top, 108);
    // 18 points at 96 dpi is 24 pixels of em: the kanji stand about 20 high, 12 points about 14.
    EXPECT_GE(l.bottom - l.top + 1, 18);
    EXPECT_LE(l.bottom - l.top + 1, 24);
    EXPECT_GE(s.bottom - s.top + 1, 12);
    EXPECT_LE(s.bottom - s.top + 1, 16);
}

// Screens mix sizes (the title prints 18 and 12, the end screen 14 and 18): a
// print is the same pixels whatever size was printed before it, and a first
// print in a fresh renderer is the same as one after other sizes.
TEST_F(Text, ASizeGivesTheSamePixelsWhateverWasPrintedBefore) {
    Image fresh12(363, 487, kBlack), fresh18(363, 487, kBlack);
    {
        std::string error;
        auto other = TextRenderer::open(error);
        ASSERT_TRUE(other) << error;
        other->print(fresh12, 100, 350, 12, kWhite, "Venmora  (C) 2026 Venmora Team");
        auto third = TextRenderer::open(error);
        ASSERT_TRUE(third) << error;
        third->print(fresh18, 125, 220, 18, kWhite, "片手モード");
    }
    for (int before : {18, 14, 12}) {
        Image scratch(363, 487, kBlack), at12(363, 487, kBlack), at18(363, 487, kBlack);
        text_->print(scratch, 10, 10, before, kWhite, "引っ込める方の手をクリック！");
        text_->print(at12, 100, 350, 12, kWhite, "Venmora  (C) 2026 Venmora Team");
        text_->print(scratch, 10, 10, before, kWhite, "もう１回");
        text_->print(at18, 125, 220, 18, kWhite, "片手モード");
        EXPECT_EQ(at12, fresh12) << "12 points after " << before;
        EXPECT_EQ(at18, fresh18) << "18 points after " << before;
    }
}

// Every text the game prints renders with ink, in each size the game uses it at.
struct GameText {
    int points;
    const char* text;
};

class GameTexts : public Text, public ::testing::WithParamInterface<GameText> {};

TEST_P(GameTexts, RenderWithInk) {
    Image canvas(363, 487, kBlack);
    text_->print(canvas, 10, 10, GetParam().points, kWhite, GetParam().text);
    const Ink ink = inkOf(canvas, kBlack);
    EXPECT_GT(ink.count, 20);
    EXPECT_GT(ink.right - ink.left, 20);
}

INSTANTIATE_TEST_SUITE_P(Menus, GameTexts,
                         ::testing::Values(GameText{18, "片手モード"}, GameText{18, "両手モード"},
                                           GameText{14, "もう１回"}, GameText{14, "終  了"},
                                           GameText{14, "モード変更"}, GameText{14, "引っ込める方の手をクリック！"},
                                           GameText{12, "Venmora"}));

struct EdgeCase {
    int x, y;
};

class Clipping : public Text, public ::testing::WithParamInterface<EdgeCase> {};

// Text that runs over any edge of the canvas draws what lies within it and no more.
TEST_P(Clipping, DrawsOnlyInsideTheCanvas) {
    Image canvas(60, 40, kBlack);
    text_->print(canvas, GetParam().x, GetParam().y, 18, kWhite, "両手モード");
    for (std::uint32_t p : canvas.pixels) ASSERT_TRUE(p == kBlack || p == kWhite);
    EXPECT_EQ(canvas.width, 60);
    EXPECT_EQ(canvas.pixels.size(), 60u * 40u);
}

INSTANTIATE_TEST_SUITE_P(Edges, Clipping,
                         ::testing::Values(EdgeCase{-30, 5}, EdgeCase{40, 5}, EdgeCase{5, -12}, EdgeCase{5, 30},
                                           EdgeCase{-500, -500}, EdgeCase{500, 500}, EdgeCase{59, 39}));

TEST_F(Text, ClippedTextIsTheSamePixelsShifted) {
    // Printed half off the left edge, the visible part equals the same columns of a full print.
    Image full(200, 40, kBlack), cut(200, 40, kBlack);
    text_->print(full, 30, 5, 18, kWhite, "両手モード");
    text_->print(cut, -20, 5, 18, kWhite, "両手モード");
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x + 50 < 200; ++x) ASSERT_EQ(cut.at(x, y), full.at(x + 50, y)) << x << "," << y;
}

TEST_F(Text, EmptyTextChangesNothing) {
    Image canvas(50, 50, kGreen);
    text_->print(canvas, 10, 10, 12, kWhite, "");
    EXPECT_EQ(canvas, Image(50, 50, kGreen));
}

}  // namespace
}  // namespace venmora
