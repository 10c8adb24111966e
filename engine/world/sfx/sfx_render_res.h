#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace zubo::fx {
class States;
}

namespace zubo::render {
class ITechnique;
class ITexture;
class ShaderMacro;
}  // namespace zubo::render

namespace zubo::world {

// What the drawing effect kinds share: the particle effect "common/shader/blendadd.fx" in every macro
// variant asked for, the soft-particle techniques, the black gradient texture, the sampler blocks, and
// the tables from a blend mode to its blend-state group, its "blend_op" vector and its soft
// techniques. Variants are loaded once per key and kept until ReleaseAll. Main thread.
class SfxRenderRes {
public:
    using Float4 = std::array<float, 4>;
    static constexpr int32_t kBlendModes = 9;
    // A blend mode of 100 or more is mode − 100 with the vertex colour changed by hue.
    static constexpr int32_t kHueBlendOffset = 100;

    // The macro choices of one variant.
    struct MacroRecord {
        uint32_t textureCount = 0;  // 0 one texture, 1 two
        uint32_t colorMode = 0;     // 0 multiply, 1 add, 2 change (hue)
        uint32_t mulRatio = 0;      // 0 colour x1, 1 x2, 2 x4
        uint32_t fogType = 0;       // 0 none, 1 linear, 2 height
        bool hueChange = true;
        bool separateAlpha = false;

        // Bit 0 texture count, 1-2 colour mode, 3-4 ratio, 5-6 fog, 7 hue, 8 separate alpha.
        uint32_t GetKey() const;
    };

    static SfxRenderRes& Instance();

    // The effect system's start: the default records, the default effect under the key of its own
    // macro values, and the two sampler blocks.
    void Prepare();
    // The variant for one or two textures; null when the renderer gives none.
    render::ITechnique* GetEffect(int32_t blendMode, bool separateAlpha, bool hueChange, uint32_t fogType);
    render::ITechnique* GetEffectTwoTex(int32_t blendMode, bool separateAlpha, bool hueChange, uint32_t fogType);
    // Null outside blend modes 0 to 8; all eighteen load on the first call.
    render::ITechnique* GetSoftTechnique(int32_t blendMode);
    render::ITechnique* GetSoftTechniqueTwoTex(int32_t blendMode);
    // The record a blend mode asks for before its texture count, separate alpha and fog are set.
    static MacroRecord GetDefaultRecord(int32_t blendMode);
    // 1 alpha blend, 2 additive, 3 modulate, 4 colour blend; 2 outside 0 to 8.
    static int32_t GetBlendGroup(int32_t blendMode);
    // The render-state cache's blend block of the mode's group.
    static std::shared_ptr<const fx::States> GetBlendState(int32_t blendMode);
    // (source factor, destination factor, colour multiplier, modulate flag), factors as Direct3D 9
    // blend codes; (5, 2, 100, 0) outside 0 to 8.
    static Float4 GetBlendOp(int32_t blendMode);
    // "common/textures/black_gradient.tga", loaded on first use; null when it cannot be.
    render::ITexture* GetBlackGradient();
    // The sampler blocks with address words 0, 0 and 1, 1; null before Prepare.
    const std::shared_ptr<const fx::States>& GetSamplerStates(uint32_t index) const { return samplers[index & 1]; }
    // A rectangle (left, top, right, bottom) of a sprite mapped into an atlas area (x, y, width, height).
    static Float4 MapRectToAtlas(const Float4& atlas, const Float4& rect);
    // The sheet's frame at the time (from the whole texture (0, 0, 1, 1)) mapped into the atlas area into
    // rect; the fraction towards the next frame.
    static float GetSpriteFrameRect(render::ITexture& sheet, const Float4& atlas, float time, Float4& rect);
    // Gives back every variant, the soft techniques, the macro set and the gradient.
    void ReleaseAll();

    size_t GetVariantCount() const { return variants.size(); }

private:
    SfxRenderRes() = default;
    // The blend mode's variant with one texture (0) or two (1).
    render::ITechnique* GetBlendVariant(int32_t blendMode, uint32_t textureCount, bool separateAlpha, bool hueChange,
                                        uint32_t fogType);
    render::ITechnique* GetVariant(const MacroRecord& record);
    void LoadSoftTechniques();

    render::ShaderMacro* defaultMacros = nullptr;
    std::map<uint32_t, render::ITechnique*> variants;
    std::array<render::ITechnique*, kBlendModes> softOneTexture{};
    std::array<render::ITechnique*, kBlendModes> softTwoTextures{};
    bool softLoaded = false;
    render::ITexture* blackGradient = nullptr;
    std::array<std::shared_ptr<const fx::States>, 2> samplers;
};

}  // namespace zubo::world
