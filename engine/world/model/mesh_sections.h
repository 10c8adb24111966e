#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::common {
class ByteCursor;
}

namespace zubo::world {

class MeshVertexData;

// A block of the section table that is not geometry: a simple mesh for collision and picking.
struct AuxiliaryMesh {
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> colours;
    std::vector<uint8_t> boneIndices;
    std::vector<float> weights;
};

struct UsageEntry {
    uint32_t kind = 0;
    uint16_t block = 0;
};

// One usage's mesh: from an auxiliary block, from the main geometry, or absent.
struct UsageMesh {
    enum Source : uint8_t { kAbsent = 0, kMainGeometry = 1, kAuxiliary = 2 };
    Source source = kAbsent;
    const float* positions = nullptr;
    const uint16_t* indices = nullptr;
    const uint32_t* colours = nullptr;
    const uint8_t* boneIndices = nullptr;
    const float* weights = nullptr;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

// The section table of a mesh file with its auxiliary blocks and the meshes of usages 0 to 3.
class MeshSections {
public:
    static constexpr uint32_t kUsageCount = 4;

    // Reads the table whose offset stands at the cursor; geometry blocks are left to the vertex
    // data. False, with a log line, when counts or offsets do not fit the file.
    bool Read(common::ByteCursor& cursor, const uint8_t* file, size_t size);
    // Builds every usage's mesh over the auxiliary blocks and the main geometry.
    void BuildUsages(const MeshVertexData* mainGeometry);
    // Records the kind's block and rebuilds its mesh.
    void SetUsageBlock(uint32_t kind, uint16_t block, const MeshVertexData* mainGeometry);
    // 0xFFFF when the kind has no entry.
    uint16_t GetUsageBlock(uint32_t kind) const;
    const UsageMesh& GetUsageMesh(uint32_t kind) const { return usages[kind]; }
    const std::vector<AuxiliaryMesh>& GetAuxiliaryMeshes() const { return auxiliary; }
    const std::vector<uint32_t>& GetBlockOffsets() const { return blockOffsets; }
    const std::vector<UsageEntry>& GetUsageEntries() const { return entries; }
    void Clear();

private:
    void BuildUsage(uint32_t kind, const MeshVertexData* mainGeometry);

    std::vector<uint32_t> blockOffsets;
    std::vector<UsageEntry> entries;
    std::vector<AuxiliaryMesh> auxiliary;
    UsageMesh usages[kUsageCount];
};

}  // namespace zubo::world
