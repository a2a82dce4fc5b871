/*
 * Shows a message with an OK button in a small modal window and records when the user has answered
 * it. open() measures the message and the caption, works out the layout, creates the window hidden
 * at that size, then shows and paints it. The picture is kept in face_: draw() renders it, paint()
 * copies it to the window, and press() runs both when the button changes state. The caller passes
 * events to take() until answered() is true, and handles itself those that take() turns down.
 */
#include "notice_window.h"

#include <SDL.h>

#include <algorithm>

#include "surface_copy.h"
#include "text_renderer.h"
#include "x11_window.h"

namespace venmora {
namespace {

// Measuring and drawing share this size, so the measured extents hold for the text as drawn.
constexpr int kPoints = 12;
constexpr int kMargin = 28;       // left and right of the text
constexpr int kTop = 22;          // above the text
constexpr int kGap = 20;          // between the text and the button
constexpr int kBottom = 14;       // below the button
constexpr int kMinWidth = 220;
constexpr int kButtonW = 80, kButtonH = 26;

constexpr std::uint32_t kFace = rgb(240, 240, 240);
constexpr std::uint32_t kButtonFace = rgb(225, 225, 225);
constexpr std::uint32_t kButtonDown = rgb(204, 228, 247);
constexpr std::uint32_t kButtonEdge = rgb(0, 84, 153);

struct Extent {
    int w = 0, h = 0;
};

// The font says nothing of its widths: print once aside and look.
Extent measure(TextRenderer* text, std::string_view utf8) {
    // With no renderer the extent is 0 x 0, and layout() still gives a window of 220 x 98 with its
    // button.
    if (!text) return {};
    // The scratch image bounds the result: no extent exceeds 640 x 64.
    Image scratch(640, 64, kBlack);
    text->print(scratch, 0, 0, kPoints, kWhite, utf8);
    Extent e;
    for (int y = 0; y < scratch.height; ++y)
        for (int x = 0; x < scratch.width; ++x)
            if (scratch.at(x, y) != kBlack) {
                // One past the furthest lit pixel, counted from the print origin: a last lit
                // column of 99 gives a width of 100.
                e.w = std::max(e.w, x + 1);
                e.h = std::max(e.h, y + 1);
            }
    return e;
}

bool answerKey(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
}

// Clipped to the image, so a rectangle partly or wholly outside it is safe to pass.
void fill(Image& image, int x, int y, int w, int h, std::uint32_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + h, image.height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, image.width); ++col) image.at(col, row) = colour;
}

using Layout = NoticeWindow::Layout;

// A message of 300 x 14 gives a text height of 16 (the floor, 12 * 4 / 3), a window of 356 x 98,
// the text at x 28 and the button at 138, 58. One 100 wide is widened to 220, with the text at x
// 60.
Layout layout(Extent message, Extent ok) {
    const int textH = std::max(message.h, kPoints * 4 / 3);
    Layout l{};
    l.width = std::max(message.w + 2 * kMargin, kMinWidth);
    l.height = kTop + textH + kGap + kButtonH + kBottom;
    l.textX = (l.width - message.w) / 2;
    l.textY = kTop;
    l.buttonX = (l.width - kButtonW) / 2;
    l.buttonY = kTop + textH + kGap;
    l.okX = l.buttonX + (kButtonW - ok.w) / 2;
    l.okY = l.buttonY + (kButtonH - ok.h) / 2;
    return l;
}

}  // namespace

