#pragma once

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/i_material_group_data.h"
#include "engine/utils/shared_string.h"

namespace zubo::common {
class ByteCursor;
}
namespace zubo::render {
class IMaterial;
}

namespace zubo::world {

class IRenderDataAdapter;
class MeshVertexDataMgr;

// One sub-mesh's share of the arrays; first vertex and first index are running sums.
struct SubMeshRange {
    uint32_t firstVertex = 0;
    uint32_t firstIndex = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint8_t layerCount = 0;
    uint8_t colourFlag = 0;
};

// What the description says of one sub-mesh.
struct SubMeshDesc {
    static constexpr size_t kNameSize = 32;
    char name[kNameSize] = {};
    std::string apexCloth;
    float center[3] = {};
    float halfExtents[3] = {};
    float radius = 0.0f;
    render::MaterialId uniqueMaterial = render::kUnsetMaterialId;
    uint32_t materialIndex = 0;
    bool visible = true;
    // The material the sub-mesh draws with; held by the vertex data's group or replacements.
    render::IMaterial* material = nullptr;
    // Its place in a group file, by unique value or else by index: the material of that place in
    // whichever group file the sub-mesh's mesh draws with.
    uint32_t linkedIndex = 0;
};

// The shared, counted geometry of one mesh file: sub-mesh ranges and descriptions, the vertex
// streams and the model's materials. Built once by the loader, then read-only for every mesh
// data and model that names the file; its manager deletes it at the last release.
class MeshVertexData {
public:
    enum Flag : uint8_t {
        kTangentEnable = 0,
        kAnimAccumEnable = 1,
        kPreZAlphaBlend = 2,
        kDynamicMergeEnable = 3,
        kMaterialSlotMode = 4,
        kGpuSkin = 5,
        kHwInstancingEnable = 6,
    };
    static constexpr uint32_t kUnknownColour = 0xFFFFFFFF;
    // The plain technique of replacement materials.
    static constexpr const char* kNoShaderTechnique = "<ModelNormalTech>::TNoShader";

    MeshVertexData(const char* name, uint32_t subMeshCount);
    virtual ~MeshVertexData();
    MeshVertexData(const MeshVertexData&) = delete;
    MeshVertexData& operator=(const MeshVertexData&) = delete;

    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    // Through the manager that published it, else the last release deletes it.
    void Release();
    // Decrements the count; answers the count after it.
    int32_t DropReference() { return references.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int32_t GetReferenceCount() const { return references.load(std::memory_order_acquire); }
    void SetManager(MeshVertexDataMgr* owner) { manager = owner; }

    // Reads the geometry block at the cursor; false, with a log line, when the bytes do not hold
    // it. Sub-mesh counts, sizes and indices are checked before anything is allocated.
    virtual bool ReadGeometry(common::ByteCursor& cursor, uint32_t version, uint32_t frames, bool halfPrecision);
    virtual size_t GetMemorySize() const;
    virtual bool IsSkinned() const { return false; }

    // The adapter is made on the first request and kept.
    IRenderDataAdapter& GetRenderDataAdapter();

    const common::SharedString& GetName() const { return name; }
    uint32_t GetNameHash() const { return nameHash; }
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(ranges.size()); }
    uint32_t GetVertexCount() const { return vertexCount; }
    uint32_t GetStoredVertexCount() const { return storedVertexCount; }
    uint32_t GetTriangleCount() const { return triangleCount; }
    uint8_t GetUvLayerCount() const { return uvLayerCount; }
    uint32_t GetExtraStride() const;
    bool HasTangents() const { return tangentsPresent; }
    bool GetFlag(Flag flag) const { return flags.test(flag); }
    void SetFlag(Flag flag, bool value) { flags.set(flag, value); }

    const std::vector<SubMeshRange>& GetRanges() const { return ranges; }
    std::vector<SubMeshDesc>& GetSubMeshes() { return subMeshes; }
    const std::vector<SubMeshDesc>& GetSubMeshes() const { return subMeshes; }
    const std::vector<float>& GetPositions() const { return positions; }
    const std::vector<float>& GetNormals() const { return normals; }
    const std::vector<float>& GetTangents() const { return tangents; }
    const std::vector<uint16_t>& GetIndices() const { return indices; }
    const std::vector<float>& GetUvs(uint32_t layer) const { return uvs[layer]; }
    const std::vector<uint32_t>& GetColours() const { return colours; }

    // Atlas remapping writes the first UV set in place, once: the first call answers true.
    bool TakeAtlasRemap() { return !atlasRemapped.exchange(true); }
    std::vector<float>& GetMutableUvs(uint32_t layer) { return uvs[layer]; }

    // Tangents made by the generator; sets the tangents-present flag.
    void SetTangents(std::vector<float> values);
    void MarkTangentsPresent() { tangentsPresent = true; }

    // The loaded material group, or null with replacement materials.
    render::IMaterialGroupData* GetMaterialGroup() const { return materialGroup; }
    // Takes the group's reference.
    void SetMaterialGroup(render::IMaterialGroupData* group);
    // Takes the material's reference.
    void AddReplacementMaterial(render::IMaterial* material);
    const std::vector<render::IMaterial*>& GetReplacementMaterials() const { return replacements; }

protected:
    std::vector<SubMeshRange> ranges;
    uint32_t storedVertexCount = 0;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint8_t uvLayerCount = 0;
    bool tangentsPresent = false;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint16_t> indices;
    std::vector<float> uvs[4];
    std::vector<uint32_t> colours;
    std::vector<float> tangents;
    common::SharedString name;
    uint32_t nameHash = 0;
    std::bitset<7> flags;
    std::vector<SubMeshDesc> subMeshes;

private:
    std::atomic<int32_t> references{0};
    std::atomic<bool> atlasRemapped{false};
    MeshVertexDataMgr* manager = nullptr;
    render::IMaterialGroupData* materialGroup = nullptr;
    std::vector<render::IMaterial*> replacements;
    std::unique_ptr<IRenderDataAdapter> adapter;
    std::once_flag adapterMade;
};

// Skinned geometry: four bone influences per vertex, the bones in use and, once GPU skinning is
// chosen, one bone palette per sub-mesh.
class MeshSkelVertexData final : public MeshVertexData {
public:
    static constexpr uint32_t kReservedPaletteEntries = 91;

    using MeshVertexData::MeshVertexData;

    bool ReadGeometry(common::ByteCursor& cursor, uint32_t version, uint32_t frames, bool halfPrecision) override;
    size_t GetMemorySize() const override;
    bool IsSkinned() const override { return true; }
    // Bones of the file's skeleton; indices at or above it read as no influence.
    void SetBoneCount(uint32_t count) { boneCount = count; }

    const std::vector<uint8_t>& GetBoneIndices() const { return boneIndices; }
    const std::vector<float>& GetWeights() const { return weights; }
    const std::bitset<255>& GetBonesInUse() const { return bonesInUse; }
    std::vector<std::vector<uint8_t>>& GetPalettes() { return palettes; }
    std::vector<std::vector<uint8_t>>& GetSecondPalettes() { return secondPalettes; }
    std::vector<uint8_t>& GetPaletteMap() { return paletteMap; }

private:
    std::vector<uint8_t> boneIndices;
    std::vector<float> weights;
    std::bitset<255> bonesInUse;
    std::vector<std::vector<uint8_t>> palettes;
    std::vector<std::vector<uint8_t>> secondPalettes;
    std::vector<uint8_t> paletteMap;
    uint32_t boneCount = 255;
};

}  // namespace zubo::world
