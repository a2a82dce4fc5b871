// Unsmoothed text on the canvas: SDL_ttf's solid renderer with mono hinting,
// so that a glyph is a set of whole pixels and a reprint in another colour
// covers exactly the pixels of the first print.
//
// SDL_ttf and fontconfig are opened at run time, on the font's own thread:
// linked in, they and the dozen libraries behind them (FreeType, HarfBuzz,
// GLib and more) were loaded before main, holding up the window.
#include "text_renderer.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "shared_library.h"

namespace venmora {
namespace {

struct FontLibraries {
    decltype(&::FcConfigCreate) FcConfigCreate;
    decltype(&::FcConfigParseAndLoad) FcConfigParseAndLoad;
    decltype(&::FcConfigBuildFonts) FcConfigBuildFonts;
    decltype(&::FcConfigGetCacheDirs) FcConfigGetCacheDirs;
    decltype(&::FcStrListNext) FcStrListNext;
    decltype(&::FcStrListDone) FcStrListDone;
    decltype(&::FcConfigDestroy) FcConfigDestroy;
    decltype(&::FcInitLoadConfigAndFonts) FcInitLoadConfigAndFonts;
    decltype(&::FcFini) FcFini;
    decltype(&::FcNameParse) FcNameParse;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute;
    decltype(&::FcFontMatch) FcFontMatch;
    decltype(&::FcPatternDestroy) FcPatternDestroy;
    decltype(&::FcPatternGetString) FcPatternGetString;
    decltype(&::FcPatternGetInteger) FcPatternGetInteger;
    decltype(&::FcPatternGetCharSet) FcPatternGetCharSet;
    decltype(&::FcCharSetHasChar) FcCharSetHasChar;
    decltype(&::FcStrCmpIgnoreCase) FcStrCmpIgnoreCase;
    decltype(&::TTF_Init) TTF_Init;
    decltype(&::TTF_Quit) TTF_Quit;
    decltype(&::TTF_OpenFontIndexDPI) TTF_OpenFontIndexDPI;
    decltype(&::TTF_CloseFont) TTF_CloseFont;
    decltype(&::TTF_SetFontHinting) TTF_SetFontHinting;
    decltype(&::TTF_SetFontSizeDPI) TTF_SetFontSizeDPI;
    decltype(&::TTF_RenderUTF8_Solid) TTF_RenderUTF8_Solid;
};

FontLibraries lib{};

bool bindFontconfig(std::string& error) {
    void* fc = openSharedLibrary("libfontconfig.so.1", "fontconfig (Debian package libfontconfig1)", error);
    if (!fc) return false;
    const auto bind = [fc](const char* name, auto& fn) { return bindFunction(fc, name, fn); };
    const bool all = bind("FcConfigCreate", lib.FcConfigCreate) &&
                     bind("FcConfigParseAndLoad", lib.FcConfigParseAndLoad) &&
                     bind("FcConfigBuildFonts", lib.FcConfigBuildFonts) &&
                     bind("FcConfigGetCacheDirs", lib.FcConfigGetCacheDirs) &&
                     bind("FcStrListNext", lib.FcStrListNext) && bind("FcStrListDone", lib.FcStrListDone) &&
                     bind("FcConfigDestroy", lib.FcConfigDestroy) &&
                     bind("FcInitLoadConfigAndFonts", lib.FcInitLoadConfigAndFonts) && bind("FcFini", lib.FcFini) &&
                     bind("FcNameParse", lib.FcNameParse) && bind("FcConfigSubstitute", lib.FcConfigSubstitute) &&
                     bind("FcDefaultSubstitute", lib.FcDefaultSubstitute) && bind("FcFontMatch", lib.FcFontMatch) &&
                     bind("FcPatternDestroy", lib.FcPatternDestroy) &&
                     bind("FcPatternGetString", lib.FcPatternGetString) &&
                     bind("FcPatternGetInteger", lib.FcPatternGetInteger) &&
                     bind("FcPatternGetCharSet", lib.FcPatternGetCharSet) &&
                     bind("FcCharSetHasChar", lib.FcCharSetHasChar) &&
                     bind("FcStrCmpIgnoreCase", lib.FcStrCmpIgnoreCase);
    if (!all) error = "fontconfig lacks a function the game uses";
    return all;
}

bool bindSdlTtf(std::string& error) {
    void* ttf = openSharedLibrary("libSDL2_ttf-2.0.so.0", "SDL2_ttf (Debian package libsdl2-ttf-2.0-0)", error);
    if (!ttf) return false;
    const auto bind = [ttf](const char* name, auto& fn) { return bindFunction(ttf, name, fn); };
    const bool all = bind("TTF_Init", lib.TTF_Init) && bind("TTF_Quit", lib.TTF_Quit) &&
                     bind("TTF_OpenFontIndexDPI", lib.TTF_OpenFontIndexDPI) &&
                     bind("TTF_CloseFont", lib.TTF_CloseFont) && bind("TTF_SetFontHinting", lib.TTF_SetFontHinting) &&
                     bind("TTF_SetFontSizeDPI", lib.TTF_SetFontSizeDPI) &&
                     bind("TTF_RenderUTF8_Solid", lib.TTF_RenderUTF8_Solid);
    if (!all) error = "SDL2_ttf lacks a function the game uses";
    return all;
}

// Each library is bound once for the process, by whichever thread asks first;
// a failure is the answer for every later open.
struct Binding {
    std::once_flag once;
    bool bound = false;
    std::string error;

