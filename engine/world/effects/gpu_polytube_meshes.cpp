/*
 * Builds five fixed meshes, one for each piece count, and the vertex format that pairs them with
 * per-instance trail points. Start makes the format first, then an index and a vertex buffer for
 * each count, filled by the two static Fill methods. The getters hand out plain pointers that the
 * arrays here keep alive until Shutdown, so a draw has to fetch them again after a restart. A
 * count whose buffers were not made yields null, which the draw code tests for.
 */
#include "engine/world/effects/gpu_polytube_meshes.h"

#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/utils/log_front.h"

namespace zubo::world {

GpuPolyTubeMeshes& GpuPolyTubeMeshes::Instance() {
    static GpuPolyTubeMeshes meshes;
    return meshes;
}

// Writes 40 floats a piece to out, which the caller has to size: 8 floats for each of the four
// corners and the centre.
void GpuPolyTubeMeshes::FillVertices(uint32_t pieces, float* out) {
    for (uint32_t k = 0; k < pieces; ++k) {
        // The piece's share of the segment runs from a to b: with 4 pieces, the second (k = 1)
        // covers 0.25 to 0.5. One piece's b equals the next one's a, so the pieces meet without a
        // gap.
        const float a = static_cast<float>(k) / static_cast<float>(pieces);
        const float b = static_cast<float>(k + 1) / static_cast<float>(pieces);
        // Start and end weights, the side at start and end; the texture template and the piece's share.
        const float piece[kVerticesPerPiece][8] = {{1, 0, 1, 0, 1, 0, a, b},
                                                   {1, 0, -1, 0, 1, 1, a, b},
                                                   {0, 1, 0, 1, 0, 0, a, b},
                                                   {0, 1, 0, -1, 0, 1, a, b},
                                                   {0.5f, 0.5f, 0, 0, 0.5f, 0.5f, a, b}};
        for (const auto& vertex : piece) {
            for (float value : vertex)
                *out++ = value;
        }
    }
}

// The four triangles each join one edge of the piece to its centre, vertex 4, so a piece bends
// around its middle instead of along one diagonal.
void GpuPolyTubeMeshes::FillIndices(uint32_t pieces, uint16_t* out) {
    for (uint32_t k = 0; k < pieces; ++k) {
        // Pieces share no vertices, so each starts five further on: the third piece (k = 2) uses
        // vertices 10 to 14.
        const auto v = static_cast<uint16_t>(kVerticesPerPiece * k);
        const uint16_t triangles[kIndicesPerPiece] = {v,
                                                      static_cast<uint16_t>(v + 1),
                                                      static_cast<uint16_t>(v + 4),
                                                      v,
                                                      static_cast<uint16_t>(v + 2),
                                                      static_cast<uint16_t>(v + 4),
                                                      static_cast<uint16_t>(v + 2),
                                                      static_cast<uint16_t>(v + 3),
                                                      static_cast<uint16_t>(v + 4),
                                                      static_cast<uint16_t>(v + 1),
                                                      static_cast<uint16_t>(v + 3),
                                                      static_cast<uint16_t>(v + 4)};
        for (uint16_t index : triangles)
            *out++ = index;
    }
}

void GpuPolyTubeMeshes::MakeFormat(device::ZuboDevice& device) {
    using device::kComponentFloat;
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, kComponentFloat, 4, 0, false, false);
    declaration.AddElement(device::kUsageTexCoord0, kComponentFloat, 4, 0, false, false);
    // A point of 11 floats as 4 + 4 + 3, in the names the shader reads them by.
    const uint32_t pointUsages[3][3] = {
        {device::kUsageTexCoord0 + 1, device::kUsageTexCoord0 + 2, device::kUsageTexCoord0 + 3},
        {device::kUsageTexCoord0 + 4, device::kUsageTexCoord0 + 5, device::kUsageTexCoord0 + 6},
        {device::kUsageTexCoord0 + 7, device::kUsageTangent, device::kUsageBinormal}};
    // These stream numbers, and 5 for the word below, have to agree with kPointStreams and
    // kWordStream in GpuPolyTubeInstances, which binds the buffers by them.
    const uint32_t pointStreams[3] = {4, 6, 7};
    for (int i = 0; i < 3; ++i) {
        declaration.AddElement(pointUsages[i][0], kComponentFloat, 4, pointStreams[i], false, false);
        declaration.AddElement(pointUsages[i][1], kComponentFloat, 4, pointStreams[i], false, false);
        declaration.AddElement(pointUsages[i][2], kComponentFloat, 3, pointStreams[i], false, false);
    }
    // The trail of the instance in a merged group, in every byte of the word.
    declaration.AddElement(device::kUsageBlendIndices, device::kComponentUByte, 4, 5, false, false);
    device::VertexLayout layout(declaration);
    // Streams 4 to 7 advance once an instance, while stream 0 stays per vertex. Without this the
    // trail points would be stepped through by mesh vertex.
    for (unsigned stream : {4u, 5u, 6u, 7u})
        layout.SetInstanced(stream, true);
    format = device.GetVertexFormat(layout);
}

bool GpuPolyTubeMeshes::Start() {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    // A filled first slot means the meshes exist, so a second Start keeps them.
    if (device == nullptr || indices[0])
        return true;
    MakeFormat(*device);
    for (uint32_t pieces = 1; pieces <= kMaxPieces; ++pieces) {
        std::vector<uint16_t> indexWords(size_t{kIndicesPerPiece} * pieces);
        FillIndices(pieces, indexWords.data());
        RefPtr<device::DeviceIndexBuffer> index(
            device->CreateIndexBuffer(static_cast<unsigned>(indexWords.size() * sizeof(uint16_t)), 0));
        // Meshes of fewer pieces made before the failure stay usable; this count and the larger
        // ones stay null.
        if (!index) {
            common::LogError("error:device->CreateIndexBuffer");
            return true;
        }
        index->Init(indexWords.data());
        std::vector<float> vertexFloats(size_t{kVerticesPerPiece} * pieces * 8);
        FillVertices(pieces, vertexFloats.data());
        RefPtr<device::DeviceVertexBuffer> vertex(
            device->CreateVertexBuffer(static_cast<unsigned>(vertexFloats.size() * sizeof(float)), 0));
        if (!vertex) {
            common::LogError("error:device->CreateVertexBuffer");
            return true;
        }
        vertex->Init(vertexFloats.data());
        // Both buffers are stored only once both exist, so a piece count has its whole mesh or
        // none of it.
        indices[pieces - 1] = index;
        vertices[pieces - 1] = vertex;
    }
    return true;
}

// Emptying the index slots also lets a later Start build everything again.
void GpuPolyTubeMeshes::Shutdown() {
    indices = {};
    vertices = {};
    format = nullptr;
}

device::DeviceIndexBuffer* GpuPolyTubeMeshes::GetIndices(uint32_t pieces) const {
    // The lower bound matters as much as the upper: 0 pieces would wrap to a huge index.
    return pieces >= 1 && pieces <= kMaxPieces ? indices[pieces - 1].Get() : nullptr;
}

device::DeviceVertexBuffer* GpuPolyTubeMeshes::GetVertices(uint32_t pieces) const {
    return pieces >= 1 && pieces <= kMaxPieces ? vertices[pieces - 1].Get() : nullptr;
}

}  // namespace zubo::world
