#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace venmora {

// The canvas (or the icon): 8 bits per channel held as 32-bit 0x00RRGGBB words,
// the layout the window takes, so that a refresh is one copy.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    const std::uint32_t& at(int x, int y) const { return pixels[index(x, y)]; }
    std::uint32_t& at(int x, int y) { return pixels[index(x, y)]; }
    bool empty() const { return pixels.empty(); }
    friend bool operator==(const Image&, const Image&) = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// A picture: one byte per pixel, an index into a palette of 0x00RRGGBB words.
// Every sheet has at most 256 colours, so this holds them in a quarter of the
// memory an Image takes; the canvas they are drawn on stays an Image.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> palette{};
    std::vector<std::uint8_t> indices;

    IndexedImage() = default;
    IndexedImage(int w, int h)
        : width(w), height(h), indices(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}

    // The colour of a pixel.
    std::uint32_t at(int x, int y) const { return palette[indices[index(x, y)]]; }
    bool empty() const { return indices.empty(); }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// The picture's colours, one word per pixel.
Image toImage(const IndexedImage& picture);

// The image as a palette picture, its colours kept exactly, in the order they
// first appear; nothing when it has more than 256 colours.
std::optional<IndexedImage> toIndexed(const Image& image);

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }
constexpr std::uint32_t kBlack = rgb(0, 0, 0);
constexpr std::uint32_t kWhite = rgb(255, 255, 255);
constexpr std::uint32_t kYellow = rgb(255, 255, 0);

// The three raster operations the game uses, by their classic codes.
enum RasterOp : std::uint32_t {
    SRCCOPY = 0x00CC0020,    // D := S
    SRCERASE = 0x00440328,   // D := S AND (NOT D)
    SRCINVERT = 0x00660046,  // D := S XOR D
};

// Block transfer of a w x h rectangle from src (sx,sy) to dst (x,y), clipped
// at both images' edges: what falls outside either copies nothing.
void BitBlt(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, RasterOp op);

// The same from a palette picture: each source pixel is its palette colour,
// clipped and combined exactly as from an Image of those colours.
void BitBlt(Image& dst, int x, int y, int w, int h, const IndexedImage& src, int sx, int sy, RasterOp op);

// Every pixel from (x1,y1) up to but not including (x2,y2) becomes black, so
// the box's size is the corners' difference. Clipped at the image's edges.
void fillBlack(Image& dst, int x1, int y1, int x2, int y2);

}  // namespace venmora
