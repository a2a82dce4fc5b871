// The computer's comments at a match end, and `serihu`, which picks and prints one.
#include "comments.h"

#include "form1.h"

namespace venmora {

// Every sign here is full-width except the "!?" that ends the drawn list's tenth line.
const std::array<CommentList, 3> kComments = {{
    // the computer won
    {{
        "ふっ、修行がたりないな・・・",
        "今のおまえに勝ち目は無い",
        "これがじゃんけん道とういうもの",  // "とういう" is the game's own wording, kept
        "俺は巨大な壁になる",
        "センスは良いようだが・・・",
        "人生楽あれば苦ありさ",
        "頑張れ、若造！",
        "最後は経験の差だね",
        "もの足りぬ！",
        "もはや私に敵はいない",
        "肩でも揉んでもらおうか",
        "半分の力で勝っちゃった・・・",
    }},
    // the player won
    {{
        "己に負けた・・・",
        "小者が喜んでおるわい",
        "それがどうした",
        "敗因は調整不足です",
        "ナイスまぐれ！",
        "あそこでグーを出していれば",
        "あれは正夢だったか！",
        "おごれる平家久しからず",
        "練習はここまでね",
        "にくいねーこのー",
        "オ～マイガー",
        "ＩＴ革命にやられた！",
    }},
    // drawn
    {{
        "くっ、負けも同然",
        "まあ、痛み分けということで",
        "情けをかけたか・・・",
        "何事も中庸が大事じゃ",
        "とどめを刺しそこねたわい",
        "一杯やってくか？",
        "まさに泥（ドロー）試合",
        "ローマは一日にしてならず",
        "仲良くお付き合いか",
        "これが噂のアルデンテ!?",
        "君は引き分けで満足なのか？",
        "とりあえずこんなもんか",
    }},
}};

const CommentList& commentListFor(std::int16_t outcome) {
    if (outcome == 1) return kComments[0];
    if (outcome == 2) return kComments[1];
    return kComments[2];
}

void Form1::serihu() {
    // The index is parked in cphand1, as the game always did; the next round overwrites it.
    cphand1 = host_.random().commentIndex();
    comment = std::string(commentListFor(outcome)[static_cast<std::size_t>(cphand1)]);
    printText(25, 410, 14, kWhite, comment);
}

}  // namespace venmora
