#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame_pacer.h"
#include "host.h"
#include "sound.h"
#include "text_renderer.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace venmora {

class Form1;

// The real platform: one SDL window whose surface shows the canvas, Timer1 on
// the event loop's deadline, sounds on SDL_mixer, the notice as a small modal
// window of its own. SIGTERM, SIGINT, SIGHUP and a lost display end the game as
// its close command does, without waiting on the notice.
class SdlHost final : public Host, private FramePacer::Screen {
public:
    using Clock = std::chrono::steady_clock;

    // The environment the window is made under. It is changed here, so this
    // runs before any other thread starts: one reading the environment while it
    // is set may read freed memory.
    static void setEnvironment();
    // Opens the display and creates the window, hidden; null with `error` set on
    // failure. setEnvironment() has run before.
    static std::unique_ptr<SdlHost> create(std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // The face that prints the game's text; set before Load.
    void setTextRenderer(std::unique_ptr<TextRenderer> text) { text_ = std::move(text); }
    // The window's icon, 0xAARRGGBB; an empty one leaves the window without.
    void setIcon(Image icon);

    // Shows the window with what Load drew on the canvas.
    void show(Form1& form);
    // The event loop, until the window is closed or the game ends itself.
    void run(Form1& form);

    double screenWidthTwips() const override;
    double screenHeightTwips() const override;
    void setWindowLeft(double twips) override;
    void setWindowTop(double twips) override;
    void refresh(const Image& canvas) override;
    void print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) override;
    void setTimerEnabled(bool enabled) override;
    void sndPlaySound(const char* file, unsigned flags) override;
    void messageBox(std::string_view text) override;
    void endProgram() override;
    RandomSource& random() override;

    // The client area shows x 0 to 351 and y 0 to 468 of the canvas.
    static constexpr int kClientWidth = 352;
    static constexpr int kClientHeight = 469;

private:
    explicit SdlHost(SDL_Window* window);

    // FramePacer::Screen: the window's surface.
    FramePacer::TimePoint now() override;
    void sleepUntil(FramePacer::TimePoint when) override;
    void present(const Image& frame) override;

    void placeWindow();
    // One event to the game; presses and moves are dropped while `modal`.
    void dispatch(const SDL_Event& e, bool modal);
    void closeRequested(bool modal);
    // One handler of the game, for the pacing of what it shows.
    template <class Handler>
    void runHandler(Handler&& handler);
    // Shows a frame that has come due, then waits for one event, the next
    // tick or the next frame to show; true if an event came.
    bool waitEvent(SDL_Event& e);
    // Delivers one tick if one is due, however many fell due while the game was busy.
    void tickIfDue();
    // Closes the audio device once the last sound has been over for a while.
    void closeSoundIfDue();

    SDL_Window* window_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<SoundPlayer> sound_;
    Form1* form_ = nullptr;
    const Image* canvas_ = nullptr;  // what the window shows, for repaints
    bool visible_ = false;

    int screenW_ = 0, screenH_ = 0;
    double leftTwips_ = 0, topTwips_ = 0;
    bool placed_ = false;  // the game has placed the window

    bool timerOn_ = false;
    Clock::time_point nextTick_{};
    bool quit_ = false;
    bool closing_ = false;
    FramePacer pacer_;
    std::FILE* presentLog_ = nullptr;  // for the benchmarks: when each frame went on screen
    std::uint32_t soundEndedEvent_ = 0;
    std::optional<Clock::time_point> soundQuietAt_;  // when to close the quiet audio device

    // Ending without the player: by a signal or with the display gone.
    void watchForEnds();
    void endBySignal();
    void displayLost();
    SDL_Surface* iconSurface();
    std::uint32_t signalEvent_ = 0;
    std::atomic<bool> endPending_{false};  // a signal came; set on the signal thread
    bool answerAtOnce_ = false;  // nobody is there to answer the notice
    bool inNotice_ = false;      // messageBox is waiting on the notice
    Image icon_;  // 0xAARRGGBB, also the notice's icon
};

}  // namespace venmora
