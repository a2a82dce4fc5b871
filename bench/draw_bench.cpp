// What one frame of the start banner's slide costs: the whole board restored,
// the banner drawn transparent (mask, then colour), the canvas copied into a
// window-sized surface as a refresh does. And the restore against a plain
// memcpy of the same bytes, its floor.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <random>

#include "board.h"
#include "canvas.h"
#include "sdl_host.h"
#include "surface_copy.h"

namespace venmora {
namespace {

Image noise(int w, int h, unsigned seed) {
    Image img(w, h);
    std::mt19937 rng(seed);
    for (auto& p : img.pixels) p = rng() & 0x00FFFFFFu;
    return img;
}

void BM_RestoreWholeBoard(benchmark::State& state) {
    const Image board = noise(board::kBoardWidth, board::kBoardHeight, 1);
    Image canvas(board::kBoardWidth, board::kBoardHeight);
    for (auto _ : state) {
        BitBlt(canvas, 0, 0, board::kBoardWidth, board::kBoardHeight, board, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(board.pixels.size() * 4));
}
BENCHMARK(BM_RestoreWholeBoard);

void BM_MemcpyWholeBoard(benchmark::State& state) {
    const Image board = noise(board::kBoardWidth, board::kBoardHeight, 1);
    Image canvas(board::kBoardWidth, board::kBoardHeight);
    const std::size_t bytes = board.pixels.size() * 4;
    for (auto _ : state) {
        std::memcpy(canvas.pixels.data(), board.pixels.data(), bytes);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemcpyWholeBoard);

void BM_SlideFrame(benchmark::State& state) {
    const Image board = noise(board::kBoardWidth, board::kBoardHeight, 1);
    const Image banners = noise(456, 324, 2);
    Image canvas(board::kBoardWidth, board::kBoardHeight);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SdlHost::kClientWidth, SdlHost::kClientHeight, 32,
                                                          SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const board::Cell& cell = board::kStartBanner;
    int slidex = 0;
    for (auto _ : state) {
        BitBlt(canvas, 0, 0, board::kBoardWidth, board::kBoardHeight, board, 0, 0, SRCCOPY);
        BitBlt(canvas, slidex, board::kBannerY, cell.w, cell.h, banners, cell.maskX, cell.maskY, SRCERASE);
        BitBlt(canvas, slidex, board::kBannerY, cell.w, cell.h, banners, cell.colourX, cell.colourY, SRCINVERT);
        copyCanvasToSurface(canvas, surface);
        benchmark::DoNotOptimize(surface->pixels);
        benchmark::ClobberMemory();
        slidex = (slidex + 8) % 416;
    }
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SlideFrame);

void BM_CanvasToSurface(benchmark::State& state) {
    const Image canvas = noise(board::kBoardWidth, board::kBoardHeight, 3);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SdlHost::kClientWidth, SdlHost::kClientHeight, 32,
                                                          SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        copyCanvasToSurface(canvas, surface);
        benchmark::DoNotOptimize(surface->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_CanvasToSurface);

}  // namespace
}  // namespace venmora

BENCHMARK_MAIN();
