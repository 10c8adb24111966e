/*
 * Turns a technique's shader macros into choices: the instance type, the vertex-factory kind, the
 * debug macro and the stage hint. A switch counts as on only when its text is exactly "TRUE", and
 * unknown text or numbers fall back to a default instead of failing. No state is kept, and only
 * ApplyDebugMode changes the macro set.
 */
#include "engine/render/technique_choices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/render/shader_macro.h"

namespace zubo::render {
namespace {

constexpr const char* kTrue = "TRUE";

// The numbers jump from 3 to 7, so the value is taken from the pair and not from its position.
constexpr std::array<std::pair<const char*, uint32_t>, 7> kInstanceTypes{{
    {"INSTANCE_TYPE_NONE", 0},
    {"INSTANCE_TYPE_PRS", 1},
    {"INSTANCE_TYPE_PRS_LM", 2},
    {"INSTANCE_TYPE_VEGETATION", 3},
    {"INSTANCE_TYPE_PRS_SHADER", 7},
    {"INSTANCE_TYPE_PRS_LM_SHADER", 8},
    {"INSTANCE_TYPE_FAKE_LM", 9},
}};

// Indexed by kind. "StaticMesh" fills both slots 0 and 1, which keeps the other names in step with
// the enum: slot 7 is "SpriteParticleZubo", slot 10 "MeshParticle".
constexpr std::array<const char*, 13> kFactoryNames{
    "StaticMesh",
    "StaticMesh",
    "StaticMeshInstance",
    "StaticLightingMesh",
    "StaticLightingMeshInstance",
    "GPUSkinnedMesh",
    "BaseParticle",
    "SpriteParticleZubo",
    "SpriteParticleInstance",
    "LineParticle",
    "MeshParticle",
    "MeshParticleInstance",
    "Terrain",
};

// A macro that is not declared counts as off, and so do "1" and "true".
bool IsTrue(const ShaderMacro& macros, const char* name) {
    const char* value = macros.GetMacro(name);
    return value != nullptr && std::strcmp(value, kTrue) == 0;
}

}  // namespace

uint32_t InstanceTypeFromText(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const auto found = std::find_if(kInstanceTypes.begin(), kInstanceTypes.end(),
                                    [text](const auto& entry) { return std::strcmp(entry.first, text) == 0; });
    return found != kInstanceTypes.end() ? found->second : 0;
}

uint32_t InstanceTypeOf(const ShaderMacro& macros) { return InstanceTypeFromText(macros.GetMacro("INSTANCE_TYPE")); }

const char* VertexFactoryName(uint32_t kind) {
    return kind < kFactoryNames.size() ? kFactoryNames[kind] : "StaticMesh";
}

uint32_t ChooseVertexFactoryKind(uint32_t kind, const ShaderMacro& macros) {
    const uint32_t instanceType = InstanceTypeOf(macros);
    switch (kind) {
        case kFactoryStaticMesh:
            if (IsTrue(macros, "LIGHT_MAP_ENABLE")) {
                // Only instance type 2 selects the instanced form here; type 1, which instances a
                // plain mesh below, still gives kind 3.
                return instanceType == 2 ? kFactoryStaticLightingMeshInstance : kFactoryStaticLightingMesh;
            }
            if (IsTrue(macros, "GPU_SKIN_ENABLE")) {
                return kFactoryGpuSkinnedMesh;
            }
            return instanceType == 1 ? kFactoryStaticMeshInstance : kind;
        case kFactorySpriteParticle:
            return instanceType == 1 ? kFactorySpriteParticleInstance : kind;
        case kFactoryMeshParticle:
            return instanceType == 1 ? kFactoryMeshParticleInstance : kind;
        default:
            return kind;
    }
}

const char* DebugModeMacroValue(uint32_t mode) {
    switch (mode) {
        case 1:
            return "ZUBO_DEBUG_MODE_MTL";
        case 2:
            return "ZUBO_DEBUG_MODE_LIT";
        case 3:
            return "ZUBO_DEBUG_MODE_BATCH";
        default:
            return nullptr;
    }
}

void ApplyDebugMode(ShaderMacro& macros, uint32_t mode) {
    if (const char* value = DebugModeMacroValue(mode)) {
        macros.DeclareMacro("ZUBO_DEBUG_MODE", value);
    }
}

uint8_t RenderStageHint(const QualityTables::Table& hints, const ShaderMacro& macros) {
    uint32_t best = 0;
    for (const auto& [name, hint] : hints) {
        // The hint is compared first, which spares the macro lookup for entries that cannot raise
        // the result.
        if (hint > best && IsTrue(macros, name.c_str())) {
            best = hint;
        }
    }
    // Clamped before the cast: a hint of 300 gives 255, where the cast alone would give 44.
    return static_cast<uint8_t>(std::min<uint32_t>(best, 0xFF));
}

}  // namespace zubo::render
