#pragma once
#include "form1.h"

namespace venmora::testing {

// Small synthetic pictures of the right sizes, so that game tests do not depend
// on the art: the board is green, each sprite a solid block under a rectangular
// mask, the faces a black frame on white.
Pictures fixturePictures();

// The committed pictures from assets/ (the real art), loaded through the platform.
Pictures assetPictures();

}  // namespace venmora::testing
