#pragma once

#include <array>
#include <cstdint>

#include "engine/render/i_geometry_renderer.h"
#include "engine/utils/ref_ptr.h"
#include "engine/world/effects/poly_tube_fx.h"

namespace zubo::device {
class DeviceVertexBuffer;
}

namespace zubo::world {

// One GPU poly-tube's draw: its three streams of trail points and a zeroed word an instance, in buffers
// of its own, over the shared mesh of its piece count. Main thread.
class GpuPolyTubeInstances final : public render::IGeometryRenderer {
public:
    // Streams 4, 6 and 7 of 44-byte points, stream 5 of 4-byte words.
    static constexpr uint32_t kPointStreams[3] = {4, 6, 7};
    static constexpr uint32_t kWordStream = 5;

    // The points of count instances; false without a device or when a buffer cannot be made.
    bool Upload(const PolyTubeFx::Point* stream4, const PolyTubeFx::Point* stream6, const PolyTubeFx::Point* stream7,
                uint32_t count);
    void SetPieces(uint32_t value) { pieces = value; }
    bool Draw(const render::RenderGeometry& geometry, uint32_t drawArgument) override;
    void Release();
    uint32_t GetCount() const { return count; }

private:
    // The three point buffers, then the word buffer.
    std::array<RefPtr<device::DeviceVertexBuffer>, 4> buffers;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t pieces = 1;
};

}  // namespace zubo::world
