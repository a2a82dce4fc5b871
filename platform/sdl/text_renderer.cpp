// Unsmoothed text on the canvas: SDL_ttf's solid renderer with mono hinting,
// so that a glyph is a set of whole pixels and a reprint in another colour
// covers exactly the pixels of the first print.
#include "text_renderer.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <set>
#include <string>

namespace venmora {
namespace {

struct FaceFile {
    std::string path;
    int index = 0;
};

// The best match fontconfig has for `pattern`, or nothing if the match has no file.
bool matchFace(const char* pattern, FcPattern*& match) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return false;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) {
        FcPatternDestroy(match);
        match = nullptr;
        return false;
    }
    return true;
}

bool hasFamily(FcPattern* match, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// fontconfig always answers with some face; a fallback counts only if it really
// holds kanji and the long vowel mark of the menu items.
bool coversJapanese(FcPattern* match) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
    return FcCharSetHasChar(chars, 0x7247) && FcCharSetHasChar(chars, 0x30FC) && FcCharSetHasChar(chars, 0x3082);
}

FaceFile takeFile(FcPattern* match) {
    FaceFile face;
    FcChar8* file = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &file);
    face.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    FcPatternDestroy(match);
    return face;
}

bool findJapaneseFace(FaceFile& face) {
    if (!FcInit()) return false;
    FcPattern* match = nullptr;
    if (matchFace("IPAGothic", match)) {
        if (hasFamily(match, "IPAGothic")) {
            face = takeFile(match);
            return true;
        }
        FcPatternDestroy(match);
    }
    if (matchFace("sans-serif:lang=ja", match)) {
        if (coversJapanese(match)) {
            face = takeFile(match);
            return true;
        }
        FcPatternDestroy(match);
    }
    return false;
}

class TtfTextRenderer final : public TextRenderer {
public:
    explicit TtfTextRenderer(FaceFile face) : face_(std::move(face)) {}
    ~TtfTextRenderer() override {
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    bool openFirst(std::string& error) {
        font_ = TTF_OpenFontIndexDPI(face_.path.c_str(), 12, face_.index, 96, 96);
        if (!font_) {
            error = "cannot open the font " + face_.path + ": " + TTF_GetError();
            return false;
        }
        TTF_SetFontHinting(font_, TTF_HINTING_MONO);
        points_ = 12;
        return true;
    }

    void print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) override {
        TTF_Font* font = fontAt(points);
        if (!font || utf8.empty()) return;
        const std::string text(utf8);
        const SDL_Color fg{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                           static_cast<Uint8>(colour), 255};
        SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font, text.c_str(), fg);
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
        if (TTF_SetFontSizeDPI(font_, points, 96, 96) != 0) {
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

}  // namespace

std::unique_ptr<TextRenderer> TextRenderer::open(std::string& error) {
    FaceFile face;
    const bool found = findJapaneseFace(face);
    // Nothing else asks fontconfig anything: its configuration and caches go
    // now rather than stay for the whole game.
    FcFini();
    if (!found) {
        error = "no Japanese font found; install the Debian package fonts-ipafont-gothic (the IPAGothic face)";
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    auto renderer = std::make_unique<TtfTextRenderer>(std::move(face));
    if (!renderer->openFirst(error)) return nullptr;
    return renderer;
}

}  // namespace venmora
