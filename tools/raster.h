/*
 * Holds pixel grids and moves them between plain memory, Cairo and PNG files. Raster is the common
 * currency: fill, copy and inkBox work on it directly, Drawing renders shapes and text that
 * pixels() turns into one, and readPng loads one from disk. Two writers take it back out: writePng
 * through a Cairo surface, writePalettePng by building a colour table and handing index rows to
 * libpng. Pixels compare as whole words, so the paths coming back from Cairo clear the top byte.
 * Failures to read or write a file are thrown as runtime_error.
 */
#pragma once
// Pixel buffers for the asset tools: 0x00RRGGBB words like the game's own
// canvas, with the few whole-pixel operations the sheets are built from, the
// bridge to Cairo for drawing and for reading and writing PNG, and libpng for
// writing the pictures as palette PNG.
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace venmora::tools {

using Pixel = std::uint32_t;

// Nothing is masked, so each channel must be 0 to 255; a larger value spills into its neighbour.
// For example, rgb(255, 128, 0) gives 0xFF8000.
constexpr Pixel rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }
constexpr Pixel kBlack = rgb(0, 0, 0);
constexpr Pixel kWhite = rgb(255, 255, 255);

inline unsigned red(Pixel p) { return (p >> 16) & 0xFFu; }
inline unsigned green(Pixel p) { return (p >> 8) & 0xFFu; }
inline unsigned blue(Pixel p) { return p & 0xFFu; }

// Rows lie one after another from the top without padding, and px holds width * height pixels. The
// fields are public, so code that changes a dimension must resize px to match.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<Pixel> px;

    Raster() = default;
    Raster(int w, int h, Pixel fill)
        : width(w), height(h), px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Pixel& at(int x, int y) { return px[index(x, y)]; }
    Pixel at(int x, int y) const { return px[index(x, y)]; }

private:
    // With width 10, pixel (3, 2) is at 2 * 10 + 3 = 23. The bounds check matters even where the
    // sum would still fall inside px: x = 10 on row 2 would otherwise silently hit the first pixel
    // of row 3.
    std::size_t index(int x, int y) const {
        if (!inside(x, y)) throw std::out_of_range("pixel outside the raster");
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

struct Box {
    int x0, y0, x1, y1;  // inclusive; empty when x1 < x0
    bool empty() const { return x1 < x0 || y1 < y0; }
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
};

// There is no clipping: a rectangle that leaves the raster throws at its first outside pixel, with
// the earlier ones already painted. A zero or negative size paints nothing.
inline void fill(Raster& r, int x, int y, int w, int h, Pixel c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) r.at(i, j) = c;
}

// Copies in reading order without a temporary. Within one raster, an overlapping move down or
// right would read pixels it has already overwritten.
inline void copy(Raster& dst, int dx, int dy, const Raster& src, int sx, int sy, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) dst.at(dx + i, dy + j) = src.at(sx + i, sy + j);
}

// The smallest box holding every pixel of the rectangle that differs from bg.
inline Box inkBox(const Raster& r, int x, int y, int w, int h, Pixel bg) {
    // Starts inside out, so the first differing pixel sets all four edges. For x = 0 and w = 4, x0
    // starts at 4 and x1 at -1; without ink they stay so and empty() is true. Test that before
    // using w(), which would be -4 here.
    Box b{x + w, y + h, x - 1, y - 1};
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (r.at(i, j) != bg) {
                if (i < b.x0) b.x0 = i;
                if (i > b.x1) b.x1 = i;
                if (j < b.y0) b.y0 = j;
                if (j > b.y1) b.y1 = j;
            }
    return b;
}

