#pragma once

#include <string>

namespace mirel2d {

class Texture2D;

// The image of a bitmap or char-map font through the director's texture cache; null when it
// cannot be loaded.
Texture2D* loadFontImage(const std::string& path);

}  // namespace mirel2d
