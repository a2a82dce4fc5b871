// The computer's 36 comments as the game must print them, written out here on
// their own so that a changed character in the game's table shows; and a
// strict UTF-8 reader for comparing texts code point by code point.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace venmora::testing {

// Indexed by list (0 the computer won, 1 the player won, 2 drawn), then by the
// drawn index 0 to 11.
inline constexpr std::array<std::array<std::u32string_view, 12>, 3> kExpectedComments = {{
    // the computer won (outcome 1)
    {{
        U"ふっ、修行がたりないな・・・",
        U"今のおまえに勝ち目は無い",
        U"これがじゃんけん道とういうもの",
        U"俺は巨大な壁になる",
        U"センスは良いようだが・・・",
        U"人生楽あれば苦ありさ",
        U"頑張れ、若造！",
        U"最後は経験の差だね",
        U"もの足りぬ！",
        U"もはや私に敵はいない",
        U"肩でも揉んでもらおうか",
        U"半分の力で勝っちゃった・・・",
    }},
    // the player won (outcome 2)
    {{
        U"己に負けた・・・",
        U"小者が喜んでおるわい",
        U"それがどうした",
        U"敗因は調整不足です",
        U"ナイスまぐれ！",
        U"あそこでグーを出していれば",
        U"あれは正夢だったか！",
        U"おごれる平家久しからず",
        U"練習はここまでね",
        U"にくいねーこのー",
        U"オ～マイガー",
        U"ＩＴ革命にやられた！",
    }},
    // drawn (any other outcome)
    {{
        U"くっ、負けも同然",
        U"まあ、痛み分けということで",
        U"情けをかけたか・・・",
        U"何事も中庸が大事じゃ",
        U"とどめを刺しそこねたわい",
        U"一杯やってくか？",
        U"まさに泥（ドロー）試合",
        U"ローマは一日にしてならず",
        U"仲良くお付き合いか",
        U"これが噂のアルデンテ!?",
        U"君は引き分けで満足なのか？",
        U"とりあえずこんなもんか",
    }},
}};

// The code points of a UTF-8 text. Anything that is not well-formed UTF-8 (a
// stray continuation byte, a cut-off sequence, an overlong form, a surrogate)
// comes out as U+FFFD, which no expected text holds.
inline std::u32string codePoints(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = ok && (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3Fu);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && c >= least[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out.push_back(ok ? c : U'\uFFFD');
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

inline std::string utf8Of(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// EXPECT_TRUE(sameText(utf8, U"...")): the same code points, or a message that
// names the first character that differs.
inline ::testing::AssertionResult sameText(std::string_view utf8, std::u32string_view want) {
    const std::u32string got = codePoints(utf8);
    if (got == want) return ::testing::AssertionSuccess();
    std::size_t k = 0;
    while (k < got.size() && k < want.size() && got[k] == want[k]) ++k;
    auto at = [k](std::u32string_view s) {
        if (k >= s.size()) return std::string("the end");
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(s[k]));
        return std::string(buf);
    };
    return ::testing::AssertionFailure() << "\"" << utf8 << "\" is not \"" << utf8Of(want) << "\": character " << k
                                         << " is " << at(got) << " where " << at(want) << " was expected";
}

// The expected comment of the list that an outcome reads: 1 the computer won,
// 2 the player won, anything else drawn.
inline std::u32string_view expectedComment(std::int16_t outcome, int index) {
    const std::size_t list = outcome == 1 ? 0 : outcome == 2 ? 1 : 2;
    return kExpectedComments[list][static_cast<std::size_t>(index)];
}

}  // namespace venmora::testing
