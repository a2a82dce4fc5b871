#include "sdl_host.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "form1.h"
#include "notice_window.h"
#include "picture_files.h"
#include "signals.h"
#include "surface_copy.h"
#include "x11_window.h"

namespace venmora {
namespace {

constexpr auto kTimerInterval = std::chrono::milliseconds(1000);
// How long the audio device stays open after the last sound has been mixed:
// long enough for the server to play out what it still holds of it. Closed,
// the next sound is at the server some 6 ms after its start; on a device left
// open it waits behind the buffers already made, up to 19 ms.
constexpr auto kSoundLinger = std::chrono::milliseconds(100);

// The game's window class, and its notice's: the desktop entry names it.
constexpr const char* kWindowClass = "io.venmora.Venmora";

// The host whose game a lost display ends.
SdlHost* liveHost = nullptr;

int twipsToPixels(double twips) { return static_cast<int>(std::floor(twips / kTwipsPerPixel + 0.5)); }

// The game's button and shift codes: left 1, right 2, middle 4; shift 1, ctrl 2, alt 4.
std::int16_t buttonCode(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    case SDL_BUTTON_X1: return 8;
    default: return 16;
    }
}

std::int16_t buttonMask(Uint32 state) {
    int mask = 0;
    if (state & SDL_BUTTON_LMASK) mask |= 1;
    if (state & SDL_BUTTON_RMASK) mask |= 2;
    if (state & SDL_BUTTON_MMASK) mask |= 4;
    return static_cast<std::int16_t>(mask);
}

// One frame of the display; 60 Hz where the display does not say.
std::chrono::steady_clock::duration displayFrame() {
    SDL_DisplayMode mode{};
    int hz = 0;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0) hz = 60;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(1'000'000'000 / hz));
}

std::int16_t shiftCode() {
    const SDL_Keymod mod = SDL_GetModState();
    int code = 0;
    if (mod & KMOD_SHIFT) code |= 1;
    if (mod & KMOD_CTRL) code |= 2;
    if (mod & KMOD_ALT) code |= 4;
    return static_cast<std::int16_t>(code);
}

}  // namespace

void SdlHost::setEnvironment() {
    // Unless the user names another, a class that does not hang on the program's file name.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
}

std::unique_ptr<SdlHost> SdlHost::create(std::string& error) {
    // The window's surface is plain memory sent to the X server: no GPU renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The end signals are taken by a thread of ours (signals.h); SDL would make them a close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that gives the window the focus is a press like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a desktop SDL falls back to drivers that show nothing (the console,
    // offscreen); a game nobody can see would wait for ever. Asked for by name,
    // any driver goes.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool desktop = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    if (!desktop && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = std::string("cannot open the display: no X11 or Wayland display (DISPLAY is ") +
                (SDL_getenv("DISPLAY") ? std::string("\"") + SDL_getenv("DISPLAY") + "\"" : std::string("not set")) +
                ")";
        SDL_Quit();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Venmora", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kClientWidth,
                                          kClientHeight, SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlHost> host(new SdlHost(window));
    host->watchForEnds();
    return host;
}

SdlHost::SdlHost(SDL_Window* window)
    : window_(window),
      random_(makeClockRandom()),
      sound_(std::make_unique<SoundPlayer>()),
      pacer_(*this, displayFrame()) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        screenW_ = mode.w;
        screenH_ = mode.h;
    }
    if (const char* log = SDL_getenv("VENMORA_BENCH_PRESENT_LOG"); log && *log) {
        presentLog_ = std::fopen(log, "w");
        // Line by line: the benchmark may end the game by a signal.
        if (presentLog_) std::setvbuf(presentLog_, nullptr, _IOLBF, 0);
    }
    // The surface's shared memory is set up now, while the font and the
    // pictures are still being read, rather than on the first show.
    SDL_GetWindowSurface(window_);
    soundEndedEvent_ = SDL_RegisterEvents(1);
    sound_->setFinishedEvent(soundEndedEvent_);
}

SdlHost::~SdlHost() {
    if (presentLog_) std::fclose(presentLog_);
    end_signals::stop();
    form_ = nullptr;  // gone before the host
    sound_.reset();
    text_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
    liveHost = nullptr;
}

void SdlHost::setIcon(Image icon) {
    icon_ = std::move(icon);
    if (SDL_Surface* surface = iconSurface()) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
}

