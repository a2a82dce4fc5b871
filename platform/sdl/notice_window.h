#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "canvas.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace venmora {

class TextRenderer;

// The game's message box: a small window of its own with the text and one OK
// button, captioned "Venmora", a modal dialog over the game's window. Being an
// SDL window of the game, it carries the game's window class, and its icon.
class NoticeWindow {
public:
    // Shows it centred over `parent`, on top and with the input focus; null
    // with `error` set when SDL cannot make the window.
    static std::unique_ptr<NoticeWindow> open(SDL_Window* parent, TextRenderer* text, SDL_Surface* icon,
                                              std::string_view message, std::string& error);
    ~NoticeWindow();
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // Takes an event while the notice is open: its own window's, and every key
    // (the game takes none). False for the events that are the game's.
    bool take(const SDL_Event& e);
    // OK pressed, Return, Enter, Escape or Space, or the frame's close button.
    bool answered() const { return answered_; }

    struct Layout {
        int width, height;
        int textX, textY;
        int buttonX, buttonY;
        int okX, okY;
    };

private:
    NoticeWindow(SDL_Window* window, TextRenderer* text, std::string_view message, const Layout& layout);
    void draw();
    void paint();
    void press(bool down);
    bool onButton(int x, int y) const;

    SDL_Window* window_;
    std::uint32_t id_;
    TextRenderer* text_;
    std::string message_;
    Layout layout_;
    Image face_;
    bool pressed_ = false;  // the button went down on OK
    std::int32_t keyDown_ = 0;  // an answering key went down here
    bool answered_ = false;
};

}  // namespace venmora