// A Cairo image surface of the raster's size that draws without antialiasing.
class Drawing {
public:
    Drawing(int w, int h, Pixel background) : w_(w), h_(h) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cr_ = cairo_create(surface_);
        // Without blended edge pixels, a drawing keeps to the few colours it was given, which
        // helps it fit a palette. This setting covers shapes only; text follows the font options
        // below.
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, fo);
        // The context keeps its own copy of the options.
        cairo_font_options_destroy(fo);
        // The background remains the current source after the paint, so callers must set another
        // colour before their drawing shows.
        source(background);
        cairo_paint(cr_);
    }
    ~Drawing() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would release the same surface and context twice.
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // Borrowed: the Drawing destroys it, so it must not outlive the object.
    cairo_t* cr() const { return cr_; }
    void source(Pixel c) const {
        cairo_set_source_rgb(cr_, red(c) / 255.0, green(c) / 255.0, blue(c) / 255.0);
    }

    Raster pixels() const {
        // Cairo may hold back drawing; flushing completes it before the memory is read.
        cairo_surface_flush(surface_);
        Raster r(w_, h_, kWhite);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < h_; ++y) {
            // The stride counts bytes and may exceed four times the width, so the row address is
            // worked out on the byte pointer before the cast.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            // The top byte of an RGB24 word is undefined, and leaving it in would make equal
            // colours compare unequal.
            for (int x = 0; x < w_; ++x) r.at(x, y) = row[x] & 0x00FFFFFFu;
        }
        return r;
    }

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Writes 8-bit RGB PNG (Cairo writes RGB24 surfaces without an alpha channel).
inline void writePng(const Raster& r, const std::string& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width, r.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < r.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < r.width; ++x) row[x] = 0xFF000000u | r.at(x, y);
    }
    // Tells Cairo that the memory was changed behind its back.
    cairo_surface_mark_dirty(s);
    const cairo_status_t st = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + file + ": " + cairo_status_to_string(st));
}

// libpng reports its errors by longjmp: nothing with a destructor lives here.
inline bool writePaletteRows(png_structp png, png_infop info, std::FILE* out, int width, int height,
                             const std::vector<png_color>& palette, png_bytep* rows) {
    // A libpng error in any call below returns here with a nonzero value. The caller owns the
    // vectors and the file, so it can clean up normally after false.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Indices compress best unfiltered, and then decode without a filter pass.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// Writes an 8-bit palette PNG, the way the game holds its pictures. The
// commonest colours come first, ties in ascending order, so the same pixels
// give the same file. More than
// 256 colours is an error of the drawing.
inline void writePalettePng(const Raster& r, const std::string& file) {
    std::vector<Pixel> sorted = r.px;
    // Sorting puts equal colours side by side, so one pass can count each run.
    std::sort(sorted.begin(), sorted.end());
    struct Count {
        Pixel colour;
        std::size_t pixels;
    };
    std::vector<Count> counts;
    for (Pixel c : sorted)
        if (counts.empty() || counts.back().colour != c) counts.push_back({c, 1});
        else ++counts.back().pixels;
    // Checked before the file is opened, so a picture with too many colours leaves an existing
    // file untouched. It also keeps every index within a png_byte.
    if (counts.size() > 256)
        throw std::runtime_error(file + " would have " + std::to_string(counts.size()) + " colours, more than a palette holds");
    // Must be stable: the ascending colour order from the first sort is what settles ties.
    std::stable_sort(counts.begin(), counts.end(), [](const Count& a, const Count& b) { return a.pixels > b.pixels; });
    std::vector<png_color> palette;
    std::vector<std::pair<Pixel, png_byte>> indexOf;  // by colour
    for (const Count& c : counts) {
        indexOf.emplace_back(c.colour, static_cast<png_byte>(palette.size()));
        palette.push_back({static_cast<png_byte>(red(c.colour)), static_cast<png_byte>(green(c.colour)),
                           static_cast<png_byte>(blue(c.colour))});
    }
    // Back to colour order for the binary search below. The search pairs the pixel with index 0,
    // the lowest possible, so it lands exactly on that colour's entry.
    std::sort(indexOf.begin(), indexOf.end());
    std::vector<png_byte> indices(r.px.size());
    for (std::size_t i = 0; i < r.px.size(); ++i)
        indices[i] = std::lower_bound(indexOf.begin(), indexOf.end(), std::pair<Pixel, png_byte>(r.px[i], 0))->second;
    std::vector<png_bytep> rows(static_cast<std::size_t>(r.height));
    // These point into indices, which must stay alive and unresized until the write is done.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = indices.data() + y * static_cast<std::size_t>(r.width);

    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers failure of either create call.
    bool written = info && writePaletteRows(png, info, out, r.width, r.height, palette, rows.data());
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a full disk can first show up here.
    if (std::fclose(out) != 0) written = false;
    if (!written) throw std::runtime_error("cannot write " + file);
}

// Palette pictures arrive expanded to RGB, so what writePalettePng wrote reads back as the same
// pixels. Alpha is dropped from Cairo's premultiplied colours, which turns a fully transparent
// pixel black.
inline Raster readPng(const std::string& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // On failure Cairo returns an error surface, not null, so the status has to be asked for.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot read " + file);
    }
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    Raster r(w, h, kWhite);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) r.at(x, y) = row[x] & 0x00FFFFFFu;
    }
    cairo_surface_destroy(s);
    return r;
}

}  // namespace venmora::tools
