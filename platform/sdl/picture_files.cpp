#include "picture_files.h"

#include <SDL.h>
#include <png.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "data_file.h"

namespace venmora {
namespace {

struct Expected {
    Image Pictures::*field;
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
bool decodePng(const std::filesystem::path& file, const char* what, int width, int height, bool exact,
               bool keepAlpha, Image& out, std::string& error) {
    const std::string name = file.string();
    std::string why;
    std::FILE* in = openDataFile(name, why);
    if (!in) {
        error = std::string("cannot read ") + what + " " + name + ": " + why;
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&png, in)) {
        error = std::string("cannot read ") + what + " " + name + ": " + png.message;
        std::fclose(in);
        return false;
    }
    const bool fits = exact ? (png.width == static_cast<png_uint_32>(width) && png.height == static_cast<png_uint_32>(height))
                            : (png.width <= static_cast<png_uint_32>(width) && png.height <= static_cast<png_uint_32>(height));
    if (!fits) {
        error = std::string(what) + " " + name + " is " + std::to_string(png.width) + " x " +
                std::to_string(png.height) + (exact ? ", expected " : ", larger than ") + std::to_string(width) +
                " x " + std::to_string(height);
        png_image_free(&png);
        std::fclose(in);
        return false;
    }
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine: the canvas's
    // layout once the alpha byte is cleared.
    png.format = PNG_FORMAT_BGRA;
    out = Image(static_cast<int>(png.width), static_cast<int>(png.height));
    const bool read = png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr) != 0;
    std::fclose(in);
    if (!read) {
        error = std::string("cannot read ") + what + " " + name + ": " + png.message;
        png_image_free(&png);
        out = Image();
        return false;
    }
    if (!keepAlpha)
        for (std::uint32_t& p : out.pixels) p &= 0x00FFFFFFu;
    return true;
}

}  // namespace

bool loadImage(const std::filesystem::path& file, Image& out, std::string& error) {
    // No sheet is larger than the board; anything far larger is not one of ours.
    return decodePng(file, "picture", 4096, 4096, false, false, out, error);
}

bool loadImage(const std::filesystem::path& file, int width, int height, Image& out, std::string& error) {
    return decodePng(file, "picture", width, height, true, false, out, error);
}

bool loadIcon(const std::filesystem::path& file, Image& out, std::string& error) {
    return decodePng(file, "icon", kIconSize, kIconSize, true, true, out, error);
}

namespace {

bool loadSheet(const std::filesystem::path& dir, const Expected& e, Pictures& out, std::string& error) {
    return loadImage(dir / e.file, e.width, e.height, out.*(e.field), error);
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
