#include "canvas.h"

#include <algorithm>
#include <cstring>

namespace venmora {
namespace {

template <typename Op>
void blitRows(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, Op op) {
    for (int row = 0; row < h; ++row) {
        std::uint32_t* d = &dst.at(x, y + row);
        const std::uint32_t* s = &src.at(sx, sy + row);
        for (int i = 0; i < w; ++i) d[i] = op(s[i], d[i]);
    }
}

}  // namespace

void BitBlt(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, RasterOp op) {
    // Clip against the source, then against the destination, moving both corners together.
    auto clip = [&](int& pos, int& other, int& len, int limit) {
        if (pos < 0) {
            len += pos;
            other -= pos;
            pos = 0;
        }
        len = std::min(len, limit - pos);
    };
    clip(sx, x, w, src.width);
    clip(sy, y, h, src.height);
    clip(x, sx, w, dst.width);
    clip(y, sy, h, dst.height);
    if (w <= 0 || h <= 0) return;

    switch (op) {
    case SRCCOPY:
        for (int row = 0; row < h; ++row)
            std::memcpy(&dst.at(x, y + row), &src.at(sx, sy + row), static_cast<std::size_t>(w) * sizeof(std::uint32_t));
        break;
    case SRCERASE:
        blitRows(dst, x, y, w, h, src, sx, sy, [](std::uint32_t s, std::uint32_t d) { return s & ~d; });
        break;
    case SRCINVERT:
        blitRows(dst, x, y, w, h, src, sx, sy, [](std::uint32_t s, std::uint32_t d) { return s ^ d; });
        break;
    }
}

void fillBlack(Image& dst, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, dst.width);
    y2 = std::min(y2, dst.height);
    if (x2 <= x1) return;
    for (int y = y1; y < y2; ++y)
        std::fill(&dst.at(x1, y), &dst.at(x1, y) + (x2 - x1), kBlack);
}

}  // namespace venmora
