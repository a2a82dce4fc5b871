#include "picture_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>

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

}  // namespace

bool loadImage(const std::filesystem::path& file, Image& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        error = "cannot read picture " + file.string() + ": " + IMG_GetError();
        return false;
    }
    // XRGB8888 is the canvas's own layout.
    SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!xrgb) {
        error = "cannot convert picture " + file.string() + ": " + SDL_GetError();
        return false;
    }
    out = Image(xrgb->w, xrgb->h);
    SDL_LockSurface(xrgb);
    for (int y = 0; y < xrgb->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(xrgb->pixels) + static_cast<std::ptrdiff_t>(y) * xrgb->pitch;
        std::memcpy(&out.at(0, y), row, static_cast<std::size_t>(xrgb->w) * 4);
        for (int x = 0; x < xrgb->w; ++x) out.at(x, y) &= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(xrgb);
    SDL_FreeSurface(xrgb);
    return true;
}

bool loadPictures(const std::filesystem::path& dir, Pictures& out, std::string& error) {
    for (const Expected& e : kSheets) {
        Image& img = out.*(e.field);
        if (!loadImage(dir / e.file, img, error)) return false;
        if (img.width != e.width || img.height != e.height) {
            error = "picture " + (dir / e.file).string() + " is " + std::to_string(img.width) + " x " +
                    std::to_string(img.height) + ", expected " + std::to_string(e.width) + " x " +
                    std::to_string(e.height);
            return false;
        }
    }
    return true;
}

std::filesystem::path findAssetDir() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
        if (std::filesystem::exists(beside / "Picture1.png")) return beside;
    }
    return std::filesystem::path(VENMORA_INSTALLED_DATADIR);
}

}  // namespace venmora
