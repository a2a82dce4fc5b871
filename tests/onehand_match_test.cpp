// A whole one-hand match, headless, from the title screen to the end menu and
// into the next match, checked screen by screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "board.h"
#include "comments.h"
#include "fake_host.h"
#include "fixture_pictures.h"
#include "form1.h"
#include "records_on_disk.h"
#include "temp_dir.h"

namespace venmora {
namespace {

using testing::FakeHost;
using testing::fileValues;

enum class Banner { None, Start, Janken, Pon, Other };
enum class Panel { Buttons, Win, Lose, Draw, Black, Other };

// What the screen shows, read from a few key pixels of the last refreshed frame.
struct Screen {
    std::int16_t phase;
    bool timer;
    Banner banner;
    std::int16_t computerHand, playerHand;  // 0 for bare board
    Panel panel;
    int youPips, cpPips;
    friend bool operator==(const Screen&, const Screen&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Screen& s) {
        return os << "{phase " << s.phase << ", timer " << s.timer << ", banner " << static_cast<int>(s.banner)
                  << ", hands " << s.computerHand << "/" << s.playerHand << ", panel " << static_cast<int>(s.panel)
                  << ", pips " << s.youPips << "/" << s.cpPips << "}";
    }
};

class OneHandMatch : public testing::InFreshDir {
protected:
    FakeHost host;
    Pictures pics = testing::markedPictures();
    Form1 form{host, pics};

    std::uint32_t at(int x, int y) const { return host.lastFrame.at(x, y); }
    std::uint32_t figure(const IndexedImage& sheet, const board::Cell& c) const {
        return sheet.at(c.colourX + 30, c.colourY + 30);
    }
    std::int16_t handAt(const IndexedImage& sheet, const board::Rect& place) const {
        const std::uint32_t c = at(place.x + 30, place.y + 30);
        for (std::int16_t h = 1; h <= 3; ++h)
            if (c == figure(sheet, board::handCell(h))) return h;
        return c == pics.Picture1.at(place.x + 30, place.y + 30) ? 0 : -1;
    }
    int pipsOf(PipSide side) const {
        int n = 0;
        while (n < 24) {
            const PipPlace p = pipPlace(side, n + 1);
            if (at(p.x + 5, p.y + 5) != pics.Picture6.at(5, 5)) break;
            ++n;
        }
        return n;
    }
    Screen screen() const {
        Screen s{};
        s.phase = form.phase;
        s.timer = host.timerEnabled;  // what the machine was last told: it delivers the ticks
        const std::uint32_t b = at(185, 200);
        s.banner = b == figure(pics.Picture2, board::kJankenBanner) ? Banner::Janken
                   : b == figure(pics.Picture2, board::kPonBanner)  ? Banner::Pon
                   : b == figure(pics.Picture2, board::kStartBanner) ? Banner::Start
                   : b == pics.Picture1.at(185, 200)                 ? Banner::None
                                                                     : Banner::Other;
        s.computerHand = handAt(pics.Picture4, board::kOneHandComputer);
        s.playerHand = handAt(pics.Picture3, board::kOneHandPlayer);
        const std::uint32_t p = at(100, 420);
        s.panel = p == pics.Picture5.at(100, board::kWinPanelRow + 40)    ? Panel::Win
                  : p == pics.Picture5.at(100, board::kLosePanelRow + 40) ? Panel::Lose
                  : p == pics.Picture5.at(100, board::kDrawPanelRow + 40) ? Panel::Draw
                  : p == kBlack                                           ? Panel::Black
                  : p == pics.Picture1.at(100, 420)                       ? Panel::Buttons
                                                                          : Panel::Other;
        s.youPips = pipsOf(PipSide::Player);
        s.cpPips = pipsOf(PipSide::Computer);
        return s;
    }
    std::vector<std::string> takeSounds() {
        std::vector<std::string> s = host.sounds;
        host.sounds.clear();
        return s;
    }
};

struct Round {
    std::int16_t percent;       // cpsikou's draw, or -1 when it draws a plain hand
    std::int16_t computerHand;  // what that draw gives at these scores
    std::int16_t playerHand;
    Panel panel;
    int you, cp;  // the scores after the round
};

const float kButtonX[] = {0, 80, 180, 280};

TEST_F(OneHandMatch, FromTheTitleToTheEndMenuAndOnIntoTheNextMatch) {
    using B = Banner;
    using P = Panel;
    form.Form_Load();
    EXPECT_EQ(form.phase, 0);
    EXPECT_EQ(host.refreshCount, 1);

    // The title menu: a press with nothing highlighted does nothing, then one-hand mode is chosen.
    form.Form_MouseDown(1, 0, 150, 230);
    EXPECT_EQ(form.phase, 0);
    form.Form_MouseMove(0, 0, 150, 230);
    ASSERT_EQ(form.pick, 1);
    host.clearRecords();
    form.Form_MouseDown(1, 0, 150, 230);
    EXPECT_EQ(screen(), (Screen{1, true, B::Start, 0, 0, P::Buttons, 0, 0}));
    EXPECT_EQ(host.refreshCount, 11);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"kaisi.wav"});

