/*
 * Reads the geometry block of a mesh file into separate arrays per vertex attribute and reports
 * the memory it takes. The base reader goes strictly in file order, from sub-mesh ranges and
 * counts through positions, normals, tangents and indices to texture coordinates and colours; the
 * skinned reader runs it first and continues at the same cursor with bone indices, weights and the
 * bone mask. Counts are compared with the bytes left before large arrays are sized, and the ranges
 * checked early place the later per-sub-mesh data. The object also holds references to materials,
 * which it gives back when destroyed.
 */
#include "engine/world/model/mesh_vertex_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/i_material.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/float_to_half.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/device_colour.h"
#include "engine/world/model/mesh_data_adapter.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/mesh_vertex_data_mgr.h"

namespace zubo::world {
namespace {

namespace format = mesh_format;

// Fails the read with a line that names what did not fit.
bool Fail(const char* what) {
    common::LogError("mesh geometry: %s", what);
    return false;
}

bool ReadFloats(common::ByteCursor& cursor, uint64_t count, std::vector<float>& out) {
    const uint8_t* bytes = nullptr;
    // Dividing the remaining bytes keeps the test free of overflow for a huge count, and it comes
    // before the resize so that a bad count allocates nothing.
    if (count > cursor.Remaining() / sizeof(float) || !cursor.ReadView(count * sizeof(float), bytes)) {
        return false;
    }
    out.resize(count);
    // With nothing to copy the pointers may be null, which memcpy does not allow even for length
    // zero.
    if (count > 0) {
        std::memcpy(out.data(), bytes, count * sizeof(float));
    }
    return true;
}

// Every NaN of a file widens to this one.
constexpr uint32_t kWidenedNaN = 0xFFC00000;

// count halves from bytes widened into out.
void WidenHalves(const uint8_t* bytes, uint64_t count, float* out) {
    for (uint64_t i = 0; i < count; ++i) {
        uint16_t half = 0;
        // Copied bytewise because the file data need not be aligned for 16-bit access.
        std::memcpy(&half, bytes + i * 2, sizeof(half));
        out[i] = HalfToFloat(half);
        if (std::isnan(out[i])) {
            std::memcpy(&out[i], &kWidenedNaN, sizeof(float));
        }
    }
}

}  // namespace

// The hash is made from the name member, so the name must be declared before it in the class. A
// null name becomes an empty one.
MeshVertexData::MeshVertexData(const char* meshName, uint32_t subMeshCount)
    : name(meshName != nullptr ? meshName : ""), nameHash(common::HashString(name.c_str())) {
    // This size also fixes how many sub-mesh records ReadGeometry expects.
    subMeshes.resize(subMeshCount);
}

MeshVertexData::~MeshVertexData() {
    for (render::IMaterial* material : replacements) {
        material->Release();
    }
    if (materialGroup != nullptr) {
        materialGroup->Release();
    }
}

// Without a manager, dropping the last reference deletes the object, so a caller must not touch it
// afterwards.
void MeshVertexData::Release() {
    if (manager != nullptr) {
        manager->Release(this);
    } else if (DropReference() == 0) {
        delete this;
    }
}

// Four bytes of colour plus two floats for each texture-coordinate layer: two layers give 20.
uint32_t MeshVertexData::GetExtraStride() const { return 4 + 8u * uvLayerCount; }

IRenderDataAdapter& MeshVertexData::GetRenderDataAdapter() {
    // Models of the same data are made on several loader threads at once.
    std::call_once(adapterMade, [this] { adapter = std::make_unique<MeshDataAdapter>(*this); });
    // call_once returns only when the adapter exists, also for threads that waited while another
    // made it, so the dereference is valid.
    return *adapter;
}

void MeshVertexData::SetTangents(std::vector<float> values) {
    tangents = std::move(values);
    // Set even for an empty list, whereas GetMemorySize goes by the list itself.
    tangentsPresent = true;
}

// Takes over the caller's reference without adding one; the group held before is released, and
// null just clears it.
void MeshVertexData::SetMaterialGroup(render::IMaterialGroupData* group) {
    if (materialGroup != nullptr) {
        materialGroup->Release();
    }
    materialGroup = group;
}

// The reference passes to this object as well, and the destructor releases it.
void MeshVertexData::AddReplacementMaterial(render::IMaterial* material) { replacements.push_back(material); }

bool MeshVertexData::ReadGeometry(common::ByteCursor& cursor, uint32_t version, uint32_t frames, bool halfPrecision) {
    const uint64_t subMeshCount = subMeshes.size();
    // The reads in the loop below do not test their results; they rely on this check.
    if (subMeshCount > cursor.Remaining() / format::kSubMeshRecordSize) {
        return Fail("sub-mesh records do not fit the file");
    }
    ranges.resize(subMeshCount);
    uint64_t vertexSum = 0;
    uint64_t indexSum = 0;
    for (SubMeshRange& range : ranges) {
        // Ranges lie back to back: sub-meshes of 100 and 50 vertices start at vertex 0 and 100.
        range.firstVertex = static_cast<uint32_t>(vertexSum);
        range.firstIndex = static_cast<uint32_t>(indexSum);
        cursor.ReadU32LE(range.vertexCount);
        cursor.ReadU32LE(range.indexCount);
        cursor.ReadU8(range.layerCount);
        cursor.ReadU8(range.colourFlag);
        if (range.layerCount > format::kMaxUvLayers) {
            return Fail("a sub-mesh has more than four texture-coordinate layers");
        }
        vertexSum += range.vertexCount;
        indexSum += range.indexCount;
        uvLayerCount = std::max(uvLayerCount, range.layerCount);
    }
    uint16_t geometryFlag = 0;
    if (!cursor.ReadU16LE(geometryFlag)) {
        return Fail("the geometry flag is missing");
    }
    // No geometry follows in this case; the ranges are filled, but the read ends successfully
    // without touching the vertex arrays.
    if (geometryFlag == 0) {
        return true;
    }
    if (!cursor.ReadU32LE(vertexCount) || !cursor.ReadU32LE(triangleCount)) {
        return Fail("the vertex and triangle counts are missing");
    }
    // The sums are 64-bit and cannot wrap. Passing this also proves that the 32-bit range starts
    // were exact and that each range ends inside the arrays, on which the texture-coordinate and
    // colour writes below depend.
    if (vertexSum > vertexCount || indexSum > uint64_t{triangleCount} * 3) {
        return Fail("sub-mesh ranges exceed the vertex or triangle count");
    }
    const uint64_t vertices = vertexCount;
    // Positions and normals must be there before anything is allocated for them.
    if (vertices * 24 > cursor.Remaining()) {
        return Fail("positions and normals do not fit the file");
    }
    // GetMemorySize counts by this number. The arrays filled here hold a single frame.
    storedVertexCount = static_cast<uint32_t>(std::min<uint64_t>(vertices * frames, UINT32_MAX));
    const uint8_t* region = nullptr;
    // The position region takes 12 bytes a vertex in both precisions. Halves are packed at its
    // front: for two vertices they use the first 12 of 24 bytes, and the rest is stepped over.
    cursor.ReadView(vertices * 12, region);
    positions.resize(vertices * 3);
    if (halfPrecision) {
        WidenHalves(region, vertices * 3, positions.data());
    } else if (vertices > 0) {
        std::memcpy(positions.data(), region, vertices * 12);
    }
    // Normals are full floats in either precision. The result needs no test, since the 24 bytes a
    // vertex were checked above.
    ReadFloats(cursor, vertices * 3, normals);
    if (version > format::kOldestVersion) {
        uint16_t tangentFlag = 0;
        if (!cursor.ReadU16LE(tangentFlag)) {
            return Fail("the tangent flag is missing");
        }
        if (tangentFlag != 0) {
            if (!ReadFloats(cursor, vertices * 3, tangents)) {
                return Fail("tangents do not fit the file");
            }
            tangentsPresent = true;
        }
    }
    const uint64_t indexCount = uint64_t{triangleCount} * 3;
    const uint8_t* indexBytes = nullptr;
    if (indexCount > cursor.Remaining() / 2 || !cursor.ReadView(indexCount * 2, indexBytes)) {
        return Fail("indices do not fit the file");
    }
    indices.resize(indexCount);
    if (indexCount > 0) {
        std::memcpy(indices.data(), indexBytes, indexCount * 2);
    }
    // Users of the indices can thus look up vertices without a range test of their own.
    if (std::any_of(indices.begin(), indices.end(), [&](uint16_t index) { return index >= vertexCount; })) {
        return Fail("an index is not below the vertex count");
    }
    for (uint32_t layer = 0; layer < uvLayerCount; ++layer) {
        // The layer count is the largest of all sub-meshes. One with fewer layers keeps zeros in
        // the others: with counts 1 and 2, the first sub-mesh has (0, 0) throughout layer 1.
        uvs[layer].assign(vertices * 2, 0.0f);
    }
    // Bytes per coordinate pair. Unlike positions, halves here really take half the space in the
    // file.
    const uint32_t uvSize = halfPrecision ? 4 : 8;
    for (const SubMeshRange& range : ranges) {
        for (uint32_t layer = 0; layer < range.layerCount; ++layer) {
            const uint8_t* bytes = nullptr;
            if (!cursor.ReadView(uint64_t{range.vertexCount} * uvSize, bytes)) {
                return Fail("texture coordinates do not fit the file");
            }
            float* out = uvs[layer].data() + uint64_t{range.firstVertex} * 2;
            if (halfPrecision) {
                WidenHalves(bytes, uint64_t{range.vertexCount} * 2, out);
            } else if (range.vertexCount > 0) {
                std::memcpy(out, bytes, uint64_t{range.vertexCount} * 8);
            }
        }
    }
    // Vertices of a sub-mesh without colours keep this value, and the file holds no bytes for
    // them.
    colours.assign(vertices, kUnknownColour);
    for (const SubMeshRange& range : ranges) {
        if (range.colourFlag == 0) {
            continue;
        }
        const uint8_t* bytes = nullptr;
        if (!cursor.ReadView(uint64_t{range.vertexCount} * 4, bytes)) {
            return Fail("vertex colours do not fit the file");
        }
        for (uint32_t i = 0; i < range.vertexCount; ++i) {
            colours[range.firstVertex + i] = ToDeviceColour(common::LoadU32LE(bytes + uint64_t{i} * 4));
        }
    }
    return true;
}

// Positions, normals and tangents count once per stored frame, the rest once. One sub-mesh with
// 100 vertices, one frame, 50 triangles, one layer, no tangents and no adapter gives 124 + 2400 +
// 1516 + 144 = 4184.
size_t MeshVertexData::GetMemorySize() const {
    const size_t stored = storedVertexCount;
    size_t size = 104 + 20 * ranges.size();
    size += positions.empty() ? 0 : 12 * stored;
    size += normals.empty() ? 0 : 12 * stored;
    size += tangents.empty() ? 0 : 12 * stored;
    size += 6 * size_t{triangleCount} + 16 + 8 * size_t{vertexCount} * uvLayerCount + 4 * size_t{vertexCount};
    size += adapter != nullptr ? 4 : 0;
    return size + 144 * subMeshes.size();
}

bool MeshSkelVertexData::ReadGeometry(common::ByteCursor& cursor, uint32_t version, uint32_t frames,
                                      bool halfPrecision) {
    if (!MeshVertexData::ReadGeometry(cursor, version, frames, halfPrecision)) {
        return false;
    }
    const uint64_t vertices = vertexCount;
    const uint8_t* bones = nullptr;
    // Four index bytes and four float weights make 20 bytes a vertex. Testing them together lets
    // the weights be read below without a check.
    if (vertices * 20 > cursor.Remaining() || !cursor.ReadView(vertices * 4, bones)) {
        return Fail("bone indices and weights do not fit the file");
    }
    boneIndices.assign(bones, bones + vertices * 4);
    for (uint8_t& bone : boneIndices) {
        // The bone count must be set before the read, as it decides which influences survive.
        if (bone >= boneCount) {
            bone = format::kNoBone;
        }
    }
    ReadFloats(cursor, vertices * 4, weights);
    for (uint64_t i = 0; i < boneIndices.size(); ++i) {
        if (boneIndices[i] == format::kNoBone) {
            // The other weights are not rescaled: 0.5 and 0.5 with the second bone out of range
            // become 0.5 and 0. ComputeBoneRecords skips such zero weights.
            weights[i] = 0.0f;
        }
    }
    if (version >= format::kBoneMaskVersion) {
        const uint8_t* mask = nullptr;
        if (!cursor.ReadView(format::kBoneMaskSize, mask)) {
            return Fail("the bone mask does not fit the file");
        }
        for (uint32_t bone = 0; bone < bonesInUse.size(); ++bone) {
            // Lowest bit first: bone 10 is bit 2 of byte 1. The mask must have a bit for every
            // entry of the set.
            bonesInUse.set(bone, (mask[bone / 8] >> (bone % 8)) & 1);
        }
    }
    return true;
}

size_t MeshSkelVertexData::GetMemorySize() const {
    // The 20 bytes a vertex are the bone indices and weights, counted for one frame only.
    size_t size = MeshVertexData::GetMemorySize() + 80 + 20 * size_t{vertexCount};
    for (const std::vector<uint8_t>& palette : palettes) {
        size += palette.size();
    }
    for (const std::vector<uint8_t>& palette : secondPalettes) {
        size += palette.capacity();
    }
    return size + paletteMap.size();
}

}  // namespace zubo::world