SDL_Surface* SdlHost::iconSurface() {
    if (icon_.empty()) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(icon_.pixels.data(), icon_.width, icon_.height, 32, icon_.width * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

double SdlHost::screenWidthTwips() const { return screenW_ * kTwipsPerPixel; }
double SdlHost::screenHeightTwips() const { return screenH_ * kTwipsPerPixel; }

// Before the show only the last place counts: the window moves there once,
// as it is shown, rather than once for each coordinate.
void SdlHost::setWindowLeft(double twips) {
    leftTwips_ = twips;
    placed_ = true;
    if (visible_) placeWindow();
}

void SdlHost::setWindowTop(double twips) {
    topTwips_ = twips;
    placed_ = true;
    if (visible_) placeWindow();
}

// The game places the window's outer corner; SDL places the client area, so
// the frame is added where the window manager tells us its size.
void SdlHost::placeWindow() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    SDL_SetWindowPosition(window_, twipsToPixels(leftTwips_) + left, twipsToPixels(topTwips_) + top);
}

void SdlHost::show(Form1& form) {
    form_ = &form;
    if (!canvas_) canvas_ = &form.canvas();
    if (placed_) placeWindow();
    SDL_ShowWindow(window_);
    visible_ = true;
    // Only a mapped window knows its frame.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (placed_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && (top || left))
        placeWindow();
    pacer_.showNow(*canvas_);
}

void SdlHost::refresh(const Image& canvas) {
    canvas_ = &canvas;
    if (visible_) pacer_.refresh(canvas);
}

void SdlHost::print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) {
    if (text_) text_->print(canvas, x, y, points, colour, utf8);
    pacer_.printed();
}

FramePacer::TimePoint SdlHost::now() { return Clock::now(); }

// A game that is being ended finishes its animation unpaced: no one watches it.
void SdlHost::sleepUntil(FramePacer::TimePoint when) {
    if (!endPending_.load()) std::this_thread::sleep_until(when);
}

// One whole frame on the screen.
void SdlHost::present(const Image& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    copyCanvasToSurface(frame, surface);
    SDL_UpdateWindowSurface(window_);
    if (presentLog_)
        std::fprintf(presentLog_, "%lld\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count()));
}

template <class Handler>
void SdlHost::runHandler(Handler&& handler) {
    const std::uint64_t outer = pacer_.handlerBegins();
    handler();
    pacer_.handlerEnds(outer, form_->canvas());
}

void SdlHost::setTimerEnabled(bool enabled) {
    // Switching on counts a full interval from now; switching on again while on changes nothing.
    if (enabled && !timerOn_) nextTick_ = Clock::now() + kTimerInterval;
    timerOn_ = enabled;
}

void SdlHost::tickIfDue() {
    if (!timerOn_ || !form_) return;
    const Clock::time_point now = Clock::now();
    if (now < nextTick_) return;
    while (nextTick_ <= now) nextTick_ += kTimerInterval;
    runHandler([&] { form_->Timer1_Timer(); });
}

void SdlHost::closeSoundIfDue() {
    if (!soundQuietAt_ || Clock::now() < *soundQuietAt_) return;
    soundQuietAt_.reset();
    sound_->closeIfQuiet();
}

bool SdlHost::waitEvent(SDL_Event& e) {
    pacer_.showDue();
    std::optional<Clock::time_point> deadline = soundQuietAt_;
    if (timerOn_ && (!deadline || nextTick_ < *deadline)) deadline = nextTick_;
    if (const auto frame = pacer_.due(); frame && (!deadline || *frame < *deadline)) deadline = *frame;
    if (!deadline) return SDL_WaitEvent(&e) == 1;
    const auto left = *deadline - Clock::now();
    if (left <= Clock::duration::zero()) return SDL_PollEvent(&e) == 1;
    // Rounded up, so that the wait never ends just before the deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return SDL_WaitEventTimeout(&e, static_cast<int>(ms)) == 1;
}

void SdlHost::dispatch(const SDL_Event& e, bool modal) {
    if (signalEvent_ != 0 && e.type == signalEvent_) return endBySignal();
    switch (e.type) {
    case SDL_QUIT:
        closeRequested(modal);
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED && canvas_ && visible_) pacer_.repaint(*canvas_);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested(modal);
        return;
    case SDL_MOUSEBUTTONDOWN:
        if (modal) return;
        runHandler([&] {
            form_->Form_MouseDown(buttonCode(e.button.button), shiftCode(), static_cast<float>(e.button.x),
                                  static_cast<float>(e.button.y));
        });
        return;
    case SDL_MOUSEMOTION:
        if (modal) return;
        runHandler([&] {
            form_->Form_MouseMove(buttonMask(e.motion.state), shiftCode(), static_cast<float>(e.motion.x),
                                  static_cast<float>(e.motion.y));
        });
        return;
    default:
        if (e.type == soundEndedEvent_) soundQuietAt_ = Clock::now() + kSoundLinger;
        return;
    }
}

