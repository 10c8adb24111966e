/*
 * Parses a mesh file's section table and serves each usage a mesh view made of plain pointers.
 * Read fills the block offsets, the usage entries and the auxiliary meshes; BuildUsages then
 * resolves each kind through its entry to the main geometry (block 0) or to an auxiliary mesh. The
 * views own nothing: they point into the auxiliary vectors or into the vertex data passed in, so
 * they last only as long as those arrays do. SetUsageBlock changes one entry later and rebuilds
 * that one view.
 */
#include "engine/world/model/mesh_sections.h"

#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/device_colour.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {
namespace {

namespace format = mesh_format;

// count values of elementSize bytes each, checked against the bytes left first.
template <typename T>
bool ReadArray(common::ByteCursor& cursor, uint64_t count, std::vector<T>& out) {
    const uint8_t* bytes = nullptr;
    // Dividing first keeps count * sizeof(T) from overflowing and stops a false count before
    // resize allocates: with 10 bytes left and 4-byte values 10 / 4 = 2, so a count of 3 is
    // refused.
    if (count > cursor.Remaining() / sizeof(T) || !cursor.ReadView(count * sizeof(T), bytes)) {
        return false;
    }
    out.resize(count);
    // memcpy needs valid pointers even for zero bytes, and an empty vector may have none.
    if (count > 0) {
        std::memcpy(out.data(), bytes, count * sizeof(T));
    }
    return true;
}

bool ReadAuxiliaryMesh(common::ByteCursor& cursor, AuxiliaryMesh& mesh) {
    uint32_t vertices = 0;
    uint32_t indexCount = 0;
    uint32_t colourCount = 0;
    uint8_t skinned = 0;
    // The count is widened before the multiplication because 32 bits would wrap: 0x55555556 * 3
    // would become 2 and pass the size check.
    if (!cursor.ReadU32LE(vertices) || !ReadArray(cursor, uint64_t{vertices} * 3, mesh.positions) ||
        !cursor.ReadU32LE(indexCount) || !ReadArray(cursor, indexCount, mesh.indices) ||
        !cursor.ReadU32LE(colourCount) || !ReadArray(cursor, colourCount, mesh.colours) || !cursor.ReadU8(skinned)) {
        return false;
    }
    for (uint32_t& colour : mesh.colours) {
        colour = ToDeviceColour(colour);
    }
    // Checked once here so that users of the mesh can index positions without a test; a mesh with
    // no vertices may therefore have no indices.
    for (uint16_t index : mesh.indices) {
        if (index >= vertices) {
            return false;
        }
    }
    if (skinned != 0 && vertices > 0) {
        return ReadArray(cursor, uint64_t{vertices} * 4, mesh.boneIndices) &&
               ReadArray(cursor, uint64_t{vertices} * 4, mesh.weights);
    }
    return true;
}

}  // namespace

bool MeshSections::Read(common::ByteCursor& cursor, const uint8_t* file, size_t size) {
    Clear();
    uint32_t tableOffset = 0;
    common::ByteCursor table(file, size);
    uint16_t blockCount = 0;
    // The caller's cursor only supplies the offset, while a second cursor walks the table. Counts
    // are read unsigned but refused when negative as 16-bit signed values, so 32767 is the largest
    // accepted.
    if (!cursor.ReadU32LE(tableOffset) || !table.SeekTo(tableOffset) || !table.ReadU16LE(blockCount) ||
        static_cast<int16_t>(blockCount) < 0 || !ReadArray(table, blockCount, blockOffsets)) {
        common::LogError("mesh file section table does not fit the file");
        return false;
    }
    uint16_t usageCount = 0;
    // Room for the whole entry list is tested here, since the loop below does not test its reads.
    if (!table.ReadU16LE(usageCount) || static_cast<int16_t>(usageCount) < 0 ||
        uint64_t{usageCount} * format::kUsageEntrySize > table.Remaining()) {
        common::LogError("mesh file usage entries do not fit the file");
        return false;
    }
    size_t geometryBlocks = 0;
    for (uint16_t i = 0; i < usageCount; ++i) {
        UsageEntry entry;
        table.ReadU32LE(entry.kind);
        table.ReadU16LE(entry.block);
        table.Skip(2);
        geometryBlocks += entry.kind == format::kUsageGeometry ? 1 : 0;
        entries.push_back(entry);
    }
    // Blocks of a file lie apart: offsets that name the same bytes again would make a small file
    // cost its size many times over, so all blocks together may not read more than the file holds.
    uint64_t consumed = 0;
    // The leading offsets, one for each geometry entry, are skipped. With one geometry entry and
    // three offsets, blocks 1 and 2 become auxiliary meshes 0 and 1.
    for (size_t block = geometryBlocks; block < blockOffsets.size(); ++block) {
        common::ByteCursor blockCursor(file, size);
        AuxiliaryMesh mesh;
        if (!blockCursor.SeekTo(blockOffsets[block]) || !ReadAuxiliaryMesh(blockCursor, mesh)) {
            common::LogError("mesh file auxiliary block %zu does not fit the file", block);
            Clear();
            return false;
        }
        consumed += blockCursor.Position() - blockOffsets[block];
        if (consumed > size) {
            common::LogError("mesh file auxiliary blocks overlap");
            Clear();
            return false;
        }
        auxiliary.push_back(std::move(mesh));
    }
    return true;
}

