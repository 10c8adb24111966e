#pragma once

#include <cstdint>

#include "engine/render/quality_tables.h"

namespace zubo::render {

class ShaderMacro;

// Vertex-factory kinds a technique is loaded for; the others keep their number.
enum VertexFactoryKind : uint32_t {
    kFactoryStaticMesh = 1,
    kFactoryStaticMeshInstance = 2,
    kFactoryStaticLightingMesh = 3,
    kFactoryStaticLightingMeshInstance = 4,
    kFactoryGpuSkinnedMesh = 5,
    kFactorySpriteParticle = 7,
    kFactorySpriteParticleInstance = 8,
    kFactoryMeshParticle = 10,
    kFactoryMeshParticleInstance = 11,
};

// The value of the macro "INSTANCE_TYPE" text: "INSTANCE_TYPE_PRS" 1 ... "INSTANCE_TYPE_FAKE_LM" 9; null and
// any other text 0.
uint32_t InstanceTypeFromText(const char* text);
uint32_t InstanceTypeOf(const ShaderMacro& macros);

// The shader-map name of a kind: "StaticMeshInstance" for 2 ... "Terrain" for 12, "StaticMesh" otherwise.
const char* VertexFactoryName(uint32_t kind);

// The kind a technique of that kind loads as with these macros: light maps, then skinning, then instancing
// decide for kind 1; instancing turns 7 into 8 and 10 into 11.
uint32_t ChooseVertexFactoryKind(uint32_t kind, const ShaderMacro& macros);

// The value of "ZUBO_DEBUG_MODE" for a debug mode: "ZUBO_DEBUG_MODE_MTL" for 1, "_LIT" for 2, "_BATCH" for 3;
// null for 0 and any other mode, which leave the set alone.
const char* DebugModeMacroValue(uint32_t mode);
void ApplyDebugMode(ShaderMacro& macros, uint32_t mode);

// The largest non-zero hint among the names whose macro is "TRUE"; 0 for none.
uint8_t RenderStageHint(const QualityTables::Table& hints, const ShaderMacro& macros);

}  // namespace zubo::render
