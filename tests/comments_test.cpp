// The computer's comments: which list an outcome reads, what serihu prints and
// leaves behind, and the signs of the 36 texts by their code points.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "comments.h"
#include "expected_comments.h"
#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"

namespace venmora {
namespace {

using testing::codePoints;
using testing::FakeHost;
using testing::kExpectedComments;
using testing::sameText;

struct OutcomeCase {
    std::int16_t outcome;
    int list;  // 0 computer won, 1 player won, 2 drawn
};

class Serihu : public ::testing::TestWithParam<OutcomeCase> {};

// Every index of the chosen list can come; the index stays behind in cphand1.
// The texts are checked against the ones written out in expected_comments.h,
// code point by code point.
TEST_P(Serihu, PrintsTheDrawnCommentOfTheOutcomesListAndKeepsTheIndex) {
    const OutcomeCase c = GetParam();
    for (std::int16_t i = 0; i < 12; ++i) {
        FakeHost host;
        Form1 form(host, testing::fixturePictures());
        form.outcome = c.outcome;
        form.cphand1 = 3;
        host.rng.comments = {i};

        form.serihu();

        const std::u32string_view want =
            kExpectedComments[static_cast<std::size_t>(c.list)][static_cast<std::size_t>(i)];
        EXPECT_TRUE(sameText(form.comment, want)) << "outcome " << c.outcome << ", index " << i;
        EXPECT_EQ(form.cphand1, i);
        EXPECT_EQ(form.outcome, c.outcome);
        EXPECT_EQ(host.rng.totalDraws(), 1);
        ASSERT_EQ(host.prints.size(), 1u);
        EXPECT_TRUE(sameText(host.prints[0].text, want)) << "outcome " << c.outcome << ", index " << i;
        EXPECT_EQ(std::tie(host.prints[0].x, host.prints[0].y, host.prints[0].points, host.prints[0].colour),
                  std::make_tuple(25, 410, 14, kWhite));
        EXPECT_EQ(host.refreshCount, 0);  // the match end refreshes after it
    }
}

// Anything but 1 and 2 reads the drawn list.
INSTANTIATE_TEST_SUITE_P(Outcomes, Serihu,
                         ::testing::Values(OutcomeCase{1, 0}, OutcomeCase{2, 1}, OutcomeCase{3, 2}, OutcomeCase{0, 2},
                                           OutcomeCase{4, 2}, OutcomeCase{-1, 2}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& p) {
                             return "Outcome" + std::string(p.param.outcome < 0 ? "Minus" : "") +
                                    std::to_string(p.param.outcome < 0 ? -p.param.outcome : p.param.outcome);
                         });

TEST(SerihuText, TheExamplesComeOutExactly) {
    struct Case {
        std::int16_t outcome, index;
        const char* text;
    };
    const Case cases[] = {{1, 0, "ふっ、修行がたりないな・・・"},
                          {2, 11, "ＩＴ革命にやられた！"},
                          {3, 9, "これが噂のアルデンテ!?"},
                          {3, 6, "まさに泥（ドロー）試合"},
                          {2, 10, "オ～マイガー"}};
    for (const Case& c : cases) {
        FakeHost host;
        Form1 form(host, testing::fixturePictures());
        form.outcome = c.outcome;
        host.rng.comments = {c.index};
        form.serihu();
        EXPECT_EQ(form.comment, c.text);
    }
}

TEST(CommentTable, ThirtySixDifferentTexts) {
    std::set<std::string_view> seen;
    for (const CommentList& list : kComments)
        for (std::string_view t : list) {
            EXPECT_FALSE(t.empty());
            seen.insert(t);
        }
    EXPECT_EQ(seen.size(), 36u);
    EXPECT_EQ(&commentListFor(1), &kComments[0]);
    EXPECT_EQ(&commentListFor(2), &kComments[1]);
    EXPECT_EQ(&commentListFor(3), &kComments[2]);
}

// Where each sign that is easy to get wrong stands: (list, index) -> how many times.
using Where = std::map<std::pair<int, int>, int>;

Where whereIs(char32_t sign) {
    Where w;
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < 12; ++i) {
            const std::u32string t = codePoints(kComments[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)]);
            int n = 0;
            for (char32_t c : t) n += c == sign ? 1 : 0;
            if (n > 0) w[{l, i}] = n;
        }
    return w;
}

TEST(CommentSigns, EachSignStandsExactlyWhereItShould) {
    const std::vector<std::pair<char32_t, Where>> signs = {
        {U'\u30FB', {{{0, 0}, 3}, {{0, 4}, 3}, {{0, 11}, 3}, {{1, 0}, 3}, {{2, 2}, 3}}},  // ・ katakana middle dot
        {U'\u3001', {{{0, 0}, 1}, {{0, 6}, 1}, {{2, 0}, 1}, {{2, 1}, 1}}},                // 、 ideographic comma
        {U'\uFF01', {{{0, 6}, 1}, {{0, 8}, 1}, {{1, 4}, 1}, {{1, 6}, 1}, {{1, 11}, 1}}},  // ！
        {U'\uFF1F', {{{2, 5}, 1}, {{2, 10}, 1}}},                                         // ？
        {U'\uFF08', {{{2, 6}, 1}}},                                                       // （
        {U'\uFF09', {{{2, 6}, 1}}},                                                       // ）
        {U'\uFF29', {{{1, 11}, 1}}},                                                      // Ｉ
        {U'\uFF34', {{{1, 11}, 1}}},                                                      // Ｔ
        {U'\uFF5E', {{{1, 10}, 1}}},                                                      // ～ full-width tilde
        {U'\u30FC', {{{1, 5}, 1}, {{1, 9}, 2}, {{1, 10}, 1}, {{2, 6}, 1}, {{2, 7}, 1}}},  // ー long-vowel mark
        {U'!', {{{2, 9}, 1}}},
        {U'?', {{{2, 9}, 1}}},
    };
    for (const auto& [sign, where] : signs) EXPECT_EQ(whereIs(sign), where) << "U+" << std::hex << static_cast<unsigned>(sign);
}

// Only the drawn list's tenth line has half-width signs, as its last two;
// everything else is kana, kanji or one of the signs above, so no look-alike
// (a half-width dot, a wave dash, an ellipsis, a blank of either width) slips in.
TEST(CommentSigns, NothingButKanaKanjiAndTheKnownSigns) {
    const std::u32string known = U"\u30FB\u3001\uFF01\uFF1F\uFF08\uFF09\uFF29\uFF34\uFF5E";
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < 12; ++i) {
            const std::u32string t = codePoints(kComments[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)]);
            for (std::size_t k = 0; k < t.size(); ++k) {
                const char32_t c = t[k];
                const bool kana = c >= 0x3041 && c <= 0x30FF;
                const bool kanji = c >= 0x4E00 && c <= 0x9FFF;
                const bool halfWidthEnd = l == 2 && i == 9 && k + 2 >= t.size();
                EXPECT_TRUE(kana || kanji || known.find(c) != std::u32string::npos || halfWidthEnd)
                    << "list " << l << " index " << i << " character " << k << " U+" << std::hex
                    << static_cast<unsigned>(c);
            }
        }
    const std::u32string odd = codePoints(kComments[2][9]);
    ASSERT_GE(odd.size(), 2u);
    EXPECT_EQ(odd.substr(odd.size() - 2), U"!?");
}

}  // namespace
}  // namespace venmora
