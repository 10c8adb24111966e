#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/render/render_state_cache.h"

namespace zubo::render {

class IRenderer;
class ITechnique;
class ITexture;

// What every decal shares: the "Decal" technique, the depth (tested, not written), blend and
// sampler blocks, the matrix from clip space to texture space, and a soft circular falloff texture.
class DecalMgr {
public:
    static constexpr uint32_t kFalloffSize = 64;

    static DecalMgr& Instance();

    // False when the falloff texture cannot be made; the rest is set up all the same.
    bool Init(IRenderer& renderer);
    void Uninit();

    const Matrix& GetProjToTexture() const { return projToTexture; }
    ITechnique* GetTechnique() const { return technique; }
    const StatesPtr& GetSamplerBlock() const { return samplerBlock; }
    const StatesPtr& GetDepthBlock() const { return depthBlock; }
    const StatesPtr& GetBlendBlock() const { return blendBlock; }
    // Null until Init made it.
    ITexture* GetFalloffTexture() const { return falloff; }

private:
    Matrix projToTexture{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    ITechnique* technique = nullptr;
    StatesPtr samplerBlock;
    StatesPtr depthBlock;
    StatesPtr blendBlock;
    ITexture* falloff = nullptr;
};

// The falloff's alpha at texel (x, y): 1.2 times the distance inside the inscribed circle, eased
// by a quarter sine to half strength; 0 from the circle on.
uint8_t DecalFalloffAlpha(uint32_t x, uint32_t y);

}  // namespace zubo::render
