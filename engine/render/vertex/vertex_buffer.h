#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/render/i_render_geometry.h"
#include "engine/render/vertex/vertex_buffer_base.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class BufferSlots;
}

namespace zubo::render {

class IInstanceInfo;

class IVertexBuffer {
public:
    virtual ~IVertexBuffer() = default;
    // Hands the buffer to VertexBufferMgr, which destroys it.
    virtual void Release() = 0;
    virtual void SetPrimitiveType(uint32_t type) = 0;
    virtual VertexFormat* GetFormat() = 0;
    virtual bool SetStream(uint32_t stream, device::DeviceVertexBuffer* buffer, uint32_t offset) = 0;
    // False, changing nothing, when the format has no element of the usage.
    virtual bool SetStreamByUsage(uint32_t usage, device::DeviceVertexBuffer* buffer, uint32_t offset) = 0;
    virtual void SetIndexBuffer(device::DeviceIndexBuffer* buffer) = 0;
    virtual void SetFormat(VertexFormat* format) = 0;
};

// A vertex buffer whose device buffers its owner supplies, stream by stream.
class VertexBuffer final : public VertexBufferBase, public IVertexBuffer {
public:
    explicit VertexBuffer(std::string name);
    ~VertexBuffer() override;

    void Release() override;
    void SetPrimitiveType(uint32_t type) override { primitiveType = type; }
    VertexFormat* GetFormat() override { return format; }
    bool SetStream(uint32_t stream, device::DeviceVertexBuffer* buffer, uint32_t offset) override;
    bool SetStreamByUsage(uint32_t usage, device::DeviceVertexBuffer* buffer, uint32_t offset) override;
    void SetIndexBuffer(device::DeviceIndexBuffer* buffer) override { indexBuffer = buffer; }
    void SetFormat(VertexFormat* value) override;

    bool CreateResources() override;
    void ReleaseResources() override;
    bool RestoreResources() override;
    void ReleaseDeviceBuffers() override;

    // The instance source of the next draws, and the frame in which they happen.
    void SetInstanceSource(IInstanceInfo* source, uint32_t frame);
    // Draws one range: first vertex, primitives, primitives the statistics leave out, vertices, first
    // index, base vertex of an indexed draw.
    void Draw(const DrawRange& range);

    uint64_t GetStreamBytes() const;
    // The stream buffers and the index buffer it holds.
    HeldBytes GetHeldBytes() const;
    uint32_t GetLastDrawnFrame() const { return lastDrawnFrame; }

private:
    std::vector<RefPtr<device::DeviceVertexBuffer>> streamBuffers;
    std::vector<uint32_t> streamOffsets;
    RefPtr<device::DeviceIndexBuffer> indexBuffer;
    std::shared_ptr<device::BufferSlots> slots;
    uint32_t lastDrawnFrame = 0;
    device::StreamBoundState bound;
    IInstanceInfo* instanceSource = nullptr;
};

}  // namespace zubo::render
