/*
 * Loads and keeps the techniques, samplers and texture that effect drawing shares, and translates
 * a blend mode into its render settings. A request for a particle effect becomes a macro record,
 * the record becomes a key, and the key finds a held technique or causes one to be created.
 * Prepare seeds that map with the effect's own default variant. Soft techniques and the gradient
 * load on demand instead. The getters lend the held pointers without adding a reference, so none
 * may be used after ReleaseAll.
 */
#include "engine/world/sfx/sfx_render_res.h"

#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/rect.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/shader_macro.h"

namespace zubo::world {
namespace {

constexpr const char* kParticleEffect = "common/shader/blendadd.fx";
constexpr const char* kParticleTechnique = "TShader";
constexpr const char* kSoftEffect = "common/shader/softparticle.fx";
constexpr const char* kBlackGradient = "common/textures/black_gradient.tga";
// Textures a material loads: mip count −3, then zeros.
constexpr int32_t kMaterialTextureMips = -3;

// One blend mode's settings. The colour mode and ratio index the macro names below, and the group
// counts from 1.
struct BlendRow {
    uint32_t colorMode;
    uint32_t mulRatio;
    int32_t group;
    SfxRenderRes::Float4 blendOp;
    const char* softOne;
    const char* softTwo;
};

// The row position is the blend mode, so rows must not be reordered. Mode 5, for example,
// multiplies by the vertex colour, uses ratio index 2 (times four) and blends additively. The
// third "blend_op" number repeats the ratio as a factor, so the two must change together.
constexpr BlendRow kBlendRows[SfxRenderRes::kBlendModes] = {
    {0, 0, 1, {5, 6, 1, 0}, "TOneTexSoftAlphaBlend", "TTwoTexSoftAlphaBlend"},
    {0, 0, 4, {3, 4, 1, 0}, "TOneTexSoftColorBlend", "TTwoTexSoftColorBlend"},
    {0, 0, 2, {5, 2, 1, 0}, "TOneTexSoft1X", "TTwoTexSoft1X"},
    {1, 0, 3, {9, 1, 1, 1}, "TOneTexSoftModulate", "TTwoTexSoftModulate"},
    {1, 0, 2, {5, 2, 1, 0}, "TOneTexSoft1X", "TTwoTexSoft1X"},
    {0, 2, 2, {5, 2, 4, 0}, "TOneTexSoft4X", "TTwoTexSoft4X"},
    // The alpha blends times four and two have one soft technique for either texture count.
    {0, 2, 1, {5, 6, 4, 0}, "TOneTexSoftAlphaBlend4X", "TOneTexSoftAlphaBlend4X"},
    {0, 1, 1, {5, 6, 2, 0}, "TOneTexSoftAlphaBlend2X", "TOneTexSoftAlphaBlend2X"},
    {0, 1, 2, {5, 2, 2, 0}, "TOneTexSoft2X", "TTwoTexSoft2X"},
};

// The position of each name is the number stored in MacroRecord. ValueIndex reads these tables
// from name to number and GetVariant from number to name, so their order must match the record.
constexpr const char* kTexCountNames[] = {"TEX_COUNT_1", "TEX_COUNT_2"};
constexpr const char* kColorModeNames[] = {"VCOLOR_MODE_MUL", "VCOLOR_MODE_ADD", "VCOLOR_MODE_CHANGE"};
constexpr const char* kMulRatioNames[] = {"MUL_RATIO_1", "MUL_RATIO_2", "MUL_RATIO_4"};
constexpr const char* kFogTypeNames[] = {"FOG_TYPE_NONE", "FOG_TYPE_LINEAR", "FOG_TYPE_HEIGHT"};

bool InModes(int32_t blendMode) { return blendMode >= 0 && blendMode < SfxRenderRes::kBlendModes; }

render::IRenderer* Renderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

// The index of the value among the names; 0 for an unknown or missing value.
template <size_t N>
uint32_t ValueIndex(const render::ShaderMacro* macros, const char* key, const char* const (&names)[N]) {
    const char* value = macros != nullptr ? macros->GetMacro(key) : nullptr;
    for (size_t i = 0; value != nullptr && i < N; ++i) {
        if (std::strcmp(value, names[i]) == 0)
            return static_cast<uint32_t>(i);
    }
    return 0;
}

bool IsTrue(const render::ShaderMacro* macros, const char* key) {
    const char* value = macros != nullptr ? macros->GetMacro(key) : nullptr;
    return value != nullptr && std::strcmp(value, "TRUE") == 0;
}

// Takes the pointer by reference and clears it, so that a repeated ReleaseAll does not release it
// twice.
void Release(render::ITechnique*& technique) {
    if (technique != nullptr)
        technique->Release();
    technique = nullptr;
}

}  // namespace

uint32_t SfxRenderRes::MacroRecord::GetKey() const {
    // Two textures (1), colour mode 2 (4), ratio 1 (8), no fog and hue change on (128) give key
    // 141. The masks keep a large value out of its neighbours' bits, but it then shares a key: fog
    // type 4 counts as 0.
    return (textureCount & 1) | (colorMode & 3) << 1 | (mulRatio & 3) << 3 | (fogType & 3) << 5 |
           static_cast<uint32_t>(hueChange) << 7 | static_cast<uint32_t>(separateAlpha) << 8;
}

SfxRenderRes& SfxRenderRes::Instance() {
    // Built on the first call. Destruction does not release the raw pointers it holds; ReleaseAll
    // does.
    static SfxRenderRes resources;
    return resources;
}

void SfxRenderRes::Prepare() {
    render::IRenderer* renderer = Renderer();
    // The default effect is loaded only while no variant exists, so a repeated call just fetches
    // the samplers again.
    if (renderer != nullptr && variants.empty()) {
        render::ITechnique* base =
            renderer->CreateTechnique(kParticleEffect, kParticleTechnique, nullptr, false, nullptr);
        const render::ShaderMacro* macros = base != nullptr ? base->GetMacros() : nullptr;
        // Works on a clone, because GetVariant later declares macros on this set and the base
        // technique's own set should not change with it.
        if (defaultMacros == nullptr)
            defaultMacros = macros != nullptr ? macros->Clone() : render::ShaderMacro::Create();
        MacroRecord record;
        record.textureCount = ValueIndex(macros, "TEX_COUNT", kTexCountNames);
        record.colorMode = ValueIndex(macros, "VCOLOR_MODE", kColorModeNames);
        record.mulRatio = ValueIndex(macros, "MUL_RATIO", kMulRatioNames);
        record.fogType = ValueIndex(macros, "FOG_TYPE", kFogTypeNames);
        record.hueChange = IsTrue(macros, "HSV_CHANGE_HUE");
        record.separateAlpha = IsTrue(macros, "SEPARATE_ALPHA_TEX");
        // Filed under the choices it was built with, so a request for the same combination finds
        // it. If the base did not load, every choice reads as 0 or false and null is held under
        // key 0.
        variants[record.GetKey()] = base;
    }
    render::SamplerDesc first = {1, 1, 1, 0, 0, 0, 0, 0};
    render::SamplerDesc second = {1, 1, 1, 0, 1, 1, 0, 0};
    samplers[0] = render::RenderStateCache::Instance().GetSamplerStates(first);
    samplers[1] = render::RenderStateCache::Instance().GetSamplerStates(second);
}

SfxRenderRes::MacroRecord SfxRenderRes::GetDefaultRecord(int32_t blendMode) {
    MacroRecord record;
    // A mode outside the table keeps the record's defaults: multiply, times one. The hue flag
    // starts as true in either case.
    if (InModes(blendMode)) {
        record.colorMode = kBlendRows[blendMode].colorMode;
        record.mulRatio = kBlendRows[blendMode].mulRatio;
    }
    return record;
}

render::ITechnique* SfxRenderRes::GetEffect(int32_t blendMode, bool separateAlpha, bool hueChange, uint32_t fogType) {
    return GetBlendVariant(blendMode, 0, separateAlpha, hueChange, fogType);
}

render::ITechnique* SfxRenderRes::GetEffectTwoTex(int32_t blendMode, bool separateAlpha, bool hueChange,
                                                  uint32_t fogType) {
    return GetBlendVariant(blendMode, 1, separateAlpha, hueChange, fogType);
}

render::ITechnique* SfxRenderRes::GetBlendVariant(int32_t blendMode, uint32_t textureCount, bool separateAlpha,
                                                  bool hueChange, uint32_t fogType) {
    // Mode 105 takes row 5 with its times-four ratio, then swaps the colour mode for 2. With one
    // texture, hue change on and no fog or separate alpha, the key is 4 + 16 + 128 = 148. Below
    // 100 the caller's hue flag is not used and the record's true stays.
    MacroRecord record = GetDefaultRecord(blendMode >= kHueBlendOffset ? blendMode - kHueBlendOffset : blendMode);
    if (blendMode >= kHueBlendOffset) {
        record.colorMode = 2;
        record.hueChange = hueChange;
    }
    record.textureCount = textureCount;
    record.separateAlpha = separateAlpha;
    record.fogType = fogType;
    return GetVariant(record);
}

render::ITechnique* SfxRenderRes::GetVariant(const MacroRecord& record) {
    const uint32_t key = record.GetKey();
    auto found = variants.find(key);
    // A held null is returned as well, so a variant that failed is not created again before
    // ReleaseAll.
    if (found != variants.end())
        return found->second;
    render::IRenderer* renderer = Renderer();
    // Nothing is stored without a renderer, so a later call can still load the variant.
    if (renderer == nullptr)
        return nullptr;
    // Reached when Prepare has not run; the set then starts without the effect's own macro values.
    if (defaultMacros == nullptr)
        defaultMacros = render::ShaderMacro::Create();
    // The same macro set is reused for each variant, so every choice is declared each time; one
    // left out would carry over from the variant created before. The range checks keep the numbers
    // inside the name tables.
    if (defaultMacros != nullptr) {
        // The fog type only keys the variant: the effect keeps its own fog setting.
        if (record.textureCount < 2)
            defaultMacros->DeclareMacro("TEX_COUNT", kTexCountNames[record.textureCount]);
        if (record.colorMode < 3)
            defaultMacros->DeclareMacro("VCOLOR_MODE", kColorModeNames[record.colorMode]);
        if (record.mulRatio < 3)
            defaultMacros->DeclareMacro("MUL_RATIO", kMulRatioNames[record.mulRatio]);
        defaultMacros->DeclareMacro("HSV_CHANGE_HUE", record.hueChange ? "TRUE" : "FALSE");
        defaultMacros->DeclareMacro("SEPARATE_ALPHA_TEX", record.separateAlpha ? "TRUE" : "FALSE");
    }
    // A variant that does not load is kept as it came, so that it is not asked for again.
    render::ITechnique* technique =
        renderer->CreateTechnique(kParticleEffect, kParticleTechnique, defaultMacros, false, nullptr);
    variants[key] = technique;
    return technique;
}

void SfxRenderRes::LoadSoftTechniques() {
    render::IRenderer* renderer = Renderer();
    // A missing renderer leaves the flag unset, so the load is tried again on the next call.
    if (softLoaded || renderer == nullptr)
        return;
    // Modes 2 and 4 name the same techniques, yet each slot makes its own request and is released
    // on its own.
    for (int32_t mode = 0; mode < kBlendModes; ++mode) {
        softOneTexture[mode] =
            renderer->CreateTechnique(kSoftEffect, kBlendRows[mode].softOne, nullptr, false, nullptr);
        softTwoTextures[mode] =
            renderer->CreateTechnique(kSoftEffect, kBlendRows[mode].softTwo, nullptr, false, nullptr);
    }
    // Set even when some techniques came back null; those stay null until ReleaseAll.
    softLoaded = true;
}

render::ITechnique* SfxRenderRes::GetSoftTechnique(int32_t blendMode) {
    // The load comes before the range check, so even a mode outside the table triggers it.
    LoadSoftTechniques();
    return InModes(blendMode) ? softOneTexture[blendMode] : nullptr;
}

render::ITechnique* SfxRenderRes::GetSoftTechniqueTwoTex(int32_t blendMode) {
    LoadSoftTechniques();
    return InModes(blendMode) ? softTwoTextures[blendMode] : nullptr;
}

// The hue offset is not taken off here: mode 100 gets group 2, not the group 1 of row 0. A caller
// that wants the row's group has to subtract the offset first.
int32_t SfxRenderRes::GetBlendGroup(int32_t blendMode) { return InModes(blendMode) ? kBlendRows[blendMode].group : 2; }

std::shared_ptr<const fx::States> SfxRenderRes::GetBlendState(int32_t blendMode) {
    constexpr render::BlendPreset kGroupPresets[] = {render::BlendPreset::Alpha, render::BlendPreset::Additive,
                                                     render::BlendPreset::Multiply, render::BlendPreset::ColorBlend};
    // Groups run from 1 to 4 and the fallback is 2, so the index stays within the four presets.
    // Mode 3 is group 3 and picks index 2, Multiply. The order of the presets must follow the
    // group numbers.
    return render::RenderStateCache::Instance().GetBlendPreset(kGroupPresets[GetBlendGroup(blendMode) - 1], true);
}

SfxRenderRes::Float4 SfxRenderRes::GetBlendOp(int32_t blendMode) {
    return InModes(blendMode) ? kBlendRows[blendMode].blendOp : Float4{5, 2, 100, 0};
}

render::ITexture* SfxRenderRes::GetBlackGradient() {
    // A failed load leaves the pointer null, so unlike the variants it is tried again on each
    // call.
    if (blackGradient == nullptr) {
        if (render::IRenderer* renderer = Renderer())
            blackGradient = renderer->LoadTexture(kBlackGradient, kMaterialTextureMips, 0, 0, nullptr, 0);
    }
    return blackGradient;
}

SfxRenderRes::Float4 SfxRenderRes::MapRectToAtlas(const Float4& atlas, const Float4& rect) {
    // The atlas gives a corner and a size, while the result holds edges. Atlas (0.5, 0, 0.5, 0.5)
    // with rectangle (0, 0.5, 0.5, 1) gives left 0.5, top 0.25, right 0.75 and bottom 0.5.
    const float left = atlas[2] * rect[0] + atlas[0];
    const float top = atlas[3] * rect[1] + atlas[1];
    return {left, top, atlas[2] * (rect[2] - rect[0]) + left, atlas[3] * (rect[3] - rect[1]) + top};
}

float SfxRenderRes::GetSpriteFrameRect(render::ITexture& sheet, const Float4& atlas, float time, Float4& rect) {
    render::ITexture* frame = nullptr;
    // Starts as the whole texture, so a sheet that leaves the area alone maps to the full atlas
    // area. The frame pointer is needed for the call but is not passed on.
    math3d::_Rect<float> area{0.0f, 0.0f, 1.0f, 1.0f};
    const float fraction = sheet.GetFrameByTime(time, &frame, &area);
    rect = MapRectToAtlas(atlas, {area.left, area.top, area.right, area.bottom});
    return fraction;
}

void SfxRenderRes::ReleaseAll() {
    for (auto& [key, technique] : variants) {
        // Variants that failed to load are held as null and have nothing to release.
        if (technique != nullptr)
            technique->Release();
    }
    variants.clear();
    for (auto* table : {&softOneTexture, &softTwoTextures}) {
        for (render::ITechnique*& technique : *table)
            Release(technique);
    }
    // Must be cleared together with the tables, or the soft getters would go on returning null
    // instead of loading again.
    softLoaded = false;
    if (defaultMacros != nullptr)
        defaultMacros->Release();
    defaultMacros = nullptr;
    if (blackGradient != nullptr)
        blackGradient->Release();
    blackGradient = nullptr;
    // Drops only this object's share of the sampler blocks; Prepare has to run again before
    // GetSamplerStates returns any.
    samplers = {};
}

}  // namespace zubo::world
