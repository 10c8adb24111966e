/*
 * Turns one effect technique into as many shader variants as the draws call for, and keeps a
 * material for each. Init loads the plain technique and derives a private macro set from it;
 * GetMaterial then reduces the source material and draw record to a 16-bit key and returns the
 * stored material or builds a new one. The macro set is shared mutable state, rewritten just
 * before each variant is loaded. Init must succeed before GetMaterial can build anything.
 */
#include "engine/render/ext/technique_variant_cache.h"

#include <array>
#include <utility>

#include "engine/render/draw_inputs.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/shader_macro.h"
#include "engine/render/technique_choices.h"

namespace zubo::render {
namespace {

constexpr uint16_t kVariantBit = 4;
constexpr uint16_t kAlphaTestBit = 2;
constexpr uint16_t kSkinBit = 1;
constexpr uint8_t kFirstAlphaTestMode = 2;
constexpr uint8_t kLastAlphaTestMode = 7;
constexpr uint32_t kSourceDiffuseSlot = 1;

constexpr std::array<std::pair<uint32_t, const char*>, 6> kInstanceTypeNames{{
    {0, "INSTANCE_TYPE_NONE"},
    {1, "INSTANCE_TYPE_PRS"},
    {2, "INSTANCE_TYPE_PRS_LM"},
    {3, "INSTANCE_TYPE_VEGETATION"},
    {7, "INSTANCE_TYPE_PRS_SHADER"},
    {8, "INSTANCE_TYPE_PRS_LM_SHADER"},
}};

// Modes 2 to 7 count as alpha-tested, both ends included; a null source does not.
bool IsAlphaTested(IMaterial* source) {
    if (source == nullptr) {
        return false;
    }
    const uint8_t mode = source->GetTransparentMode();
    return mode >= kFirstAlphaTestMode && mode <= kLastAlphaTestMode;
}

const char* TrueOrFalse(bool value) { return value ? "TRUE" : "FALSE"; }

}  // namespace

// The record holds pointers to the matrix and bones, not copies, so both must outlive its use.
// Bones without a count, or a count without bones, leave the skin fields empty.
VariantDrawRecord MakeVariantRecord(const float* world, const DrawInputs& inputs, ITechnique* technique) {
    VariantDrawRecord record;
    record.world = world;
    if (inputs.bones != nullptr && inputs.boneFloatCount != 0) {
        record.bones = inputs.bones;
        record.boneFloatCount = inputs.boneFloatCount;
    }
    const ShaderMacro* macros = technique != nullptr ? technique->GetMacros() : nullptr;
    record.instanceType = macros != nullptr ? InstanceTypeOf(*macros) : 0;
    return record;
}

bool IsTechniqueReady(ITechnique* technique) { return technique != nullptr && !technique->IsPlaceholder(); }

TechniqueVariantCache::TechniqueVariantCache(IRenderer& renderer) : renderer(renderer) {}

TechniqueVariantCache::~TechniqueVariantCache() {
    // The cache owns one reference to each material, to the plain technique and to the macro set,
    // and gives them all back here.
    for (auto& [key, material] : materials) {
        material->Release();
    }
    if (technique != nullptr) {
        technique->Release();
    }
    if (macros != nullptr) {
        macros->Release();
    }
}

bool TechniqueVariantCache::Init(const char* file, const char* name) {
    effectFile = file != nullptr ? file : "";
    techniqueName = name != nullptr ? name : "";
    technique = renderer.CreateTechnique(effectFile.c_str(), techniqueName.c_str(), nullptr, false, nullptr);
    if (technique == nullptr) {
        return false;
    }
    const ShaderMacro* declared = technique->GetMacros();
    // A clone keeps the variant macros out of the technique's own set; a technique without macros
    // starts from an empty one.
    macros = declared != nullptr ? declared->Clone() : ShaderMacro::Create();
    return macros != nullptr;
}

// A plain draw of type 0 gives 4 << 8 = 1024. A skinned, alpha-tested draw of type 2 gives 7 << 8
// | 2 = 1794. Only the low eight bits of the instance type take part.
uint16_t TechniqueVariantCache::VariantKey(IMaterial* source, const VariantDrawRecord& record) {
    uint16_t high = kVariantBit;
    if (IsAlphaTested(source)) {
        high |= kAlphaTestBit;
    }
    if (record.HasSkin()) {
        high |= kSkinBit;
    }
    return static_cast<uint16_t>(high << 8 | (record.instanceType & 0xFF));
}

void TechniqueVariantCache::SetVariantMacros(IMaterial* source, const VariantDrawRecord& record) {
    // The set still holds the values of the variant built before, so FALSE is written out as well
    // as TRUE.
    macros->DeclareMacro("GPU_SKIN_ENABLE", TrueOrFalse(record.HasSkin()));
    macros->DeclareMacro("ALPHA_TEST_ENABLE", TrueOrFalse(IsAlphaTested(source)));
    for (const auto& [type, text] : kInstanceTypeNames) {
        if (type == record.instanceType) {
            macros->DeclareMacro("INSTANCE_TYPE", text);
        }
    }
    // Written only if the effect's macro set already has this macro; other effects are loaded
    // without it. A missing source or diffuse texture counts as FALSE.
    if (macros->GetMacro("SEPARATE_ALPHA_TEX") != nullptr) {
        ITexture* diffuse = source != nullptr ? source->GetTexture(kSourceDiffuseSlot) : nullptr;
        macros->SetMacro("SEPARATE_ALPHA_TEX", TrueOrFalse(diffuse != nullptr && diffuse->HasSeparateAlpha()));
    }
}

IMaterial* TechniqueVariantCache::GetMaterial(IMaterial* source, const VariantDrawRecord& record) {
    const uint16_t key = VariantKey(source, record);
    if (const auto found = materials.find(key); found != materials.end()) {
        return found->second;
    }
    // Null when Init failed, in which case there is no effect to build from.
    if (macros == nullptr) {
        return nullptr;
    }
    SetVariantMacros(source, record);
    ITechnique* variant = renderer.CreateTechnique(effectFile.c_str(), techniqueName.c_str(), macros, false, nullptr);
    // A failure is not stored, so the next call with the same key tries to load again.
    if (variant == nullptr) {
        return nullptr;
    }
    IMaterial* material = renderer.CreateMaterialFromTechnique(variant);
    // The creation reference is dropped whether or not a material was made; from here on the
    // technique is reached through the material.
    variant->Release();
    if (material != nullptr) {
        materials.emplace(key, material);
    }
    return material;
}

}  // namespace zubo::render
