#pragma once

#include <cstdint>

namespace zubo::render {

class ITexture;
class RenderTarget;

// A place a fog pass draws into: the target, its registry id (0 for none) and the texture behind it.
struct FogOfWarTarget {
    ITexture* texture = nullptr;
    uint8_t id = 0;
    RenderTarget* target = nullptr;
};

// One full-screen pass of the fog of war: its textures by sampler, its blend factor and its draw.
class IFogOfWarPass {
public:
    virtual void SetTexture(uint32_t sampler, ITexture* texture) = 0;
    // The material's float "blend_factor".
    virtual void SetBlendFactor(float factor) = 0;
    virtual void Draw(const FogOfWarTarget& target) = 0;

protected:
    ~IFogOfWarPass() = default;
};

// The three passes the manager runs: copy the input, blur, blend with the previous fog.
struct FogOfWarPasses {
    IFogOfWarPass* copy = nullptr;
    IFogOfWarPass* blur = nullptr;
    IFogOfWarPass* blend = nullptr;
};

}  // namespace zubo::render
