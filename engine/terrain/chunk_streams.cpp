/*
 * Turns a loaded chunk's arrays into the byte layouts of locked vertex buffers and textures. Each
 * writer stands alone and starts at the beginning of the memory it is given, so slot offsets and
 * sizes are the caller's to get right. Half-float streams go through PackHalf one value at a time.
 * Where a chunk lacks data, a writer either fills in a neutral value or returns false without
 * writing.
 */
#include "engine/terrain/chunk_streams.h"

#include <cmath>
#include <cstring>

#include "engine/math3d/packed_half.h"
#include "engine/terrain/chunk_data.h"

namespace zubo::terrain {
namespace {

// Row vector times matrix: w = 1 adds the translation in m[12] to m[14], w = 0 leaves it out for
// directions. out must not overlap v, as out[0] is written before v[0] is read for the next axis;
// hence the separate buffer in WritePositionStream.
void Transform(const float* m, const float* v, float w, float* out) {
    for (int i = 0; i < 3; ++i)
        out[i] = v[0] * m[i] + v[1] * m[4 + i] + v[2] * m[8 + i] + w * m[12 + i];
}

// Three floats, as floats or as halves in a four-slot group.
uint8_t* PutTriple(uint8_t* at, const float* v, bool halfFloats) {
    if (!halfFloats) {
        std::memcpy(at, v, 3 * sizeof(float));
        return at + 3 * sizeof(float);
    }
    for (int i = 0; i < 3; ++i) {
        const uint16_t half = math3d::PackHalf(v[i]);
        std::memcpy(at + 2 * i, &half, sizeof(half));
    }
    // Eight bytes on although only six were written, which keeps the next triple on the stride
    // that SizesFor counts.
    return at + 4 * sizeof(uint16_t);
}

}  // namespace

void WritePositionStream(const ChunkData& chunk, bool halfFloats, const float* worldMatrix, int32_t slot,
                         uint8_t* out) {
    const std::vector<float>& positions = chunk.GetPositions();
    const float* normals = chunk.GetNormals();
    const std::vector<float>& tangents = chunk.GetTangents();
    const size_t count = chunk.VertexCount();
    uint8_t* at = out;
    for (size_t i = 0; i < count && 3 * i < positions.size(); ++i) {
        float position[3];
        float normal[3] = {0.0f, 1.0f, 0.0f};
        float tangent[3] = {1.0f, 0.0f, 0.0f};
        std::memcpy(position, &positions[3 * i], sizeof(position));
        if (normals != nullptr)
            std::memcpy(normal, normals + 3 * i, sizeof(normal));
        if (!tangents.empty())
            std::memcpy(tangent, &tangents[3 * i], sizeof(tangent));
        if (worldMatrix != nullptr) {
            float turned[3];
            Transform(worldMatrix, position, 1.0f, turned);
            std::memcpy(position, turned, sizeof(position));
            Transform(worldMatrix, normal, 0.0f, turned);
            // Adding one keeps slot 0 from giving a zero vector: a unit normal gets length 1 in
            // slot 0 and length 4 in slot 3, provided the matrix does not scale.
            for (int axis = 0; axis < 3; ++axis)
                normal[axis] = turned[axis] * static_cast<float>(slot + 1);
            Transform(worldMatrix, tangent, 0.0f, turned);
            std::memcpy(tangent, turned, sizeof(tangent));
        }
        at = PutTriple(at, position, halfFloats);
        at = PutTriple(at, normal, halfFloats);
        // Left out altogether without tangents, which makes the record 24 instead of 36 bytes, or
        // 16 instead of 24 in halves; the buffer's stride has to agree.
        if (!tangents.empty())
            at = PutTriple(at, tangent, halfFloats);
    }
}

void WriteColourStream(const ChunkData& chunk, uint32_t* out) {
    const std::vector<uint32_t>& colours = chunk.GetColours();
    const size_t count = chunk.VertexCount();
    for (size_t i = 0; i < count; ++i)
        out[i] = i < colours.size() ? colours[i] : 0xFFFFFFFFu;
}

bool WriteBakeStream(const ChunkData& chunk, bool halfFloats, uint8_t* out) {
    const std::vector<float>& bake = chunk.GetBakeCoordinates();
    if (bake.empty())
        return false;
    if (!halfFloats) {
        // The whole array is copied whatever the vertex count is, so the memory must hold
        // bake.size() values.
        std::memcpy(out, bake.data(), bake.size() * sizeof(float));
        return true;
    }
    for (size_t i = 0; i < bake.size(); ++i) {
        const uint16_t half = math3d::PackHalf(bake[i]);
        std::memcpy(out + 2 * i, &half, sizeof(half));
    }
    return true;
}

bool WriteWaterVertices(const ChunkData& chunk, uint8_t* out) {
    const ChunkWater* water = chunk.GetWater();
    if (water == nullptr)
        return false;
    const std::vector<float>& heights = chunk.GetHeights();
    const size_t count = water->VertexCount();
    for (size_t i = 0; i < count; ++i) {
        float record[4] = {};
        if (!water->flow.empty())
            std::memcpy(record, &water->flow[3 * i], 3 * sizeof(float));
        // Bytes 0 to 11 of a record hold the flow, 12 to 15 this height and 16 to 19 the colour.
        record[3] = i < heights.size() ? heights[i] : 0.0f;
        std::memcpy(out + 20 * i, record, sizeof(record));
        const uint32_t colour = i < water->colours.size() ? water->colours[i] : 0xFFFFFFFFu;
        std::memcpy(out + 20 * i + 16, &colour, sizeof(colour));
    }
    return true;
}

void WriteAlphaTexels(const uint8_t* blend, int32_t side, uint8_t* texels, uint32_t pitch) {
    // Only byte 3 of a texel is touched. Rows are pitch bytes apart, which may exceed 4 * side:
    // with a pitch of 64, texel (2, 1) has its alpha at 64 + 8 + 3 = 75.
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x)
            texels[static_cast<size_t>(y) * pitch + 4 * static_cast<size_t>(x) + 3] = blend[y * side + x];
    }
}

bool WriteCombinedTexels(const ChunkData& chunk, uint8_t* texels, uint32_t pitch) {
    const int32_t layers = chunk.GetLayerCount();
    if (layers < 2 || layers > 4)
        return false;
    const int32_t side = chunk.GetGridSize() * chunk.GetBlendScale();
    // Layer 0 takes no part. A layer the chunk lacks, or one without a buffer, puts zeros into its
    // colour.
    const uint8_t* maps[3] = {chunk.GetBlendBuffer(1), layers >= 3 ? chunk.GetBlendBuffer(2) : nullptr,
                              layers == 4 ? chunk.GetBlendBuffer(3) : nullptr};
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            uint8_t* texel = texels + static_cast<size_t>(y) * pitch + 4 * static_cast<size_t>(x);
            const size_t at = static_cast<size_t>(y * side + x);
            texel[2] = maps[0] != nullptr ? maps[0][at] : 0;
            texel[1] = maps[1] != nullptr ? maps[1][at] : 0;
            texel[0] = maps[2] != nullptr ? maps[2][at] : 0;
            texel[3] = 0;
        }
    }
    return true;
}

}  // namespace zubo::terrain
