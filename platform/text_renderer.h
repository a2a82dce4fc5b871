#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "canvas.h"

namespace venmora {

// Prints unsmoothed text onto a canvas with the Japanese face found through
// fontconfig ("IPAGothic", else the default Japanese sans).
class TextRenderer {
public:
    // Returns null and sets `error` (naming the package to install) when no face is found.
    static std::unique_ptr<TextRenderer> open(std::string& error);
    virtual ~TextRenderer() = default;

    // The pen position is the top left of the character cell; points at 96 dpi.
    virtual void print(Image& canvas, int x, int y, int points, std::uint32_t colour, std::string_view utf8) = 0;
};

}  // namespace venmora
