#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/ref_ptr.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::device {
class DeviceIndexBuffer;
class DeviceVertexBuffer;
class DeviceVertexFormat;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::world {

// The small meshes GPU poly-tubes draw one instance of a trail segment with, for 1 to 5 pieces a
// segment: five vertices a piece of two 4-float elements (start and end weights with the side at each,
// the texture-coordinate template with the piece's share of the segment) and four triangles a piece,
// and the device format of their instanced draw.
// Made at the world's start, given back at its shut-down. Main thread.
class GpuPolyTubeMeshes final : public IWorldUnit {
public:
    static constexpr uint32_t kMaxPieces = 5;
    static constexpr uint32_t kVerticesPerPiece = 5;
    static constexpr uint32_t kIndicesPerPiece = 12;
    static constexpr uint32_t kVertexBytes = 32;

    static GpuPolyTubeMeshes& Instance();

    // Logs "error:device->CreateIndexBuffer" or "error:device->CreateVertexBuffer" for a buffer the device
    // does not make and makes no further meshes.
    bool Start() override;
    void Shutdown() override;
    // The mesh of pieces 1 to 5; null outside them or when it was not made.
    device::DeviceIndexBuffer* GetIndices(uint32_t pieces) const;
    device::DeviceVertexBuffer* GetVertices(uint32_t pieces) const;
    // The mesh's two elements in stream 0 with three trail points (streams 4, 6, 7) and a word (stream
    // 5) an instance.
    device::DeviceVertexFormat* GetFormat() const { return format; }

    // The vertices and indices of the mesh of that many pieces.
    static void FillVertices(uint32_t pieces, float* out);
    static void FillIndices(uint32_t pieces, uint16_t* out);

private:
    GpuPolyTubeMeshes() = default;
    void MakeFormat(device::ZuboDevice& device);

    std::array<RefPtr<device::DeviceIndexBuffer>, kMaxPieces> indices;
    std::array<RefPtr<device::DeviceVertexBuffer>, kMaxPieces> vertices;
    device::DeviceVertexFormat* format = nullptr;
};

}  // namespace zubo::world
