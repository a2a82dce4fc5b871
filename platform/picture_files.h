#pragma once
#include <filesystem>
#include <string>

#include "canvas.h"
#include "form1.h"

namespace venmora {

// Loads one PNG into an Image; false with a message naming the file on failure.
bool loadImage(const std::filesystem::path& file, Image& out, std::string& error);

// Loads Picture1.png to Picture11.png from `dir`, checking each size.
bool loadPictures(const std::filesystem::path& dir, Pictures& out, std::string& error);

// Where the pictures are: beside the executable, or the installed data directory.
std::filesystem::path findAssetDir();

}  // namespace venmora
