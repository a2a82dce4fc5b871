#pragma once
#include <filesystem>
#include <string>

#include "canvas.h"
#include "form1.h"

namespace venmora {

// The window's icon is this many pixels square.
constexpr int kIconSize = 32;

// Loads one PNG of up to 4096 x 4096 into an Image; false with a message
// naming the file on failure. Only a regular file is read.
bool loadImage(const std::filesystem::path& file, Image& out, std::string& error);

// Loads a picture that must be exactly `width` x `height` as palette indices:
// any other size is refused from the file's header, before its pixels are
// decoded. A palette PNG is read as it stands; any other PNG is taken when it
// has at most 256 colours, each kept exactly.
bool loadPicture(const std::filesystem::path& file, int width, int height, IndexedImage& out, std::string& error);

// Loads the icon, kIconSize square, as 0xAARRGGBB words with its transparency.
bool loadIcon(const std::filesystem::path& file, Image& out, std::string& error);

// Loads Picture1.png to Picture11.png from `dir`, checking each size.
bool loadPictures(const std::filesystem::path& dir, Pictures& out, std::string& error);

// Where the pictures are: beside the executable, or the installed data directory.
std::filesystem::path findAssetDir();

}  // namespace venmora
