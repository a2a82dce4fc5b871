// Draws the title screen headless, the way start-up draws it, with the real
// font, and writes the part the window shows (x 0 to 351, y 0 to 468) as a
// binary PPM, for comparing with a screenshot of the real window.
//
//   venmora_render_title <asset dir> <out.ppm> [X Y]
//
// With X and Y, the pointer then moves to (X,Y) once, as over the window.
#include <cstdio>
#include <fstream>
#include <string>

#include "fake_host.h"
#include "form1.h"
#include "picture_files.h"
#include "text_renderer.h"

int main(int argc, char** argv) {
    using namespace venmora;
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s <asset dir> <out.ppm> [X Y]\n", argv[0]);
        return 2;
    }
    std::string error;
    std::unique_ptr<TextRenderer> text = TextRenderer::open(error);
    Pictures pictures;
    if (!text || !loadPictures(argv[1], pictures, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    testing::FakeHost host;
    host.textDrawer = [&](Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view s) {
        text->print(canvas, x, y, points, colour, s);
    };
    Form1 form(host, std::move(pictures));
    form.Form_Load();
    if (argc == 5) form.Form_MouseMove(0, 0, std::stof(argv[3]), std::stof(argv[4]));

    constexpr int kWidth = 352, kHeight = 469;
    std::ofstream out(argv[2], std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    const Image& canvas = form.canvas();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = canvas.at(x, y);
            const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                                 static_cast<char>(p & 0xFF)};
            out.write(rgb, 3);
        }
    return out ? 0 : 1;
}