    // The first tick: the banner slides out, the records of mode 1 and the first call.
    host.prints.clear();
    form.Timer1_Timer();
    EXPECT_EQ(screen(), (Screen{2, false, B::Janken, 0, 0, P::Buttons, 0, 0}));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"janken.wav"});
    ASSERT_EQ(host.prints.size(), 2u);
    EXPECT_EQ(host.prints[0].text, "0勝 0敗 0分  最高 0連勝");
    EXPECT_EQ(host.prints[1].text, "只今 0連勝中");

    const Round rounds[] = {
        {0, 2, 1, P::Win, 3, 2},     // 0:0, 20/40/40: scissors; rock wins 3
        {40, 3, 2, P::Win, 7, 4},    // paper; scissors wins 4
        {80, 1, 1, P::Draw, 8, 5},   // rock; a draw
        {80, 1, 3, P::Win, 13, 7},   // rock; paper wins 5
        {0, 2, 3, P::Lose, 15, 11},  // scissors beats paper: 2 and 4
        {40, 3, 2, P::Win, 19, 13},  // 15:11 is still the first rule's row
        {-1, 2, 2, P::Draw, 20, 14}, // 19 draws a plain hand; scissors each, exactly 20
    };
    int youBefore = 0, cpBefore = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE("round to " + std::to_string(r.you) + ":" + std::to_string(r.cp));
        // A press beside the buttons picks nothing and leaves the call on screen.
        const int refreshes = host.refreshCount;
        form.Form_MouseDown(1, 0, 130, 420);
        EXPECT_EQ(form.pick, 0);
        EXPECT_EQ(host.refreshCount, refreshes);

        if (r.percent >= 0) {
            host.rng.percents = {r.percent};
        } else {
            host.rng.hands = {r.computerHand};
        }
        form.Form_MouseDown(1, 0, kButtonX[r.playerHand], 430);
        EXPECT_EQ(screen(), (Screen{3, true, B::Pon, r.computerHand, r.playerHand, r.panel, youBefore, cpBefore}));
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"pon3.wav"});
        EXPECT_EQ(host.rng.percents.size() + host.rng.hands.size(), 0u);  // cpsikou took exactly its draw

        form.Form_MouseDown(1, 0, kButtonX[1], 430);  // a press in phase 3 waits for nothing
        form.Timer1_Timer();
        EXPECT_EQ(screen(), (Screen{3, true, B::Pon, r.computerHand, r.playerHand, r.panel, r.you, r.cp}));
        EXPECT_TRUE(takeSounds().empty());

        if (r.you < 20 && r.cp < 20) {
            form.Timer1_Timer();
            EXPECT_EQ(screen(), (Screen{2, false, B::Janken, 0, 0, P::Buttons, r.you, r.cp}));
            EXPECT_EQ(takeSounds(), std::vector<std::string>{"janken.wav"});
        }
        youBefore = r.you;
        cpBefore = r.cp;
    }

    // 20 to 14: the player has won, at the second tick, after the pips.
    host.rng.comments = {3};
    host.prints.clear();
    form.Timer1_Timer();
    EXPECT_EQ(screen(), (Screen{4, true, B::None, 0, 0, P::Black, 20, 14}));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"omigoto2.wav"});
    EXPECT_EQ(at(100 + 10, 172 + 10), kBlack);                // the angry face
    EXPECT_EQ(at(160 + 10, 172 + 10), pics.Picture1.at(170, 182));
    EXPECT_EQ(at(35, 55), pics.Picture7.at(30, 8));           // "YOU WIN!"
    ASSERT_EQ(host.prints.size(), 1u);
    EXPECT_EQ(host.prints[0].text, "敗因は調整不足です");
    EXPECT_EQ(form.outcome, 2);
    EXPECT_EQ(fileValues(), (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0, 1, 0}));

    // The comment stays two ticks, then the end menu.
    form.Form_MouseMove(0, 0, 60, 420);
    form.Timer1_Timer();
    EXPECT_EQ(screen(), (Screen{4, true, B::None, 0, 0, P::Black, 20, 14}));
    host.prints.clear();
    form.Timer1_Timer();
    EXPECT_EQ(screen(), (Screen{5, false, B::None, 0, 0, P::Black, 20, 14}));
    ASSERT_EQ(host.prints.size(), 3u);
    EXPECT_EQ(form.pick, 2);  // still the last hand, scissors: a press now would quit

    // "もう１回": a new one-hand match at 0 to 0, whose records count the one just won.
    form.Form_MouseMove(0, 0, 60, 420);
    ASSERT_EQ(form.pick, 1);
    form.Form_MouseDown(1, 0, 60, 420);
    EXPECT_EQ(screen(), (Screen{1, true, B::Start, 0, 0, P::Buttons, 0, 0}));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"kaisi.wav"});
    EXPECT_EQ(std::make_tuple(form.youscore, form.cpscore, form.outcome, form.tick, form.slidex),
              std::make_tuple(0, 0, 0, 0, 0));
    host.prints.clear();
    form.Timer1_Timer();
    EXPECT_EQ(screen(), (Screen{2, false, B::Janken, 0, 0, P::Buttons, 0, 0}));
    ASSERT_EQ(host.prints.size(), 2u);
    EXPECT_EQ(host.prints[0].text, "1勝 0敗 0分  最高 1連勝");
    EXPECT_EQ(host.prints[1].text, "只今 1連勝中");
    EXPECT_FALSE(host.ended);
    EXPECT_TRUE(host.messageBoxes.empty());
}

}  // namespace
}  // namespace venmora
