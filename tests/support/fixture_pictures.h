#pragma once
#include "form1.h"

namespace venmora::testing {

// Small synthetic pictures of the right sizes, so that game tests do not depend
// on the art: the board is green, each sprite a solid block under a rectangular
// mask, the faces a black frame on white.
Pictures fixturePictures();

// The committed pictures from assets/ (the real art), loaded through the platform.
Pictures assetPictures();

// fixturePictures() in which every banner, every hand cell of each sheet, every
// round result panel and every match result text is a solid block of a colour
// of its own (its mask black under it), so one pixel tells what was drawn. The
// banners keep the real figures' extents within their cells; a hand fills its
// cell but the one-pixel frame; a match result text is a band over columns
// 1 to 300 and rows 1 to 15 of its cell. Face k of Picture8 (row 187 k) is
// white with one black 20 x 20 square at (20 + 60 k, 20).
Pictures markedPictures();

}  // namespace venmora::testing