uint16_t MeshSections::GetUsageBlock(uint32_t kind) const {
    uint16_t block = format::kNoBlock;
    for (const UsageEntry& entry : entries) {
        // The search runs on after a match, so the last entry of a kind wins.
        if (entry.kind == kind) {
            block = entry.block;
        }
    }
    return block;
}

void MeshSections::BuildUsage(uint32_t kind, const MeshVertexData* main) {
    UsageMesh& mesh = usages[kind];
    // Resetting first means that each early return below leaves the usage absent instead of stale.
    mesh = UsageMesh();
    const uint16_t block = GetUsageBlock(kind);
    if (block == format::kNoBlock) {
        return;
    }
    if (block == 0) {
        if (main == nullptr || main->GetPositions().empty()) {
            return;
        }
        mesh.source = UsageMesh::kMainGeometry;
        mesh.positions = main->GetPositions().data();
        mesh.indices = main->GetIndices().empty() ? nullptr : main->GetIndices().data();
        mesh.colours = main->GetColours().empty() ? nullptr : main->GetColours().data();
        mesh.vertexCount = main->GetVertexCount();
        mesh.indexCount = main->GetTriangleCount() * 3;
        return;
    }
    // Block 0 was handled above, so the subtraction cannot wrap; a block past the auxiliary meshes
    // leaves the usage absent.
    if (size_t{block} - 1 >= auxiliary.size()) {
        return;
    }
    const AuxiliaryMesh& aux = auxiliary[block - 1];
    mesh.source = UsageMesh::kAuxiliary;
    mesh.positions = aux.positions.empty() ? nullptr : aux.positions.data();
    mesh.indices = aux.indices.empty() ? nullptr : aux.indices.data();
    mesh.colours = aux.colours.empty() ? nullptr : aux.colours.data();
    mesh.vertexCount = static_cast<uint32_t>(aux.positions.size() / 3);
    mesh.indexCount = static_cast<uint32_t>(aux.indices.size());
    if (kind == 3) {
        mesh.boneIndices = aux.boneIndices.empty() ? nullptr : aux.boneIndices.data();
        mesh.weights = aux.weights.empty() ? nullptr : aux.weights.data();
    }
}

void MeshSections::BuildUsages(const MeshVertexData* main) {
    for (uint32_t kind = 0; kind < kUsageCount; ++kind) {
        BuildUsage(kind, main);
    }
}

void MeshSections::SetUsageBlock(uint32_t kind, uint16_t block, const MeshVertexData* main) {
    if (kind >= kUsageCount) {
        return;
    }
    // The last entry is the one to change because GetUsageBlock reads that one; altering an
    // earlier duplicate would have no effect.
    UsageEntry* last = nullptr;
    for (UsageEntry& entry : entries) {
        if (entry.kind == kind) {
            last = &entry;
        }
    }
    if (last != nullptr && last->block == block) {
        return;
    }
    if (last != nullptr) {
        last->block = block;
    } else {
        entries.push_back({kind, block});
    }
    BuildUsage(kind, main);
}

void MeshSections::Clear() {
    blockOffsets.clear();
    entries.clear();
    auxiliary.clear();
    // The views point into the auxiliary meshes just dropped, so they have to go with them.
    for (UsageMesh& mesh : usages) {
        mesh = UsageMesh();
    }
}

}  // namespace zubo::world
