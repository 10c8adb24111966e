/*
 * Copies a chunk's surface values into shader parameters under fixed names. Both
 * ApplyChunkSurfaceParams overloads first look for g_fRoughness in their target and do nothing
 * without it; otherwise they give ApplySurface three setters, so that a parameter table and a
 * material receive the same names from the same arrays. EnvironmentRadius works out a value that
 * belongs to the whole terrain rather than to one chunk.
 */
#include "engine/terrain/chunk_surface_params.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/i_material.h"
#include "engine/render/i_param_table.h"
#include "engine/terrain/chunk_data.h"
#include "engine/utils/hashing.h"

namespace zubo::terrain {
namespace {

// Scalar slots by their file tags: 23 to 27, then 22 and 35.
struct NamedSlot {
    const char* name;
    // The number the chunk's getter takes, independent of the row's place in the array.
    int32_t index;
};
constexpr NamedSlot kScalars[] = {{"g_fBumpScaling", 5},
                                  {"g_fAOIntensity", 6},
                                  {"g_fSpecularIntensity", 0},
                                  {"g_fReflectionIntensity", 1},
                                  {"g_fDiffusionIntensity", 2},
                                  {"g_fRoughness", 3},
                                  {"g_fMetal", 4}};
// Vector slots: tags 32 to 34, then 36 to 39.
constexpr NamedSlot kVectors[] = {
    {"g_pfBumpIntensity", 0},     {"g_pfAOIntensity", 1},         {"g_pfFresnelScaling", 2},    {"g_pfMetal", 3},
    {"g_pfSpecularIntensity", 4}, {"g_pfReflectionIntensity", 5}, {"g_pfDiffusionIntensity", 6}};
// Indexed by the environment texture's number, so the order matters and the count has to match the
// loop in ApplySurface.
constexpr const char* kEnvironmentTextures[] = {"texEnvironment", "texDiffusion", "texChunkUnwrapped",
                                                "texEnvironment3"};

// The same names into a parameter table or a material.
template <typename SetFloat, typename SetVector, typename SetTexture>
void ApplySurface(const ChunkData& chunk, const float* environmentRadius, SetFloat setFloat, SetVector setVector,
                  SetTexture setTexture) {
    for (const NamedSlot& slot : kScalars)
        setFloat(slot.name, chunk.GetSurfaceScalar(slot.index));
    for (const NamedSlot& slot : kVectors)
        setVector(slot.name, chunk.GetSurfaceVector(slot.index));
    for (int32_t i = 0; i < 4; ++i) {
        // A texture that is not there is skipped, not set to null, so the target keeps what it
        // held under that name.
        if (render::ITexture* texture = chunk.GetEnvironmentTexture(i).Get(); texture != nullptr)
            setTexture(kEnvironmentTextures[i], texture);
    }
    if (environmentRadius != nullptr)
        setFloat("g_fMaxEnvironmentRadius", *environmentRadius);
}

}  // namespace

float EnvironmentRadius(const math3d::BoundingBox& loadedChunks) {
    const float hx = (loadedChunks.max.x - loadedChunks.min.x) * 0.5f;
    const float hz = (loadedChunks.max.z - loadedChunks.min.z) * 0.5f;
    // A box of 512 by 256 has half extents 256 and 128 and gives 256 * 0.5 = 128. An x half extent
    // outside the range, for instance the negative one of an inverted box, gives 100.
    if (hx > 1.0f && hx < 99999.0f)
        return std::max(hx, hz) * 0.5f;
    return 100.0f;
}

void ApplyChunkSurfaceParams(const ChunkData& chunk, render::IParamTable& table, const float* environmentRadius) {
    using common::HashString;
    if (table.GetItemByHash(HashString("g_fRoughness")) == nullptr)
        return;
    ApplySurface(
        chunk, environmentRadius, [&](const char* name, float value) { table.SetFloat(HashString(name), value); },
        [&](const char* name, const float* value) { table.SetVector4(HashString(name), value); },
        [&](const char* name, render::ITexture* texture) { table.SetTexture(HashString(name), texture); });
}

void ApplyChunkSurfaceParams(const ChunkData& chunk, render::IMaterial& material, const float* environmentRadius) {
    using common::HashString;
    // A type of 0 is taken to mean that the material has no such parameter.
    if (material.GetVarType(HashString("g_fRoughness")) == 0)
        return;
    ApplySurface(
        chunk, environmentRadius,
        [&](const char* name, float value) { material.SetVarFloat(HashString(name), value, name); },
        [&](const char* name, const float* value) { material.SetFloatArray(HashString(name), value, 4, name); },
        [&](const char* name, render::ITexture* texture) { material.SetTexture(HashString(name), texture, name); });
}

}  // namespace zubo::terrain
