#pragma once

#include <cstdint>
#include <vector>

#include "engine/pipeline/pipeline_services.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceVertexBuffer;
class DeviceVertexFormat;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::render {

// Draws stage quads with their material through the effect render method: the quads' corners go
// into one vertex buffer as two triangles each.
class EffectQuadDrawer : private IGeometryRenderer {
public:
    explicit EffectQuadDrawer(device::ZuboDevice& device) : device(device) {}
    EffectQuadDrawer(const EffectQuadDrawer&) = delete;
    EffectQuadDrawer& operator=(const EffectQuadDrawer&) = delete;

    void Draw(const QuadDraw& draw);

private:
    bool Draw(const RenderGeometry& geometry, uint32_t drawArgument) override;
    // False when the device gives no buffer.
    bool Upload(const QuadDraw& draw);
    device::DeviceVertexFormat* Format(uint32_t layout);

    device::ZuboDevice& device;
    RefPtr<device::DeviceVertexBuffer> buffer;
    uint32_t capacity = 0;
    std::vector<uint8_t> bytes;
    uint32_t vertexCount = 0;
    device::DeviceVertexFormat* format = nullptr;
};

}  // namespace zubo::render
