#pragma once

#include <cstdint>

namespace zubo::render {
class ICameraBase;
}

namespace zubo::world {

// What effects write into the render object of their kind: the sort level byte (0x60 + bias before
// post-processing, 0xD0 + bias after it, 0x33 for fake decals), the 2D camera, the per-object flag, the
// decal flag and the two depth biases. The kinds own it.
struct SfxRenderObject {
    static constexpr uint8_t kBeforePostProcess = 0x60;
    static constexpr uint8_t kAfterPostProcess = 0xD0;
    static constexpr uint8_t kFakeDecalLevel = 0x33;

    uint8_t level = kBeforePostProcess;
    render::ICameraBase* camera = nullptr;
    uint8_t objectFlag = 1;
    bool decal = false;
    float depthBias = 0.0f;
    float worldBias = 0.0f;
};

}  // namespace zubo::world
