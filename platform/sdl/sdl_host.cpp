#include "sdl_host.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "form1.h"
#include "picture_files.h"
#include "surface_copy.h"

namespace venmora {
namespace {

constexpr auto kTimerInterval = std::chrono::milliseconds(1000);
// How long the audio device stays open after the last sound has ended: long
// enough to bridge the pauses of a match, short enough to let an idle game sleep.
constexpr auto kSoundLinger = std::chrono::milliseconds(1000);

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

std::int16_t shiftCode() {
    const SDL_Keymod mod = SDL_GetModState();
    int code = 0;
    if (mod & KMOD_SHIFT) code |= 1;
    if (mod & KMOD_CTRL) code |= 2;
    if (mod & KMOD_ALT) code |= 4;
    return static_cast<std::int16_t>(code);
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::create(std::string& error) {
    // The window's surface is plain memory sent to the X server: no GPU renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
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
    return std::unique_ptr<SdlHost>(new SdlHost(window));
}

SdlHost::SdlHost(SDL_Window* window)
    : window_(window), random_(makeClockRandom()), sound_(std::make_unique<SoundPlayer>()) {
    SDL_DisplayMode mode{};
    int hz = 0;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        screenW_ = mode.w;
        screenH_ = mode.h;
        hz = mode.refresh_rate;
    }
    if (hz <= 0) hz = 60;
    frame_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000 / hz));
    wakeEvent_ = SDL_RegisterEvents(2);
    soundEndedEvent_ = wakeEvent_ + 1;
    sound_->setFinishedEvent(soundEndedEvent_);
}

SdlHost::~SdlHost() {
    sound_.reset();
    text_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlHost::setIcon(const std::string& pngFile) {
    Image icon;
    std::string error;
    if (!loadIcon(pngFile, icon, error)) {
        std::fprintf(stderr, "venmora: %s\n", error.c_str());
        return;
    }
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                                  icon.width * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
}

double SdlHost::screenWidthTwips() const { return screenW_ * kTwipsPerPixel; }
double SdlHost::screenHeightTwips() const { return screenH_ * kTwipsPerPixel; }

void SdlHost::setWindowLeft(double twips) {
    leftTwips_ = twips;
    placeWindow();
}

void SdlHost::setWindowTop(double twips) {
    topTwips_ = twips;
    placeWindow();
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
    SDL_ShowWindow(window_);
    visible_ = true;
    // Only a mapped window knows its frame.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && (top || left)) placeWindow();
    present(*canvas_);
}

void SdlHost::refresh(const Image& canvas) {
    canvas_ = &canvas;
    if (visible_) present(canvas);
}

void SdlHost::print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) {
    if (text_) text_->print(canvas, x, y, points, colour, utf8);
    printed_ = true;
}

// Each present is one whole displayed frame, never more than one per frame of
// the display, so an animation runs at the display's pace.
void SdlHost::present(const Image& canvas) {
    printed_ = false;
    const Clock::time_point due = lastPresent_ + frame_;
    if (Clock::now() < due) std::this_thread::sleep_until(due);
    lastPresent_ = Clock::now();

    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    copyCanvasToSurface(canvas, surface);
    SDL_UpdateWindowSurface(window_);
}

void SdlHost::presentIfPrinted() {
    if (printed_ && form_) present(form_->canvas());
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
    form_->Timer1_Timer();
    presentIfPrinted();
}

void SdlHost::closeSoundIfDue() {
    if (!soundQuietAt_ || Clock::now() < *soundQuietAt_) return;
    soundQuietAt_.reset();
    sound_->closeIfQuiet();
}

bool SdlHost::waitEvent(SDL_Event& e) {
    std::optional<Clock::time_point> deadline = soundQuietAt_;
    if (timerOn_ && (!deadline || nextTick_ < *deadline)) deadline = nextTick_;
    if (!deadline) return SDL_WaitEvent(&e) == 1;
    const auto left = *deadline - Clock::now();
    if (left <= Clock::duration::zero()) return SDL_PollEvent(&e) == 1;
    // Rounded up, so that the wait never ends just before the deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return SDL_WaitEventTimeout(&e, static_cast<int>(ms)) == 1;
}

void SdlHost::dispatch(const SDL_Event& e, bool modal) {
    switch (e.type) {
    case SDL_QUIT:
        closeRequested(modal);
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED && canvas_) present(*canvas_);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested(modal);
        return;
    case SDL_MOUSEBUTTONDOWN:
        if (modal) return;
        form_->Form_MouseDown(buttonCode(e.button.button), shiftCode(), static_cast<float>(e.button.x),
                              static_cast<float>(e.button.y));
        presentIfPrinted();
        return;
    case SDL_MOUSEMOTION:
        if (modal) return;
        form_->Form_MouseMove(buttonMask(e.motion.state), shiftCode(), static_cast<float>(e.motion.x),
                              static_cast<float>(e.motion.y));
        presentIfPrinted();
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
    form_->Form_Unload(cancel);
    presentIfPrinted();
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

// SDL's box blocks its caller, so it runs on a helper thread while this loop
// goes on delivering ticks and dropping the window's presses and moves.
namespace {

struct NoticeBox {
    std::string message;
    SDL_Window* parent;
    std::uint32_t wakeEvent;
    std::atomic<bool> done{false};
};

// An SDL thread rather than a std::thread: SDL frees its per-thread data only for its own.
int showNoticeBox(void* arg) {
    auto* box = static_cast<NoticeBox*>(arg);
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData data{0, box->parent, "Venmora", box->message.c_str(), 1, &ok, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        std::fprintf(stderr, "venmora: cannot show the notice \"%s\": %s\n", box->message.c_str(), SDL_GetError());
    box->done.store(true);
    SDL_Event e{};
    e.type = box->wakeEvent;
    SDL_PushEvent(&e);
    return 0;
}

}  // namespace

// SDL's box blocks its caller, so it runs on a helper thread while this loop
// goes on delivering ticks and dropping the window's presses and moves.
void SdlHost::messageBox(std::string_view text) {
    NoticeBox box{std::string(text), window_, wakeEvent_};
    SDL_Thread* thread = SDL_CreateThread(showNoticeBox, "notice", &box);
    if (!thread) {
        showNoticeBox(&box);
        return;
    }
    // The program never ends while the box is open: this returns only once it has closed.
    while (!box.done.load()) {
        SDL_Event e;
        if (waitEvent(e)) dispatch(e, true);
        tickIfDue();
        closeSoundIfDue();
    }
    SDL_WaitThread(thread, nullptr);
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
