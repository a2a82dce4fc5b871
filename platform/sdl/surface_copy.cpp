/*
 * Fills a surface's own pixel memory from a canvas, limited in each direction to the smaller of
 * the two, so surface pixels beyond the canvas keep what they held.
 */
#include "surface_copy.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace venmora {

void copyCanvasToSurface(const Image& canvas, SDL_Surface* surface) {
    const int w = std::min(surface->w, canvas.width);
    const int h = std::min(surface->h, canvas.height);
    if (w <= 0 || h <= 0) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        auto* dst = static_cast<std::uint8_t*>(surface->pixels);
        // Rows go one by one because the surface's pitch may be more than w * 4 bytes.
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * surface->pitch, &canvas.at(0, y),
                        static_cast<std::size_t>(w) * 4);
    } else {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, canvas.pixels.data(), canvas.width * 4,
                          surface->format->format, surface->pixels, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace venmora
