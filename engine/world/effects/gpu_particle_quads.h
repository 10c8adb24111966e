#pragma once

#include <array>
#include <cstdint>

#include "engine/render/i_geometry_renderer.h"
#include "engine/utils/ref_ptr.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::device {
class DeviceIndexBuffer;
class DeviceVertexBuffer;
class DeviceVertexFormat;
}  // namespace zubo::device

namespace zubo::world {

// The unit quad every GPU particle system draws its instances of: six indices of two triangles and two
// buffers of four vertices (position, texture coordinate), the second with the texture mirrored, and the
// device format of the quad in stream 0 with a particle's 48-byte record per instance in stream 4. Made at
// the world's start, given back at its shut-down. Main thread.
class GpuParticleQuads final : public IWorldUnit {
public:
    static GpuParticleQuads& Instance();

    // Logs "error:device->CreateVertexBuffer" or "error:device->CreateIndexBuffer" for a buffer the device
    // does not make; that buffer stays empty.
    bool Start() override;
    void Shutdown() override;
    device::DeviceVertexBuffer* GetQuad(bool mirrored) const { return quads[mirrored ? 1 : 0].Get(); }
    device::DeviceIndexBuffer* GetIndices() const { return indices.Get(); }
    device::DeviceVertexFormat* GetFormat() const { return format; }

private:
    GpuParticleQuads() = default;

    std::array<RefPtr<device::DeviceVertexBuffer>, 2> quads;
    RefPtr<device::DeviceIndexBuffer> indices;
    device::DeviceVertexFormat* format = nullptr;
};

// One GPU particle system's draw: its records in a buffer of its own, one instance a slot, over the shared
// quad. Main thread.
class GpuParticleInstances final : public render::IGeometryRenderer {
public:
    // Copies count records of 48 bytes; false without a device or buffer.
    bool Upload(const void* records, uint32_t count);
    void SetMirrored(bool on) { mirrored = on; }
    bool Draw(const render::RenderGeometry& geometry, uint32_t drawArgument) override;
    void Release();

private:
    RefPtr<device::DeviceVertexBuffer> buffer;
    uint32_t capacity = 0;
    uint32_t count = 0;
    bool mirrored = false;
};

}  // namespace zubo::world
