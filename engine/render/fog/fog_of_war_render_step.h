#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/fog/i_fog_of_war_pass.h"
#include "engine/render/render_step.h"

namespace zubo::render {

class IMaterial;
class IPrimitives;
class IRenderer;
class ITechnique;
class RenderContext;
class RenderOverrides;

// One full-screen pass of the fog of war: a quad made as a primitive, a draw item, the material of
// its technique and the overrides that carry its textures, drawn through the effect render method.
class FogOfWarRenderStep final : public RenderStep, public IFogOfWarPass {
public:
    // Every pass's technique has this name.
    static constexpr const char* kTechnique = "TShader";

    explicit FogOfWarRenderStep(IRenderer& renderer);
    ~FogOfWarRenderStep() override;
    FogOfWarRenderStep(const FogOfWarRenderStep&) = delete;
    FogOfWarRenderStep& operator=(const FogOfWarRenderStep&) = delete;

    // Loads the effect's technique and initialises the step with it; false, leaving the step without
    // quad and material, when it does not load.
    bool Load(const char* effectFile);
    // The material from the technique (whose reference is released), then the quad made and filled.
    bool Init(ITechnique* technique);
    void SetEnabled(bool on) { enabled = on; }

    void SetTexture(uint32_t sampler, ITexture* texture) override;
    void SetBlendFactor(float factor) override;
    // While enabled and initialised: the target applied, then the quad drawn with the material.
    void Draw(const FogOfWarTarget& target) override;

    IPrimitives* GetQuad() const { return quad; }
    IMaterial* GetMaterial() const { return material; }
    RenderContext* GetDrawItem() const { return item; }
    RenderOverrides* GetOverrides() const { return overrides.get(); }

private:
    IRenderer& renderer;
    bool enabled = true;
    IPrimitives* quad = nullptr;
    RenderContext* item = nullptr;
    IMaterial* material = nullptr;
    std::unique_ptr<RenderOverrides> overrides;
};

// The copy, blur and blend passes, each loaded from its effect.
class FogOfWarRenderSteps {
public:
    explicit FogOfWarRenderSteps(IRenderer& renderer);
    FogOfWarPasses Passes();
    FogOfWarRenderStep& Copy() { return copy; }
    FogOfWarRenderStep& Blur() { return blur; }
    FogOfWarRenderStep& Blend() { return blend; }

private:
    FogOfWarRenderStep copy;
    FogOfWarRenderStep blur;
    FogOfWarRenderStep blend;
};

}  // namespace zubo::render
