#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/render/i_geometry_renderer.h"
#include "engine/utils/ref_ptr.h"
#include "engine/math3d/vector3.h"

namespace zubo::device {
class DeviceVertexBuffer;
}

namespace zubo::world {

// One trail point as the GPU poly-tube's shader reads it, 44 bytes: where it lies, the node's side there
// (the spread direction of the trails that do not face the camera), the trail length up to it, the effect
// time it was recorded at, its half width, and two words the shader does not read.
struct GpuPolyTubePoint {
    Vector3 position;
    Vector3 up{0.0f, 1.0f, 0.0f};
    float length = 0.0f;
    float time = 0.0f;
    float width = 0.0f;
    float spare[2] = {};
};
static_assert(sizeof(GpuPolyTubePoint) == 44);

// One GPU poly-tube's draw, or a group of like ones drawn by its first: its three streams of trail
// points and an index word an instance (zero for a single trail; in a group, every byte the trail's
// place in it), in buffers of its own, over the shared mesh of its piece count. Main thread.
class GpuPolyTubeInstances final : public render::IGeometryRenderer {
public:
    // Streams 4, 6 and 7 of 44-byte points, stream 5 of 4-byte words.
    static constexpr uint32_t kPointStreams[3] = {4, 6, 7};
    static constexpr uint32_t kWordStream = 5;

    // The points of count instances and, unless null, their index words (zero words otherwise); false
    // without a device or when a buffer cannot be made.
    bool Upload(const GpuPolyTubePoint* stream4, const GpuPolyTubePoint* stream6, const GpuPolyTubePoint* stream7,
                uint32_t count, const void* indexWords = nullptr);
    void SetPieces(uint32_t value) { pieces = value; }
    bool Draw(const render::RenderGeometry& geometry, uint32_t drawArgument) override;
    void Release();
    uint32_t GetCount() const { return count; }
    uint32_t GetPieces() const { return pieces; }
    // Streams 4, 6, 7, then 5.
    device::DeviceVertexBuffer* GetBuffer(size_t index) const { return buffers[index].Get(); }

private:
    // The three point buffers, then the word buffer.
    std::array<RefPtr<device::DeviceVertexBuffer>, 4> buffers;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t pieces = 1;
    // The index words hold zeros: a single trail's draw need not write them again.
    bool wordsZero = false;
};

}  // namespace zubo::world
