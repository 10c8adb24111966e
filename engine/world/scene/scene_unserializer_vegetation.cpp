// The vegetation of a scene file: its types, its instanced model entries and its compact records.
#include <cstring>

#include "engine/game/async_data.h"
#include "engine/math3d/transform.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_scene_content_makers.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/vegetation_data.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

constexpr int32_t kCompactVersion = 1;
// Nineteen floats (3 position, 9 rotation, 3 scale, 4 lighting) take 76 bytes and two 32-bit
// integers 8 more. This must change together with the reads in ReadCompactVegetation.
constexpr size_t kCompactRecordBytes = 84;
constexpr int32_t kNoLightmap = -1;
// Compared with a record's lightmap reference after its cast to signed, so the file holds it as
// 4294967294.
constexpr int32_t kStoredColour = -2;

// Stops at the first value that can't be read; the elements before it have already been
// overwritten.
bool ReadFloats(common::ByteCursor& cursor, float* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!cursor.ReadF32LE(out[i]))
            return false;
    }
    return true;
}

}  // namespace

// Must run before any instance is added: it creates the container that AddVegetationInstance needs
// and fills the scales that ReadCompactVegetation looks up by lightmap index. A bad type is logged
// and skipped, and the others still load.
void SceneUnserializer::ReadVegetationTypes(utils::IXmlDoc& entities) {
    XmlView types{entities.GetNode("Vegetation")};
    if (types == nullptr)
        return;
    vegetation = std::make_unique<VegetationData>();
    const int count = types->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView type{types->GetChild(nullptr, i)};
        if (type == nullptr)
            continue;
        int32_t fileIndex = -1;
        int32_t size = -1;
        int32_t lightmapIndex = -1;
        type->GetAttrInt(nullptr, "FilePathIndex", &fileIndex, -1);
        type->GetAttrInt(nullptr, "Size", &size, -1);
        type->GetAttrInt(nullptr, "LightMapPathIdx", &lightmapIndex, -1);
        const float unset[3] = {-1.0f, -1.0f, -1.0f};
        std::array<float, 3> scale;
        ReadAttrFloats(*type, nullptr, "LightMapScale", scale.data(), 3, unset);
        render::ITexture* lightmap = nullptr;
        if (lightmapIndex != -1) {
            // Kept before the file index is checked, so a type whose mesh fails still leaves its
            // scale for the records. If two types share an index, the later scale wins.
            vegetationScales[lightmapIndex] = scale;
            lightmap = lightmapIndex >= 0 ? LightmapOf(static_cast<size_t>(lightmapIndex)) : nullptr;
        }
        const int32_t total = static_cast<int32_t>(files.size());
        if (fileIndex < 0 || fileIndex >= total) {
            common::LogError("load veg error, path idx: %d, total idx: %d", fileIndex, total);
            continue;
        }
        if (files[fileIndex].empty()) {
            common::LogError("load veg error, the path is NULL, path idx: %d, total idx: %d", fileIndex, total);
            continue;
        }
        // The cast gives null both for a failed load and for a resource that is no mesh, so one
        // test covers both.
        auto* mesh = dynamic_cast<MeshData*>(ResourceOf(fileIndex, ISceneContentMakers::kMeshResource));
        if (mesh == nullptr) {
            common::LogError("load veg error, the resource_obj is NULL, path idx: %d", fileIndex);
            continue;
        }
        // A missing size is -1 and must become 0 here; cast directly it would ask for 4294967295
        // instances.
        vegetation->Reserve(mesh, lightmap, size > 0 ? static_cast<uint32_t>(size) : 0);
    }
}

void SceneUnserializer::AddVegetationInstance(common::AsyncData* resource, const Matrix& placement,
                                              render::ITexture* lightmap, const std::array<float, 4>& lighting,
                                              const std::array<float, 4>& parameters, int32_t cluster) {
    auto* mesh = dynamic_cast<MeshData*>(resource);
    // Dropped without a log line, so a scene with no "Vegetation" element can still hold records,
    // but gets no instances from them.
    if (vegetation == nullptr || mesh == nullptr)
        return;
    // The sort value is the placement's first float, truncated.
    const float first = placement.m[0][0];
    // Converting a float outside the int32 range is undefined, so such values give 0, and so does
    // NaN, which fails both comparisons. 1.75 gives 1 and -0.5 gives 0.
    const int32_t sortValue = first > -2147483648.0f && first < 2147483648.0f ? static_cast<int32_t>(first) : 0;
    vegetation->AddInstance(mesh, sortValue, placement, lightmap, lighting, parameters, cluster);
}

