// The least an SDL2 program can do to show the game's window: the same hints,
// the same window placed the same way, one black frame presented through the
// window surface. Start-up, idle CPU and memory of the game are held against it.
//
//   bare_window          presents once and ends
//   bare_window --stay   presents once and waits for events until closed
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    constexpr int kWidth = 352, kHeight = 469;
    SDL_Window* window = SDL_CreateWindow("Venmora", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                          SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        SDL_SetWindowPosition(window, (mode.w - 359) / 2, (mode.h - 485) / 2);
    SDL_ShowWindow(window);

    std::vector<Uint32> canvas(static_cast<std::size_t>(363) * 487, 0);
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        SDL_LockSurface(surface);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                        &canvas[static_cast<std::size_t>(y) * 363], kWidth * 4);
        SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window);
    }

    // Timed to here, like the game: no tearing down.
    if (!stay) std::_Exit(0);
    SDL_Event e;
    while (SDL_WaitEvent(&e))
        if (e.type == SDL_QUIT) break;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
