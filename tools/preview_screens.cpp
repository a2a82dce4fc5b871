// Composes a few game screens from the pictures in an asset directory, with the
// game's own raster operations, and writes them enlarged for looking at:
// preview_screens <asset dir> <output dir>.
#include <cstdio>
#include <filesystem>
#include <string>

#include "raster.h"

namespace venmora::tools {
namespace {

// Builds each scene on one shared canvas and saves an enlarged copy of it. The constructor loads
// the pictures and lays down the board; main then stacks pieces in paint order, and calls board()
// again before the next scene so that the last one does not show through. Everything but box()
// draws through blit(), whose raster operations combine source and canvas bits.
struct Screen {
    Raster canvas{363, 487, kBlack};
    const std::filesystem::path dir;
    Raster pic[12];

    // Pictures are numbered from 1, so slot 0 keeps its default Raster. Loading comes before
    // board(), which copies from pic[1].
    explicit Screen(std::filesystem::path d) : dir(std::move(d)) {
        for (int i = 1; i <= 11; ++i) pic[i] = readPng((dir / ("Picture" + std::to_string(i) + ".png")).string());
        board();
    }
    void blit(int x, int y, int w, int h, const Raster& src, int sx, int sy, int op) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                // Pixels outside either raster are skipped, so an overhanging rectangle is
                // clipped.
                if (!canvas.inside(x + i, y + j) || !src.inside(sx + i, sy + j)) continue;
                Pixel& d = canvas.at(x + i, y + j);
                const Pixel s = src.at(sx + i, sy + j);
                // Op 0 copies, op 1 keeps the inverted canvas where the source has set bits and
                // clears the rest, op 2 XORs.
                d = op == 0 ? s : op == 1 ? (s & ~d & 0xFFFFFFu) : (s ^ d);
            }
    }
    void board() { blit(0, 0, 363, 487, pic[1], 0, 0, 0); }
    // The mask sits w pixels right of the image and must go first. White in both restores the
    // canvas: 0x204060 becomes 0xDFBF9F, then 0x204060 again. A black mask clears to 0, so the XOR
    // leaves the image itself.
    void sprite(int p, int cx, int cy, int w, int h, int x, int y) {
        blit(x, y, w, h, pic[p], cx + w, cy, 1);
        blit(x, y, w, h, pic[p], cx, cy, 2);
    }
    void hand(int p, int h, int x, int y) { sprite(p, 0, (h - 1) * 68, 75, 68, x, y); }
    void pip(int x, int y) { sprite(6, 0, 0, 11, 11, x, y); }
    // With one picture as both mask and image, the two passes amount to source AND canvas: white
    // leaves the board visible, black stays black.
    void stamp(int sy, int x, int y) {
        blit(x, y, 208, 187, pic[8], 0, sy, 1);
        blit(x, y, 208, 187, pic[8], 0, sy, 2);
    }
    // x2 and y2 are exclusive. Unlike blit() this does not clip, so the corners must lie within
    // the canvas.
    void box(int x1, int y1, int x2, int y2) {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) canvas.at(x, y) = kBlack;
    }
};

Raster enlarge(const Raster& r, int k) {
    Raster out(r.width * k, r.height * k, kWhite);
    // Integer division repeats each source pixel k times each way: at k = 2, columns 6 and 7 both
    // read column 3.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = r.at(x / k, y / k);
    return out;
}

}  // namespace
}  // namespace venmora::tools

int main(int argc, char** argv) {
    using namespace venmora::tools;
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_screens <asset dir> <output dir>\n");
        return 2;
    }
    try {
        const std::filesystem::path in = argv[1], out = argv[2];
        std::filesystem::create_directories(out);
        auto save = [&](const Raster& r, const char* name, int k) { writePng(enlarge(r, k), (out / name).string()); };

        Screen s(in);
        s.hand(4, 3, 142, 50);
        s.hand(3, 1, 142, 260);
        s.sprite(2, 0, 96, 228, 70, 75, 170);
        // Pips fill two columns row by row: k = 3 lands at (37, 220).
        for (int k = 0; k < 4; ++k) s.pip(25 + 12 * (k % 2), 205 + 15 * (k / 2));
        for (int k = 0; k < 5; ++k) s.pip(317 + 12 * (k % 2), 29 + 15 * (k / 2));
        save(s.canvas, "onehand.png", 2);

        s.board();
        s.hand(4, 1, 80, 50);
        s.hand(11, 2, 205, 50);
        s.hand(10, 2, 80, 260);
        s.hand(3, 3, 205, 260);
        s.sprite(2, 0, 262, 228, 61, 85, 170);
        s.blit(18, 377, 326, 91, s.pic[5], 0, 0, 0);
        save(s.canvas, "twohand.png", 2);

        s.board();
        s.sprite(2, 0, 0, 228, 70, 85, 170);
        s.sprite(2, 0, 167, 228, 57, 40, 250);
        save(s.canvas, "janken.png", 2);

        for (int f = 0; f < 3; ++f) {
            s.board();
            // Frames are stacked vertically in both pictures: f = 2 reads from row 374 here and
            // row 198 below.
            s.stamp(187 * f, 80, 152);
            s.sprite(7, 0, 99 * f, 339, 99, 5, 47);
            s.box(18, 377, 344, 468);
            save(s.canvas, ("end" + std::to_string(f) + ".png").c_str(), 2);
        }

        // A fresh black canvas, since board() would leave the board around the title strip.
        s.canvas = Raster(363, 487, kBlack);
        s.blit(0, 79, 363, 84, s.pic[9], 0, 0, 0);
        save(s.canvas, "title.png", 2);

        save(s.pic[3], "hands.png", 5);
        save(s.pic[2], "banners.png", 2);
        save(s.pic[5], "panels.png", 2);
        save(s.pic[6], "pip.png", 16);
        save(readPng((in / "icon.png").string()), "icon.png", 8);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "preview_screens: %s\n", e.what());
        return 1;
    }
    return 0;
}