// False means a record failed and reading stopped there; the instances added before it remain. An
// unknown version adds nothing yet returns true, so it doesn't count as a failure.
bool SceneUnserializer::ReadCompactVegetation(const std::vector<uint8_t>& bytes, int32_t version, int32_t count) {
    if (version != kCompactVersion)
        return true;
    // Whole records inside the decoded bytes only, whatever the count promises.
    const size_t whole = bytes.size() / kCompactRecordBytes;
    // With 200 bytes and a count of 5, two whole records fit, so two are read and the last 32
    // bytes are ignored. A negative count reads none.
    const size_t records = count > 0 ? std::min(static_cast<size_t>(count), whole) : 0;
    common::ByteCursor cursor(bytes.data(), records * kCompactRecordBytes);
    for (size_t r = 0; r < records; ++r) {
        float position[3];
        float rotation[9];
        float scale[3];
        std::array<float, 4> block;
        uint32_t fileIndex = 0;
        uint32_t reference = 0;
        // The order of these reads is the record layout, and the short-circuit keeps it from left
        // to right.
        if (!ReadFloats(cursor, position, 3) || !ReadFloats(cursor, rotation, 9) || !ReadFloats(cursor, scale, 3) ||
            !ReadFloats(cursor, block.data(), 4) || !cursor.ReadU32LE(fileIndex) || !cursor.ReadU32LE(reference))
            return false;
        // Stricter than ReadVegetationTypes: one bad index ends the read instead of skipping the
        // entry.
        if (fileIndex >= files.size()) {
            common::LogError("Invalid vege file index, load scene failed!!!");
            return false;
        }
        if (files[fileIndex].empty()) {
            common::LogError("Invalid vege file path, load scene failed!!!");
            return false;
        }
        common::AsyncData* mesh = ResourceOf(fileIndex, ISceneContentMakers::kMeshResource);
        if (mesh == nullptr) {
            common::LogError("Load model failed, load scene failed!!!");
            return false;
        }
        math3d::Transform transform;
        transform.translation = {position[0], position[1], position[2]};
        math3d::Matrix3 turn;
        // Copies the nine floats in stored order, with no transposing, so it relies on Matrix3
        // being laid out as nine consecutive floats.
        std::memcpy(&turn, rotation, sizeof rotation);
        transform.SetRotation(turn);
        transform.scale = {scale[0], scale[1], scale[2]};
        const auto lightmapReference = static_cast<int32_t>(reference);
        std::array<float, 4> lighting{};
        // The first parameter tells the cases apart: 4 without a lightmap, 3 with stored colour, 2
        // with a lightmap. The lighting stays zero in the first case, and the block is read but
        // not used.
        std::array<float, 4> parameters{4.0f, 0.0f, 0.0f, 0.0f};
        render::ITexture* lightmap = nullptr;
        if (lightmapReference == kStoredColour) {
            lighting = block;
            parameters = {3.0f, 0.0f, 0.0f, 0.0f};
        } else if (lightmapReference != kNoLightmap) {
            lightmap = LightmapOf(static_cast<uint32_t>(lightmapReference));
            // The two halves of the block change places: 1, 2, 3, 4 becomes 3, 4, 1, 2. Stored
            // colour above keeps the file's order.
            lighting = {block[2], block[3], block[0], block[1]};
            // Uses find rather than the index operator so that a lookup adds no entry. A lightmap
            // that no type named gets -1 for each scale, the same fallback that
            // ReadVegetationTypes uses.
            auto found = vegetationScales.find(lightmapReference);
            const std::array<float, 3> unset{-1.0f, -1.0f, -1.0f};
            const std::array<float, 3>& scaleOf = found != vegetationScales.end() ? found->second : unset;
            parameters = {2.0f, scaleOf[0], scaleOf[1], scaleOf[2]};
        }
        AddVegetationInstance(mesh, transform.ToMatrix(), lightmap, lighting, parameters,
                              VegetationInstance::kNoCluster);
    }
    return true;
}

}  // namespace zubo::world
