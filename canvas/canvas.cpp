#include "canvas.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace venmora {
namespace {

// Clips a transfer against the source, then against the destination, moving
// both corners together; false when nothing is left.
bool clipTransfer(int dstW, int dstH, int srcW, int srcH, int& x, int& y, int& w, int& h, int& sx, int& sy) {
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
    clip(x, sx, w, dstW);
    clip(y, sy, h, dstH);
    return w > 0 && h > 0;
}

template <typename Op>
void blitRows(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, Op op) {
    for (int row = 0; row < h; ++row) {
        std::uint32_t* d = &dst.at(x, y + row);
        const std::uint32_t* s = &src.at(sx, sy + row);
        for (int i = 0; i < w; ++i) d[i] = op(s[i], d[i]);
    }
}

enum class Combine { Copy, Erase, Invert };

template <Combine C>
std::uint32_t combine(std::uint32_t s, std::uint32_t d) {
    if constexpr (C == Combine::Copy) return s;
    else if constexpr (C == Combine::Erase) return s & ~d;
    else return s ^ d;
}

template <Combine C>
void lookUpRow(std::uint32_t* __restrict d, const std::uint8_t* __restrict s, const std::uint32_t* palette, int n) {
    for (int i = 0; i < n; ++i) d[i] = combine<C>(palette[s[i]], d[i]);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VENMORA_LOOKUP_AVX2 1

// A table lookup a pixel is slower than the copy of words it replaced. Most
// pixels of every sheet are of its first 16 palette entries (the board has six
// colours, the sprite sheets are mostly their white and black), and 16
// entries fit a byte shuffle: each byte of the colour is one shuffle of 32
// indices at a time. Runs of 32 with a higher index take the table.
struct LowEntries {
    __m256i byte[4];  // byte k of entries 0 to 15, in both halves
};

__attribute__((target("avx2"))) LowEntries lowEntries(const std::uint32_t* palette) {
    alignas(16) std::uint8_t bytes[4][16];
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k) bytes[k][i] = static_cast<std::uint8_t>(palette[i] >> (8 * k));
    LowEntries e;
    for (int k = 0; k < 4; ++k)
        e.byte[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bytes[k])));
    return e;
}

template <Combine C>
__attribute__((target("avx2"))) void store8(std::uint32_t* d, __m256i colours) {
    auto* at = reinterpret_cast<__m256i*>(d);
    if constexpr (C == Combine::Copy) _mm256_storeu_si256(at, colours);
    else if constexpr (C == Combine::Erase) _mm256_storeu_si256(at, _mm256_andnot_si256(_mm256_loadu_si256(at), colours));
    else _mm256_storeu_si256(at, _mm256_xor_si256(_mm256_loadu_si256(at), colours));
}

template <Combine C>
__attribute__((target("avx2"))) void lookUpRowAvx2(std::uint32_t* __restrict d, const std::uint8_t* __restrict s,
                                                  const std::uint32_t* palette, const LowEntries& e, int n) {
    const __m256i high = _mm256_set1_epi8(static_cast<char>(0xF0));
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (!_mm256_testz_si256(v, high)) {
            lookUpRow<C>(d + i, s + i, palette, 32);
            continue;
        }
        // Bytes 0 to 3 of the 32 colours, interleaved into words: within each
        // 128-bit half, so the halves are put back in order at the stores.
        const __m256i b0 = _mm256_shuffle_epi8(e.byte[0], v), b1 = _mm256_shuffle_epi8(e.byte[1], v);
        const __m256i b2 = _mm256_shuffle_epi8(e.byte[2], v), b3 = _mm256_shuffle_epi8(e.byte[3], v);
        const __m256i lo01 = _mm256_unpacklo_epi8(b0, b1), hi01 = _mm256_unpackhi_epi8(b0, b1);
        const __m256i lo23 = _mm256_unpacklo_epi8(b2, b3), hi23 = _mm256_unpackhi_epi8(b2, b3);
        const __m256i w0 = _mm256_unpacklo_epi16(lo01, lo23), w1 = _mm256_unpackhi_epi16(lo01, lo23);
        const __m256i w2 = _mm256_unpacklo_epi16(hi01, hi23), w3 = _mm256_unpackhi_epi16(hi01, hi23);
        store8<C>(d + i, _mm256_permute2x128_si256(w0, w1, 0x20));
        store8<C>(d + i + 8, _mm256_permute2x128_si256(w2, w3, 0x20));
        store8<C>(d + i + 16, _mm256_permute2x128_si256(w0, w1, 0x31));
        store8<C>(d + i + 24, _mm256_permute2x128_si256(w2, w3, 0x31));
    }
    lookUpRow<C>(d + i, s + i, palette, n - i);
}

// The whole rectangle here, so that no vector crosses into code built without AVX2.
template <Combine C>
__attribute__((target("avx2"))) void blitIndexedAvx2(Image& dst, int x, int y, int w, int h, const IndexedImage& src,
                                                    int sx, int sy) {
    const LowEntries e = lowEntries(src.palette.data());
    for (int r = 0; r < h; ++r)
        lookUpRowAvx2<C>(&dst.at(x, y + r),
                         src.indices.data() + static_cast<std::size_t>(sy + r) * static_cast<std::size_t>(src.width) +
                             static_cast<std::size_t>(sx),
                         src.palette.data(), e, w);
}

bool hasAvx2() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}
#endif

template <Combine C>
void blitIndexedRows(Image& dst, int x, int y, int w, int h, const IndexedImage& src, int sx, int sy) {
#ifdef VENMORA_LOOKUP_AVX2
    if (w >= 32 && hasAvx2()) return blitIndexedAvx2<C>(dst, x, y, w, h, src, sx, sy);
#endif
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
    bool inRun = false;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        // Pictures are mostly runs of one colour: most pixels skip the table.
        if (inRun && p == runColour) {
            out.indices[i] = runIndex;
            continue;
        }
        std::uint32_t slot = (p * 2654435761u) >> 22;
        while (entry[slot] != 0 && colour[slot] != p) slot = (slot + 1) & (kSlots - 1);
        if (entry[slot] == 0) {
            if (used == out.palette.size()) return std::nullopt;
            colour[slot] = p;
            out.palette[used] = p;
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
    if (x2 <= x1) return;
    for (int y = y1; y < y2; ++y)
        std::fill(&dst.at(x1, y), &dst.at(x1, y) + (x2 - x1), kBlack);
}

}  // namespace venmora
