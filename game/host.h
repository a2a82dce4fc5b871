#pragma once
#include <cstdint>
#include <string_view>

#include "canvas.h"
#include "random_source.h"

namespace venmora {

// Everything the game needs from the machine it runs on. The SDL backend is
// the real one; the tests use a double that records what the game asked for.
class Host {
public:
    virtual ~Host() = default;

    // The whole screen, in twips, for centring the window.
    virtual double screenWidthTwips() const = 0;
    virtual double screenHeightTwips() const = 0;
    // The window's outer left and top edges, in twips; set left first, then top.
    virtual void setWindowLeft(double twips) = 0;
    virtual void setWindowTop(double twips) = 0;

    // Show the whole canvas now.
    virtual void refresh(const Image& canvas) = 0;

    // One line of text with its top left corner at (x,y), in points at 96 dpi,
    // transparent background, unsmoothed glyphs.
    virtual void print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) = 0;

    // Timer1: a tick every 1000 ms while enabled, the first 1000 ms after switching on.
    virtual void setTimerEnabled(bool enabled) = 0;

    // Start a wave file by bare name; returns at once unless flags ask to wait.
    // A new sound cuts off the one playing; a file that can't play is silence.
    virtual void sndPlaySound(const char* file, unsigned flags) = 0;

    // A modal box with one OK button, captioned "Venmora". Ticks of Timer1 may be
    // delivered to the game while it is open; presses and moves are not.
    virtual void messageBox(std::string_view text) = 0;

    // End the program at once, with no further handler.
    virtual void endProgram() = 0;

    virtual RandomSource& random() = 0;
};

constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;

// Plays a sound by bare file name; a wait flag of 0 returns at once.
void playwave(Host& host, const char* file, std::int16_t wait);

}  // namespace venmora
