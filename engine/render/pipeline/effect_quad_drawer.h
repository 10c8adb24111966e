#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/render/pipeline/pipeline_services.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceVertexBuffer;
class DeviceVertexFormat;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::render {

// Draws stage quads, and the glow stages' box, with their material through the effect render method.
// Each quad list goes into a vertex buffer of its own as two triangles a quad, again only when its
// generation changes.
class EffectQuadDrawer : private IGeometryRenderer {
public:
    explicit EffectQuadDrawer(device::ZuboDevice& device) : device(device) {}
    EffectQuadDrawer(const EffectQuadDrawer&) = delete;
    EffectQuadDrawer& operator=(const EffectQuadDrawer&) = delete;

    void Draw(const QuadDraw& draw);
    // Drops the buffer of the quad list; drawing it again makes a new one.
    void Release(const std::vector<QuadVertex>& vertices) { uploads.erase(&vertices); }
    // The twelve white triangles of the box from -1 to 1 on each axis, which the material's "box_mat"
    // places.
    void DrawBox(IMaterial* material, const std::array<ITexture*, 8>& textures);

private:
    struct Uploaded {
        RefPtr<device::DeviceVertexBuffer> buffer;
        uint64_t generation = 0;
        uint32_t layout = 0;
        uint32_t capacity = 0;
    };

    bool Draw(const RenderGeometry& geometry, uint32_t drawArgument) override;
    // Draws the streams set up with the material and textures.
    void DrawStreams(IMaterial* material, const std::array<ITexture*, 8>& textures);
    bool MakeBox();
    // The buffer of the draw's quad list, written again when stale; null when the device gives none.
    Uploaded* Upload(const QuadDraw& draw);
    device::DeviceVertexFormat* Format(uint32_t layout);

    device::ZuboDevice& device;
    std::map<const std::vector<QuadVertex>*, Uploaded> uploads;
    std::vector<uint8_t> bytes;
    RefPtr<device::DeviceVertexBuffer> box;
    // The draw under way.
    device::StreamBoundState streams;
};

}  // namespace zubo::render
