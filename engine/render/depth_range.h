#pragma once

namespace zubo::render {

// The clip-space depth the device expects: OpenGL's -1 to 1, Direct3D 9's 0 to 1.
enum class DepthRange { MinusOneToOne, ZeroToOne };

}  // namespace zubo::render