    bool get(bool (*bindAll)(std::string&), std::string& why) {
        std::call_once(once, [&] { bound = bindAll(error); });
        if (!bound) why = error;
        return bound;
    }
};

Binding fontconfigBinding;
Binding sdlTtfBinding;

// One collection file can hold several faces, so the path alone does not name a face.
struct FaceFile {
    std::string path;
    int index = 0;
};

// The best match fontconfig has for `pattern`, or nothing if the match has no file.
bool matchFace(FcConfig* config, const char* pattern, FcPattern*& match) {
    FcPattern* pat = lib.FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return false;
    lib.FcConfigSubstitute(config, pat, FcMatchPattern);
    lib.FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    match = lib.FcFontMatch(config, pat, &result);
    lib.FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    if (lib.FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) {
        lib.FcPatternDestroy(match);
        match = nullptr;
        return false;
    }
    return true;
}

bool hasFamily(FcPattern* match, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; lib.FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (lib.FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// fontconfig always answers with some face; a fallback counts only if it really
// holds kanji and the long vowel mark of the menu items.
bool coversJapanese(FcPattern* match) {
    FcCharSet* chars = nullptr;
    if (lib.FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
    return lib.FcCharSetHasChar(chars, 0x7247) && lib.FcCharSetHasChar(chars, 0x30FC) && lib.FcCharSetHasChar(chars, 0x3082);
}

FaceFile takeFile(FcPattern* match) {
    FaceFile face;
    FcChar8* file = nullptr;
    lib.FcPatternGetString(match, FC_FILE, 0, &file);
    face.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (lib.FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    lib.FcPatternDestroy(match);
    return face;
}

bool hasCacheDir(FcConfig* config) {
    FcStrList* dirs = lib.FcConfigGetCacheDirs(config);
    if (!dirs) return false;
    const bool any = lib.FcStrListNext(dirs) != nullptr;
    lib.FcStrListDone(dirs);
    return any;
}

// The rules in force and the fonts they name. fontconfig's own start-up also
// parses every rule file that is merely available, only to list what each is
// for: a third of its time. Its start-up is still taken where it would mend
// the configuration: when none can be read (it then says so itself), or it
// names no cache.
FcConfig* loadConfig() {
    FcConfig* config = lib.FcConfigCreate();
    if (config && lib.FcConfigParseAndLoad(config, nullptr, FcFalse) && hasCacheDir(config) &&
        lib.FcConfigBuildFonts(config))
        return config;
    if (config) lib.FcConfigDestroy(config);
    return lib.FcInitLoadConfigAndFonts();
}

bool findFace(FcConfig* config, FaceFile& face) {
    FcPattern* match = nullptr;
    if (matchFace(config, "IPAGothic", match)) {
        if (hasFamily(match, "IPAGothic")) {
            face = takeFile(match);
            return true;
        }
        lib.FcPatternDestroy(match);
    }
    if (matchFace(config, "sans-serif:lang=ja", match)) {
        if (coversJapanese(match)) {
            face = takeFile(match);
            return true;
        }
        lib.FcPatternDestroy(match);
    }
    return false;
}

class TtfTextRenderer final : public TextRenderer {
public:
    explicit TtfTextRenderer(FaceFile face) : face_(std::move(face)) {}
    ~TtfTextRenderer() override {
        if (font_) lib.TTF_CloseFont(font_);
        lib.TTF_Quit();
    }
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    bool openFirst(std::string& error) {
        font_ = lib.TTF_OpenFontIndexDPI(face_.path.c_str(), 12, face_.index, 96, 96);
        if (!font_) {
            error = "cannot open the font " + face_.path + ": " + TTF_GetError();
            return false;
        }
        lib.TTF_SetFontHinting(font_, TTF_HINTING_MONO);
        points_ = 12;
        return true;
    }

    void print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) override {
        TTF_Font* font = fontAt(points);
        if (!font || utf8.empty()) return;
        const std::string text(utf8);
        const SDL_Color fg{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                           static_cast<Uint8>(colour), 255};
        SDL_Surface* glyphs = lib.TTF_RenderUTF8_Solid(font, text.c_str(), fg);
        if (!glyphs) return;
        // A palettised surface: index 0 is the background, anything else is ink.
        SDL_LockSurface(glyphs);
        const auto* base = static_cast<const Uint8*>(glyphs->pixels);
        const std::uint32_t ink = colour & 0x00FFFFFFu;
        for (int row = 0; row < glyphs->h; ++row) {
            const int cy = y + row;
            if (cy < 0 || cy >= canvas.height) continue;
            const Uint8* src = base + static_cast<std::ptrdiff_t>(row) * glyphs->pitch;
            for (int col = 0; col < glyphs->w; ++col) {
                const int cx = x + col;
                if (cx < 0 || cx >= canvas.width) continue;
                if (src[col] != 0) canvas.at(cx, cy) = ink;
            }
        }
        SDL_UnlockSurface(glyphs);
        SDL_FreeSurface(glyphs);
    }

private:
    // One face for every size: a face per size would hold its own copy of the
    // font's tables. A change of size drops the glyphs cached at the old one.
    TTF_Font* fontAt(int points) {
        if (points == points_) return font_;
        // A size that fails stays unprinted; the face keeps its last good size.
        if (failed_.count(points) != 0) return nullptr;
        if (lib.TTF_SetFontSizeDPI(font_, points, 96, 96) != 0) {
            failed_.insert(points);
            return nullptr;
        }
        points_ = points;
        return font_;
    }

    FaceFile face_;
    TTF_Font* font_ = nullptr;
    int points_ = 0;
    std::set<int> failed_;
};

bool findJapaneseFace(FaceFile& face) {
    FcConfig* config = loadConfig();
    if (!config) return false;
    const bool found = findFace(config, face);
    // Nothing else asks fontconfig anything: its configuration and caches go
    // now rather than stay for the whole game.
    lib.FcConfigDestroy(config);
    lib.FcFini();
    return found;
}

}  // namespace

std::unique_ptr<TextRenderer> TextRenderer::open(std::string& error) {
    if (!fontconfigBinding.get(bindFontconfig, error)) return nullptr;
    // SDL_ttf, with HarfBuzz and GLib behind it, loads meanwhile on a thread of
    // its own; without one, it loads below.
    std::thread rendering;
    try {
        rendering = std::thread([] {
            std::string reported;  // by the call below
            sdlTtfBinding.get(bindSdlTtf, reported);
        });
    } catch (const std::system_error&) {
    }
    FaceFile face;
    const bool found = findJapaneseFace(face);
    if (rendering.joinable()) rendering.join();
    if (!found) {
        error = "no Japanese font found; install the Debian package fonts-ipafont-gothic (the IPAGothic face)";
        return nullptr;
    }
    if (!sdlTtfBinding.get(bindSdlTtf, error)) return nullptr;
    if (lib.TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    auto renderer = std::make_unique<TtfTextRenderer>(std::move(face));
    if (!renderer->openFirst(error)) return nullptr;
    return renderer;
}

}  // namespace venmora
