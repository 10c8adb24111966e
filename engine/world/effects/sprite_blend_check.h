#pragma once

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class SfxBase;

// Warns when blending two frames of a sprite sheet is pointless: a sheet of more than three frames shown
// at 15 frames a second or more, either over `count` seconds or, with `useAnimTime`, at its own time
// scaled by `speed`.
void CheckSpriteBlend(bool useAnimTime, render::ITexture& texture, float count, float speed, const SfxBase& effect);

}  // namespace zubo::world