std::unique_ptr<NoticeWindow> NoticeWindow::open(SDL_Window* parent, TextRenderer* text, SDL_Surface* icon,
                                                 std::string_view message, std::string& error) {
    const Layout drawn = layout(measure(text, message), measure(text, "OK"));
    int px = 0, py = 0, pw = 0, ph = 0;
    SDL_GetWindowPosition(parent, &px, &py);
    SDL_GetWindowSize(parent, &pw, &ph);
    SDL_Window* window = SDL_CreateWindow("Venmora", px + (pw - drawn.width) / 2, py + (ph - drawn.height) / 2,
                                          drawn.width, drawn.height, SDL_WINDOW_HIDDEN);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    if (icon) SDL_SetWindowIcon(window, icon);
    // Transient for the game's window: every window manager keeps it above that one.
    SDL_SetWindowModalFor(window, parent);
    // Set while the window is still hidden, so that it is already a dialog when it is first
    // mapped.
    x11::markModalDialog(window);

    // From here the notice owns the window, and its destructor destroys it. The renderer is only
    // borrowed and must outlive the notice; the message is copied, as each press draws it again.
    std::unique_ptr<NoticeWindow> notice(new NoticeWindow(window, text, message, drawn));
    SDL_ShowWindow(window);
    notice->paint();
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    return notice;
}

NoticeWindow::NoticeWindow(SDL_Window* window, TextRenderer* text, std::string_view message, const Layout& layout)
    : window_(window), id_(SDL_GetWindowID(window)), text_(text), message_(message), layout_(layout) {
    draw();
}

void NoticeWindow::draw() {
    const Layout& l = layout_;
    face_ = Image(l.width, l.height, kFace);
    if (text_) text_->print(face_, l.textX, l.textY, kPoints, kBlack, message_);
    fill(face_, l.buttonX, l.buttonY, kButtonW, kButtonH, kButtonEdge);
    // The face is inset by 2 pixels on each side, which leaves the edge colour showing as a
    // border.
    fill(face_, l.buttonX + 2, l.buttonY + 2, kButtonW - 4, kButtonH - 4, pressed_ ? kButtonDown : kButtonFace);
    if (text_) text_->print(face_, l.okX, l.okY, kPoints, kBlack, "OK");
}

NoticeWindow::~NoticeWindow() { SDL_DestroyWindow(window_); }

void NoticeWindow::paint() {
    // Fetched anew for each paint, since SDL may replace a window's surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    copyCanvasToSurface(face_, surface);
    SDL_UpdateWindowSurface(window_);
}

bool NoticeWindow::onButton(int x, int y) const {
    return x >= layout_.buttonX && x < layout_.buttonX + kButtonW && y >= layout_.buttonY &&
           y < layout_.buttonY + kButtonH;
}

void NoticeWindow::press(bool down) {
    if (pressed_ == down) return;
    pressed_ = down;
    draw();
    paint();
}

bool NoticeWindow::take(const SDL_Event& e) {
    switch (e.type) {
    // A key answers as it comes up, after it went down here: the release of a
    // key pressed elsewhere answers nothing, and none is left for the next window.
    case SDL_KEYDOWN:
        // Repeats are skipped, so a key held since before the notice opened does not count as
        // pressed here. A second answering key replaces the first: after Return then Space go
        // down, only the release of Space answers.
        if (answerKey(e.key.keysym.sym) && !e.key.repeat) keyDown_ = e.key.keysym.sym;
        return true;
    case SDL_KEYUP:
        // The zero test keeps a key without a keycode, which SDL also reports as 0, from matching
        // the initial state.
        if (keyDown_ != 0 && e.key.keysym.sym == keyDown_) answered_ = true;
        return true;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return true;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != id_) return false;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) paint();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) answered_ = true;
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID != id_) return false;
        if (onButton(e.button.x, e.button.y)) press(true);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.windowID != id_) return false;
        // Both ends of the click must be on OK; dragging off before the release cancels it.
        // pressed_ is read here before press(false) clears it.
        if (pressed_ && onButton(e.button.x, e.button.y)) answered_ = true;
        press(false);
        return true;
    case SDL_MOUSEMOTION: return e.motion.windowID == id_;
    // Quit requests and the host's own events, such as the one for an end signal, go back to the
    // caller this way.
    default: return false;
    }
}

}  // namespace venmora
