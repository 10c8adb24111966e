#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mirel2d {

class Sprite;

// An emote's frames: up to ten pictures named by frame number, each from the texture cache or
// else the sprite-frame cache, stopping at the first missing one, shown 0.15 s each for ever.
void runEmoteAnimation(Sprite* sprite, const std::function<std::string(int32_t frame)>& frameName);

}  // namespace mirel2d
