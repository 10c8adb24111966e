#pragma once

namespace zubo::image {
class Pyramid;
}

namespace zubo::render {

// Texture coordinates count rows from the top of the picture, so device textures hold the top row first. Pictures
// the decoder keeps bottom row first (PNG, TGA, BMP and their kin) are turned over before they reach the device.
// True when every level of both pyramids (either may be null) now holds its top row first; false leaves both as
// they were (block-compressed rows cannot be turned).
bool TurnTopRowFirst(image::Pyramid* main, image::Pyramid* alpha);

}  // namespace zubo::render
