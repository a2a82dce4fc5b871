#pragma once
#include "canvas.h"

struct SDL_Surface;

namespace venmora {

// Copies the top left of the canvas that fits into `surface`: one memcpy per
// row when the surface is XRGB8888 like the canvas, else one conversion.
void copyCanvasToSurface(const Image& canvas, SDL_Surface* surface);

}  // namespace venmora
