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
// device format of the quad in stream 0 with a particle's 48-byte record per instance in stream 4 and an
// index word (four bytes) per instance in stream 5. Made at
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

// One GPU particle system's draw, or a group of like ones drawn by its first: the records in a buffer of
// its own (stream 4), one instance a slot, and a word an instance (stream 5) whose bytes give the
// instance's system in the group, over the shared quad. Main thread.
class GpuParticleInstances final : public render::IGeometryRenderer {
public:
    // Copies count records of 48 bytes and, unless null, count index words (zero words otherwise);
    // false without a device or buffer.
    bool Upload(const void* records, const void* indexWords, uint32_t count);
    void SetMirrored(bool on) { mirrored = on; }
    bool Draw(const render::RenderGeometry& geometry, uint32_t drawArgument) override;
    void Release();
    uint32_t GetCount() const { return count; }
    device::DeviceVertexBuffer* GetRecords() const { return buffer.Get(); }
    device::DeviceVertexBuffer* GetIndexWords() const { return words.Get(); }

private:
    RefPtr<device::DeviceVertexBuffer> buffer;
    RefPtr<device::DeviceVertexBuffer> words;
    uint32_t capacity = 0;
    uint32_t count = 0;
    // The index words hold zeros: a single system's draw need not write them again.
    bool wordsZero = false;
    bool mirrored = false;
};

}  // namespace zubo::world
