#include "picture_files.h"

#include <SDL.h>
#include <png.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "data_file.h"

namespace venmora {
namespace {

struct Expected {
    IndexedImage Pictures::*field;
    const char* file;
    int width, height;
};

const std::array<Expected, 11> kSheets = {{
    {&Pictures::Picture1, "Picture1.png", 363, 487},
    {&Pictures::Picture2, "Picture2.png", 456, 324},
    {&Pictures::Picture3, "Picture3.png", 150, 204},
    {&Pictures::Picture4, "Picture4.png", 150, 204},
    {&Pictures::Picture5, "Picture5.png", 326, 273},
    {&Pictures::Picture6, "Picture6.png", 22, 11},
    {&Pictures::Picture7, "Picture7.png", 678, 297},
    {&Pictures::Picture8, "Picture8.png", 208, 561},
    {&Pictures::Picture9, "Picture9.png", 363, 84},
    {&Pictures::Picture10, "Picture10.png", 150, 204},
    {&Pictures::Picture11, "Picture11.png", 150, 204},
}};

// libpng's own simple reader: the pictures are PNG and nothing else, and
// SDL_image would bring a dozen other codecs into every start-up. The width
// and height come from the header, and a picture of any other size than the
// one asked for is refused before a byte of pixel memory is taken.
class PngReader {
public:
    PngReader(const std::filesystem::path& file, const char* what) : name_(file.string()), what_(what) {}
    ~PngReader() {
        png_image_free(&png_);
        if (in_) std::fclose(in_);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Opens the file and reads its header.
    bool begin(int width, int height, bool exact, std::string& error) {
        std::string why;
        in_ = openDataFile(name_, why);
        if (!in_) return fail("cannot read " + std::string(what_) + " " + name_ + ": " + why, error);
        png_.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_stdio(&png_, in_)) return failPng(error);
        const bool fits = exact ? (png_.width == static_cast<png_uint_32>(width) && png_.height == static_cast<png_uint_32>(height))
                                : (png_.width <= static_cast<png_uint_32>(width) && png_.height <= static_cast<png_uint_32>(height));
        if (!fits)
            return fail(std::string(what_) + " " + name_ + " is " + std::to_string(png_.width) + " x " +
                            std::to_string(png_.height) + (exact ? ", expected " : ", larger than ") +
                            std::to_string(width) + " x " + std::to_string(height),
                        error);
        return true;
    }

    bool hasPalette() const { return (png_.format & PNG_FORMAT_FLAG_COLORMAP) != 0; }

    // The pixels as 0xAARRGGBB words: BGRA bytes on this little-endian machine.
    bool readWords(Image& out, bool keepAlpha, std::string& error) {
        png_.format = PNG_FORMAT_BGRA;
        out = Image(static_cast<int>(png_.width), static_cast<int>(png_.height));
        if (!png_image_finish_read(&png_, nullptr, out.pixels.data(), 0, nullptr)) {
            out = Image();
            return failPng(error);
        }
        if (!keepAlpha)
            for (std::uint32_t& p : out.pixels) p &= 0x00FFFFFFu;
        return true;
    }

    // A palette PNG's own indices and colours, the indices unexpanded.
    bool readIndices(IndexedImage& out, std::string& error) {
        png_.format = PNG_FORMAT_BGRA_COLORMAP;
        out = IndexedImage(static_cast<int>(png_.width), static_cast<int>(png_.height));
        // The header's palette fits: a PNG palette has at most 256 entries.
        if (!png_image_finish_read(&png_, nullptr, out.indices.data(), 0, out.palette.data())) {
            out = IndexedImage();
            return failPng(error);
        }
        for (std::uint32_t& c : out.palette) c &= 0x00FFFFFFu;
        return true;
    }

    const std::string& name() const { return name_; }

private:
    bool fail(std::string message, std::string& error) {
        error = std::move(message);
        return false;
    }
    bool failPng(std::string& error) { return fail("cannot read " + std::string(what_) + " " + name_ + ": " + png_.message, error); }

    std::string name_;
    const char* what_;
    std::FILE* in_ = nullptr;
    png_image png_{};
};

bool decodePng(const std::filesystem::path& file, const char* what, int width, int height, bool exact,
               bool keepAlpha, Image& out, std::string& error) {
    PngReader png(file, what);
    return png.begin(width, height, exact, error) && png.readWords(out, keepAlpha, error);
}

}  // namespace

bool loadImage(const std::filesystem::path& file, Image& out, std::string& error) {
    // No sheet is larger than the board; anything far larger is not one of ours.
    return decodePng(file, "picture", 4096, 4096, false, false, out, error);
}

bool loadPicture(const std::filesystem::path& file, int width, int height, IndexedImage& out, std::string& error) {
    PngReader png(file, "picture");
    if (!png.begin(width, height, true, error)) return false;
    if (png.hasPalette()) return png.readIndices(out, error);
    // Someone's copy saved as RGB or grey: fine while its colours fit a palette.
    Image words;
    if (!png.readWords(words, false, error)) return false;
    std::optional<IndexedImage> indexed = toIndexed(words);
    if (!indexed) {
        error = "picture " + png.name() + " has more than 256 colours";
        return false;
    }
    out = std::move(*indexed);
    return true;
}

bool loadIcon(const std::filesystem::path& file, Image& out, std::string& error) {
    return decodePng(file, "icon", kIconSize, kIconSize, true, true, out, error);
}

namespace {

bool loadSheet(const std::filesystem::path& dir, const Expected& e, Pictures& out, std::string& error) {
    return loadPicture(dir / e.file, e.width, e.height, out.*(e.field), error);
}

// Decoding is most of start-up's own work: a few threads share the sheets,
// the largest first.
constexpr std::array<int, 11> kByCost = {0, 6, 1, 4, 7, 8, 9, 10, 2, 3, 5};
constexpr int kLoaders = 3;

struct Loading {
    const std::filesystem::path* dir;
    Pictures* out;
    std::array<std::string, 11> errors;
    std::atomic<int> next{0};
};

void loadSheets(Loading& job) {
    for (int n; (n = job.next.fetch_add(1)) < static_cast<int>(kByCost.size());) {
        const auto i = static_cast<std::size_t>(kByCost[static_cast<std::size_t>(n)]);
        loadSheet(*job.dir, kSheets[i], *job.out, job.errors[i]);
    }
}

}  // namespace

bool loadPictures(const std::filesystem::path& dir, Pictures& out, std::string& error) {
    Loading job;
    job.dir = &dir;
    job.out = &out;
    // Plain threads that call nothing of SDL's: this runs while the main thread
    // brings SDL up (or down again), and SDL's own threads would read its hints.
    std::array<std::thread, kLoaders - 1> helpers;
    for (auto& t : helpers) t = std::thread(loadSheets, std::ref(job));
    loadSheets(job);
    for (auto& t : helpers) t.join();
    // The first missing or wrong sheet in the order of the pictures is the one reported.
    for (const std::string& e : job.errors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    return true;
}

// Beside the program in a build tree; installed, the data directory of its own
// prefix (so an install under any prefix works); else where it was configured.
std::filesystem::path findAssetDir() {
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path program(base);
        SDL_free(base);
        for (const std::filesystem::path& dir : {program / "assets", program / VENMORA_DATADIR_FROM_PROGRAM})
            if (std::filesystem::exists(dir / "Picture1.png")) return dir.lexically_normal();
    }
    return std::filesystem::path(VENMORA_INSTALLED_DATADIR);
}

}  // namespace venmora
