#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "board.h"
#include "canvas.h"
#include "host.h"

namespace venmora {

// The eleven pictures the game composes its screens from.
struct Pictures {
    IndexedImage Picture1;   // the board, 363 x 487
    IndexedImage Picture2;   // the four call banners
    IndexedImage Picture3;   // the player's hands, fingers up
    IndexedImage Picture4;   // the computer's hands, fingers down
    IndexedImage Picture5;   // the round result panels
    IndexedImage Picture6;   // the score pip
    IndexedImage Picture7;   // the match result texts
    IndexedImage Picture8;   // the computer's faces
    IndexedImage Picture9;   // the title logo
    IndexedImage Picture10;  // Picture3 mirrored
    IndexedImage Picture11;  // Picture4 mirrored
};

// The game window: the canvas, the pictures, Timer1 and the whole match state.
// The event entry points dispatch on `phase`; the procedures talk only through
// the fields, as the game always has.
class Form1 {
public:
    Form1(Host& host, Pictures pictures);

    // --- Event entry points ---------------------------------------------
    void Form_Load();
    void Form_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Timer1_Timer();
    void Form_Unload(std::int16_t& Cancel);
    void Picture1_Click();  // the start operation; only the end menu and the title press call it

    // --- Procedures -------------------------------------------------------
    void aite();
    void aitew();
    void cpsikou();
    void cpsikouni();  // the alternative withdrawal rule: offered, never called by play
    void cpsikousan();
    void hikome();
    void hozon();
    void kaisi();
    void serihu();
    void tokuten();
    void readrecords();
    void recordwin(std::int16_t mode);
    void recordloss(std::int16_t mode);
    void recorddraw(std::int16_t mode);

    // --- The match state ----------------------------------------------------
    std::int16_t phase = 0;
    std::int16_t youscore = 0;
    std::int16_t cpscore = 0;
    std::int16_t slidex = 0;
    std::int16_t tick = 0;
    std::int16_t pick = 0;
    std::int16_t cphand1 = 0;  // also parks cpsikou's draw, and serihu's comment index after a match
    std::int16_t cpkeep = 0;   // the withdrawal decision; tokuten also counts its pips in it
    std::int16_t cphand2 = 0;
    std::int16_t outcome = 0;
    std::string comment;
    std::int16_t youhand1 = 0;
    std::int16_t youhand2 = 0;
    std::int16_t wins[3] = {};
    std::int16_t losses[3] = {};
    std::int16_t draws[3] = {};
    std::int16_t beststreak[3] = {};
    std::int16_t streak[3] = {};
    std::string fileno;

    // --- What the platform shows ---------------------------------------------
    const Image& canvas() const { return canvas_; }
    bool timer1Enabled() const { return timer1Enabled_; }
    const Pictures& pictures() const { return pics_; }

private:
    // Branches of the entry points, one per row of the phase table.
    void titleMove(float X, float Y);
    void onehandPress(float X, float Y);
    void onehandTick();
    void roundResultTick(std::span<const board::Rect> hands, std::int16_t nextRoundPhase);
    void openingTick();
    void matchEnd();
    void matchOverTick();
    void endMenuMove(float X, float Y);
    void endMenuPress();
    void firstHandPress(float X, float Y);
    void secondHandPress(float X, float Y);
    void withdrawalPromptTick();
    void withdrawalPress(float X, float Y);
    void twohandTick();
    void drawTitleScreen();
    void printRecordLines(std::int16_t mode);

    // Drawing on the canvas.
    void refresh();
    void restore(const board::Rect& r);
    void copyOpaque(const IndexedImage& picture, int sx, int sy, int w, int h, int x, int y);
    void drawTransparent(const IndexedImage& sheet, const board::Cell& cell, int x, int y);
    void drawHand(const IndexedImage& sheet, std::int16_t hand, const board::Rect& place);
    void stamp(const IndexedImage& sheet, int sx, int sy, int w, int h, int x, int y);
    void fillBlackBox(int x1, int y1, int x2, int y2);
    void printText(int x, int y, int points, std::uint32_t colour, std::string_view text);

    void setTimer1(bool enabled);

    Host& host_;
    Pictures pics_;
    Image canvas_;
    bool timer1Enabled_ = false;
    bool recordsFileKept_ = false;  // the records file could not be read nor kept aside: no saves this run
};

// The hand button under a press, 1 to 3, or 0 when it hits none.
std::int16_t handButtonAt(float X, float Y);

// The top left corner of score pip i (1 to 24) of a side.
enum class PipSide { Player, Computer };
struct PipPlace {
    int x, y;
};
PipPlace pipPlace(PipSide side, int i);

// Where the window's outer top left corner goes, in twips, for a screen of the
// given size in twips: centred, by true division, so it may end in a half.
struct WindowPlace {
    double left, top;
};
WindowPlace centredPlace(double screenWidthTwips, double screenHeightTwips);

constexpr double kTwipsPerPixel = 15.0;
constexpr double kWindowWidthTwips = 5385.0;   // 359 pixels, frame and caption included
constexpr double kWindowHeightTwips = 7275.0;  // 485 pixels

}  // namespace venmora