// The window's close command runs Unload once; a close asked while the notice
// is open is the same close, already under way.
void SdlHost::closeRequested(bool modal) {
    if (modal || closing_) return;
    closing_ = true;
    std::int16_t cancel = 0;
    runHandler([&] { form_->Form_Unload(cancel); });
    if (cancel == 0)
        quit_ = true;
    else
        closing_ = false;
}

void SdlHost::run(Form1& form) {
    form_ = &form;
    // The audio device opens with the first sound: an open device keeps SDL's
    // audio thread running even while paused, and the title screen is silent.
    while (!quit_) {
        SDL_Event e;
        if (waitEvent(e)) dispatch(e, false);
        if (quit_) break;
        tickIfDue();
        closeSoundIfDue();
    }
}

void SdlHost::sndPlaySound(const char* file, unsigned flags) { sound_->play(file, (flags & SND_ASYNC) == 0); }

void SdlHost::messageBox(std::string_view text) {
    if (answerAtOnce_) return;
    inNotice_ = true;
    // On top and with the focus, whichever window had it when the close came:
    // the game's window comes up first, the notice over it.
    SDL_RaiseWindow(window_);
    std::string error;
    SDL_Surface* icon = iconSurface();
    std::unique_ptr<NoticeWindow> notice = NoticeWindow::open(window_, text_.get(), icon, text, error);
    if (icon) SDL_FreeSurface(icon);
    if (!notice) {
        std::fprintf(stderr, "venmora: cannot show the notice \"%.*s\": %s\n", static_cast<int>(text.size()),
                     text.data(), error.c_str());
    } else {
        // Ticks go on while it is open; the game's window takes no presses or moves.
        while (!notice->answered() && !answerAtOnce_) {
            SDL_Event e;
            if (waitEvent(e) && !notice->take(e)) dispatch(e, true);
            tickIfDue();
            closeSoundIfDue();
        }
        notice.reset();
    }
    inNotice_ = false;
}

void SdlHost::watchForEnds() {
    signalEvent_ = SDL_RegisterEvents(1);
    const std::uint32_t type = signalEvent_;
    std::atomic<bool>* pending = &endPending_;
    end_signals::start([type, pending](int sig) {
        pending->store(true);
        SDL_Event e{};
        e.type = type;
        e.user.code = sig;
        SDL_PushEvent(&e);
    });
    liveHost = this;
    x11::onDisplayLost([] {
        if (liveHost) liveHost->displayLost();
    });
}

// A signal ends the game as its close command does, with nobody there to
// answer the notice: it is answered at once, or taken away if it is open.
void SdlHost::endBySignal() {
    answerAtOnce_ = true;
    if (!closing_ && !quit_) closeRequested(false);
}

// Xlib's last call before the program ends: what a close would save is saved,
// unless the game has saved already (the close is done, or stopped only at the
// notice, which changes nothing before it is answered) or was ended by its
// end menu, which saves nothing.
void SdlHost::displayLost() {
    answerAtOnce_ = true;
    const bool save = form_ && !quit_ && (!closing_ || inNotice_);
    quit_ = true;
    if (save) {
        std::int16_t cancel = 0;
        form_->Form_Unload(cancel);
    }
    const char* display = SDL_getenv("DISPLAY");
    std::fprintf(stderr, "venmora: lost the connection to the display %s; the game has ended%s\n",
                 display ? display : "", save ? ", its records saved" : "");
}

void SdlHost::endProgram() { quit_ = true; }

RandomSource& SdlHost::random() { return *random_; }

}  // namespace venmora

// libdbus, which SDL starts with the video, keeps a buffer to the end; it is not ours to free.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENMORA_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VENMORA_LEAK_CHECKED 1
#endif
#ifdef VENMORA_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
