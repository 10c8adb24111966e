#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {

class SpriteFrame;
class Texture2D;

// The function the sheet warnings name.
inline constexpr const char* kAddSpriteFramesFunction = "mirel2d::SpriteFrameCache::addSpriteFramesWithDictionary";

// A frame of a sprite sheet built by the sheet's format (0 to 3), on the texture, with its
// polygon mesh for format 3; null for other formats. Rectangles, points and sizes are in pixels.
SpriteFrame* makeSheetFrame(const std::string& name, const ValueMap& frameDict, int32_t format, const Size& textureSize,
                            Texture2D* texture);

}  // namespace mirel2d
