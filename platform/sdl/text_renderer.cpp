// Unsmoothed text on the canvas: FreeType's monochrome renderer with its
// hinting for it, so that a glyph is a set of whole pixels and a reprint in
// another colour covers exactly the pixels of the first print. The game's texts
// are Japanese and plain Latin set left to right, one glyph per character:
// nothing needs a shaping library.
#include "text_renderer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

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

// The face's file, read where FreeType asks: one pread per piece, no seeks.
unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    const int fd = static_cast<int>(stream->descriptor.value);
    if (count == 0) return 0;  // a seek only: nothing to do
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

void closeStream(FT_Stream stream) {
    if (stream->descriptor.value >= 0) ::close(static_cast<int>(stream->descriptor.value));
    stream->descriptor.value = -1;
}

int floor26(FT_Pos v) { return static_cast<int>((v & -64) / 64); }
int ceil26(FT_Pos v) { return floor26(v + 63); }

// One UTF-8 character from `text` at `i`; malformed bytes are taken one by one as U+FFFD.
char32_t nextChar(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    int more = 0;
    char32_t c = 0;
    if (b < 0x80) return b;
    if ((b & 0xE0) == 0xC0) more = 1, c = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) more = 2, c = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) more = 3, c = b & 0x07;
    else return 0xFFFD;
    for (int k = 0; k < more; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

class FtTextRenderer final : public TextRenderer {
public:
    explicit FtTextRenderer(FaceFile face) : face_(std::move(face)) {}
    ~FtTextRenderer() override {
        if (ft_face_) FT_Done_Face(ft_face_);
        if (library_) FT_Done_FreeType(library_);
    }
    FtTextRenderer(const FtTextRenderer&) = delete;
    FtTextRenderer& operator=(const FtTextRenderer&) = delete;

    bool openFirst(std::string& error) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            error = "cannot start the font library";
            return false;
        }
        const int fd = ::open(face_.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            error = "cannot open the font " + face_.path + ": " + std::strerror(errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        stream_.descriptor.value = fd;
        stream_.size = static_cast<unsigned long>(st.st_size);
        stream_.read = readAt;
        stream_.close = closeStream;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream_;
        // FreeType closes the stream itself, also when the face cannot be opened.
        if (FT_Open_Face(library_, &args, face_.index, &ft_face_) != 0 || !FT_IS_SCALABLE(ft_face_)) {
            if (ft_face_) FT_Done_Face(ft_face_);
            ft_face_ = nullptr;
            error = "cannot open the font " + face_.path + ": not a font FreeType can scale";
            return false;
        }
        if (!fontAt(12)) {
            error = "cannot open the font " + face_.path + " at 12 points";
            return false;
        }
        return true;
    }

    void print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) override {
        if (utf8.empty() || !fontAt(points)) return;
        const std::uint32_t ink = colour & 0x00FFFFFFu;
        // Glyphs sit on the pen's line at the face's ascent below the top of the
        // cell; one that reaches left of the pen or above the cell pushes the
        // whole line right or down, so that the pen is the text's top left.
        glyphs_.clear();
        FT_Pos penX = 0;
        int minX = 0, minY = 0;
        for (std::size_t i = 0; i < utf8.size();) {
            const char32_t c = nextChar(utf8, i);
            Glyph g;
            g.index = FT_Get_Char_Index(ft_face_, c);
            if (FT_Load_Glyph(ft_face_, g.index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) continue;
            FT_GlyphSlot slot = ft_face_->glyph;
            const FT_Pos advance = slot->advance.x;
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) continue;
            int left = slot->bitmap_left, top = slot->bitmap_top;
            const int width = static_cast<int>(slot->bitmap.width), rows = static_cast<int>(slot->bitmap.rows);
            if (left == 0 && top == 0 && width == 0 && rows == 0) {
                // No ink (a space): its place comes from its metrics.
                left = floor26(slot->metrics.horiBearingX);
                top = floor26(slot->metrics.horiBearingY);
            }
            g.x = floor26(penX) + left;
            g.y = ascent_ - top;
            g.width = width;
            g.rows = rows;
            g.pitch = slot->bitmap.pitch;
            const auto* bits = slot->bitmap.buffer;
            g.bits.assign(bits, bits + static_cast<std::ptrdiff_t>(std::abs(g.pitch)) * rows);
            minX = std::min(minX, g.x);
            minY = std::min(minY, g.y);
            penX += advance;
            glyphs_.push_back(std::move(g));
        }
        const int originX = x - minX, originY = y - minY;
        for (const Glyph& g : glyphs_)
            for (int row = 0; row < g.rows; ++row) {
                const int cy = originY + g.y + row;
                if (cy < 0 || cy >= canvas.height) continue;
                const unsigned char* line = g.bits.data() + static_cast<std::ptrdiff_t>(row) * std::abs(g.pitch);
                for (int col = 0; col < g.width; ++col) {
                    const int cx = originX + g.x + col;
                    if (cx < 0 || cx >= canvas.width) continue;
                    if (line[col >> 3] & (0x80 >> (col & 7))) canvas.at(cx, cy) = ink;
                }
            }
    }

private:
    struct Glyph {
        FT_UInt index = 0;
        int x = 0, y = 0, width = 0, rows = 0, pitch = 0;
        std::vector<unsigned char> bits;
    };

    // One face for every size; a size that fails stays unprinted, and the face
    // keeps its last good size.
    bool fontAt(int points) {
        if (points == points_) return true;
        if (failed_.count(points) != 0) return false;
        if (FT_Set_Char_Size(ft_face_, 0, points * 64, 96, 96) != 0) {
            failed_.insert(points);
            points_ = 0;
            return false;
        }
        points_ = points;
        ascent_ = ceil26(FT_MulFix(ft_face_->ascender, ft_face_->size->metrics.y_scale));
        return true;
    }

    FaceFile face_;
    FT_Library library_ = nullptr;
    FT_StreamRec stream_{};
    FT_Face ft_face_ = nullptr;
    int points_ = 0;
    int ascent_ = 0;
    std::set<int> failed_;
    std::vector<Glyph> glyphs_;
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
    auto renderer = std::make_unique<FtTextRenderer>(std::move(face));
    if (!renderer->openFirst(error)) return nullptr;
    return renderer;
}

}  // namespace venmora
