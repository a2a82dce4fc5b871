/*
 * Copies and combines rectangles of pixels on a 32-bit canvas, from another image or from a
 * palette picture. Both BitBlt overloads first clip the rectangle, then choose a row loop by
 * raster operation; the loops do no bounds checks and rely on that clipping. The operation is a
 * template argument, so it is settled once per transfer and not per pixel. Conversion between the
 * two image forms keeps colours exact.
 */
#include "canvas.h"

#include <algorithm>
#include <cstring>

namespace venmora {
namespace {

// Clips a transfer against the source, then against the destination, moving
// both corners together; false when nothing is left.
bool clipTransfer(int dstW, int dstH, int srcW, int srcH, int& x, int& y, int& w, int& h, int& sx, int& sy) {
    // Cutting the low side moves the other image's corner by the same amount: pos -10 with len 50
    // becomes pos 0, len 40, and other grows by 10. The length may turn negative here.
    auto clip = [](int& pos, int& other, int& len, int limit) {
        if (pos < 0) {
            len += pos;
            other -= pos;
            pos = 0;
        }
        len = std::min(len, limit - pos);
    };
    clip(sx, x, w, srcW);
    clip(sy, y, h, srcH);
    // Clipping to the destination cannot undo the source clip: sx grows by just what w loses, so
    // the right end in the source never moves outward.
    clip(x, sx, w, dstW);
    clip(y, sy, h, dstH);
    return w > 0 && h > 0;
}

enum class Combine { Copy, Erase, Invert };

template <Combine C>
std::uint32_t combine(std::uint32_t s, std::uint32_t d) {
    if constexpr (C == Combine::Copy) return s;
    else if constexpr (C == Combine::Erase) return s & ~d;
    else return s ^ d;
}

template <Combine C>
void blitRows(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy) {
    for (int row = 0; row < h; ++row) {
        std::uint32_t* d = &dst.at(x, y + row);
        const std::uint32_t* s = &src.at(sx, sy + row);
        for (int i = 0; i < w; ++i) d[i] = combine<C>(s[i], d[i]);
    }
}

// __restrict promises that the canvas row and the indices do not overlap, which lets the loop be
// vectorised. A byte index cannot run past the 256 palette entries, so it needs no check.
template <Combine C>
void lookUpRow(std::uint32_t* __restrict d, const std::uint8_t* __restrict s, const std::uint32_t* palette, int n) {
    for (int i = 0; i < n; ++i) d[i] = combine<C>(palette[s[i]], d[i]);
}

template <Combine C>
void blitIndexedRows(Image& dst, int x, int y, int w, int h, const IndexedImage& src, int sx, int sy) {
    // The row address is worked out by hand because IndexedImage::at gives a colour, not the place
    // of an index.
    for (int r = 0; r < h; ++r)
        lookUpRow<C>(&dst.at(x, y + r),
                     src.indices.data() + static_cast<std::size_t>(sy + r) * static_cast<std::size_t>(src.width) +
                         static_cast<std::size_t>(sx),
                     src.palette.data(), w);
}

}  // namespace

Image toImage(const IndexedImage& picture) {
    Image out(picture.width, picture.height);
    for (std::size_t i = 0; i < picture.indices.size(); ++i) out.pixels[i] = picture.palette[picture.indices[i]];
    return out;
}

std::optional<IndexedImage> toIndexed(const Image& image) {
    IndexedImage out(image.width, image.height);
    // Colours to indices by open addressing, the table never more than a quarter full.
    constexpr std::uint32_t kSlots = 1024;
    std::array<std::uint32_t, kSlots> colour{};
    std::array<std::uint16_t, kSlots> entry{};  // palette index + 1; 0 is an empty slot
    unsigned used = 0;
    std::uint32_t runColour = 0;
    std::uint8_t runIndex = 0;
    // Starts false so that a black first pixel, equal to the initial runColour, still goes through
    // the table and gets its palette entry.
    bool inRun = false;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        // Pictures are mostly runs of one colour: most pixels skip the table.
        if (inRun && p == runColour) {
            out.indices[i] = runIndex;
            continue;
        }
        // The shift keeps the top 10 bits, a slot from 0 to 1023; it must change together with
        // kSlots, which the probe's mask needs to be a power of two. Colour 1 starts at slot 632.
        std::uint32_t slot = (p * 2654435761u) >> 22;
        while (entry[slot] != 0 && colour[slot] != p) slot = (slot + 1) & (kSlots - 1);
        if (entry[slot] == 0) {
            // The 257th distinct colour ends the conversion. With at most 256 of the 1024 slots
            // taken, the probe always meets an empty one.
            if (used == out.palette.size()) return std::nullopt;
            colour[slot] = p;
            out.palette[used] = p;
            // Stores the index plus one, up to 256, which is why entries are 16 bits wide.
            entry[slot] = static_cast<std::uint16_t>(++used);
        }
        runColour = p;
        runIndex = static_cast<std::uint8_t>(entry[slot] - 1);
        inRun = true;
        out.indices[i] = runIndex;
    }
    return out;
}

void BitBlt(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, RasterOp op) {
    if (!clipTransfer(dst.width, dst.height, src.width, src.height, x, y, w, h, sx, sy)) return;

    switch (op) {
    case SRCCOPY:
        // Row by row, since the two images may differ in width. memcpy requires that source and
        // destination rows do not overlap.
        for (int row = 0; row < h; ++row)
            std::memcpy(&dst.at(x, y + row), &src.at(sx, sy + row), static_cast<std::size_t>(w) * sizeof(std::uint32_t));
        break;
    case SRCERASE:
        blitRows<Combine::Erase>(dst, x, y, w, h, src, sx, sy);
        break;
    case SRCINVERT:
        blitRows<Combine::Invert>(dst, x, y, w, h, src, sx, sy);
        break;
    }
}

void BitBlt(Image& dst, int x, int y, int w, int h, const IndexedImage& src, int sx, int sy, RasterOp op) {
    if (!clipTransfer(dst.width, dst.height, src.width, src.height, x, y, w, h, sx, sy)) return;

    switch (op) {
    case SRCCOPY:
        blitIndexedRows<Combine::Copy>(dst, x, y, w, h, src, sx, sy);
        break;
    case SRCERASE:
        blitIndexedRows<Combine::Erase>(dst, x, y, w, h, src, sx, sy);
        break;
    case SRCINVERT:
        blitIndexedRows<Combine::Invert>(dst, x, y, w, h, src, sx, sy);
        break;
    }
}

void fillBlack(Image& dst, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, dst.width);
    y2 = std::min(y2, dst.height);
    // Needed before at(x1, y): a box starting beyond the right edge would otherwise give a
    // negative run. An empty height needs no test, as the loop then does not run.
    if (x2 <= x1) return;
    for (int y = y1; y < y2; ++y)
        std::fill(&dst.at(x1, y), &dst.at(x1, y) + (x2 - x1), kBlack);
}

}  // namespace venmora
