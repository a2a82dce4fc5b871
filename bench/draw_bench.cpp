// What one frame of the start banner's slide costs: the whole board restored,
// the banner drawn transparent (mask, then colour), the canvas copied into a
// window-sized surface as a refresh does. And the restore against a plain
// memcpy of the board's words, its floor. The pictures are the committed
// ones held as the game holds them, palette indices. Then the loading of all
// eleven, as start-up does it.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "board.h"
#include "canvas.h"
#include "picture_files.h"
#include "sdl_host.h"
#include "surface_copy.h"

namespace venmora {
namespace {

// The same seed gives the same pixels on every run, so timings stay comparable. The mask clears
// the top byte, which keeps each word in the canvas's 0x00RRGGBB form.
Image noise(int w, int h, unsigned seed) {
    Image img(w, h);
    std::mt19937 rng(seed);
    for (auto& p : img.pixels) p = rng() & 0x00FFFFFFu;
    return img;
}

// The committed pictures, as the game loads them.
const Pictures& art() {
    // Loaded once, on the first call, and shared by the benchmarks that draw. They call this
    // before their timed loops, so decoding is not counted. A failed load is only printed here,
    // which is why callers test the pictures they need with empty().
    static const Pictures p = [] {
        Pictures loaded;
        std::string error;
        if (!loadPictures(VENMORA_BENCH_ASSETS, loaded, error)) std::fprintf(stderr, "%s\n", error.c_str());
        return loaded;
    }();
    return p;
}

void restoreWholeBoard(benchmark::State& state, const IndexedImage& board) {
    if (board.empty()) {
        state.SkipWithError("no board picture");
        return;
    }
    Image canvas(board::kBoardWidth, board::kBoardHeight);
    for (auto _ : state) {
        // The board is a palette picture, so this restore looks up a colour for each of its pixels
        // instead of copying words.
        BitBlt(canvas, 0, 0, board::kBoardWidth, board::kBoardHeight, board, 0, 0, SRCCOPY);
        // Nothing reads the canvas afterwards; without these two calls the compiler could drop the
        // writes being timed.
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    // Counts the bytes written to the canvas, 363 * 487 * 4 = 707124 a pass, not the one-byte
    // indices read, so the rate compares directly with BM_MemcpyWholeBoard.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(canvas.pixels.size() * 4));
}

void BM_RestoreWholeBoard(benchmark::State& state) { restoreWholeBoard(state, art().Picture1); }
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
    const IndexedImage& board = art().Picture1;
    const IndexedImage& banners = art().Picture2;
    if (board.empty() || banners.empty()) {
        state.SkipWithError("no pictures");
        return;
    }
    Image canvas(board::kBoardWidth, board::kBoardHeight);
    // RGB888 at 32 bits has the canvas's own word layout, so pixels need no conversion on the way
    // to the surface.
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
        // The mask must go first. Over a board pixel 0x102030 a white mask leaves 0xEFDFCF, and a
        // white colour pixel then inverts that back to 0x102030, so the board shows through. A
        // black mask leaves 0, and the colour pixel lands unchanged.
        BitBlt(canvas, slidex, board::kBannerY, cell.w, cell.h, banners, cell.maskX, cell.maskY, SRCERASE);
        BitBlt(canvas, slidex, board::kBannerY, cell.w, cell.h, banners, cell.colourX, cell.colourY, SRCINVERT);
        copyCanvasToSurface(canvas, surface);
        benchmark::DoNotOptimize(surface->pixels);
        benchmark::ClobberMemory();
        // Steps through 52 places, 0 to 408. The 228-wide banner is cut by the right edge from x =
        // 136 and wholly outside from x = 368, so the result averages full, partial and empty
        // banner draws.
        slidex = (slidex + 8) % 416;
    }
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SlideFrame);

// The last step of BM_SlideFrame by itself, to show how much of a frame goes on the copy to the
// surface.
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

// Start-up decodes all eleven pictures on helper threads beside SDL_Init: the
// whole of loadPictures as it runs there, and one thread decoding each in turn.
void BM_LoadPictures(benchmark::State& state) {
    for (auto _ : state) {
        // A new set for each pass, so its allocation and release are timed along with the loading.
        Pictures p;
        std::string error;
        if (!loadPictures(VENMORA_BENCH_ASSETS, p, error)) {
            // SkipWithError does not leave the loop by itself, hence the return.
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(p);
    }
}
// Work done on helper threads does not show in the main thread's CPU time, so wall-clock time is
// measured.
BENCHMARK(BM_LoadPictures)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DecodeEachPicture(benchmark::State& state) {
    struct Sheet {
        const char* file;
        int w, h;
    };
    const Sheet sheets[] = {{"Picture1.png", 363, 487}, {"Picture2.png", 456, 324}, {"Picture3.png", 150, 204},
                            {"Picture4.png", 150, 204}, {"Picture5.png", 326, 273}, {"Picture6.png", 22, 11},
                            {"Picture7.png", 678, 297}, {"Picture8.png", 208, 561}, {"Picture9.png", 363, 84},
                            {"Picture10.png", 150, 204}, {"Picture11.png", 150, 204}};
    const std::filesystem::path dir = VENMORA_BENCH_ASSETS;
    // One iteration decodes the whole list, so its time stands beside one iteration of
    // BM_LoadPictures. Each sheet starts from an empty image, and the first failure ends the
    // benchmark.
    for (auto _ : state)
        for (const Sheet& s : sheets) {
            IndexedImage img;
            std::string error;
            if (!loadPicture(dir / s.file, s.w, s.h, img, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(img.indices.data());
        }
}
BENCHMARK(BM_DecodeEachPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace venmora

BENCHMARK_MAIN();
