#pragma once

#include <cstdint>
#include <memory>

#include "engine/device/device_buffers.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class BufferSlots;
class DeviceVertexFormat;
}  // namespace zubo::device

namespace zubo::mirelui {

// A UI vertex or index buffer over a device buffer. A mapped range is locked on the device buffer
// and unlocked whole when it is unmapped.
template <class Interface, class DeviceBufferType>
class ZuboMirelBuffer final : public Interface {
public:
    explicit ZuboMirelBuffer(RefPtr<DeviceBufferType> buffer) : buffer(std::move(buffer)) {}

    void release() override { buffer.Reset(); }
    bool isValid() const override { return static_cast<bool>(buffer); }
    uint32_t getSize() const override { return buffer ? buffer->GetSize() : 0; }
    // A range past the buffer's end is refused.
    void updateData(const void* data, uint32_t size, uint32_t offset) override;
    bool map(uint32_t offset, uint32_t size, void** out) override;
    bool unmap() override;

    const RefPtr<DeviceBufferType>& GetDeviceBuffer() const { return buffer; }

private:
    RefPtr<DeviceBufferType> buffer;
    uint32_t mappedSize = 0;
};

using ZuboMirelVertexBuffer = ZuboMirelBuffer<mirel2d::hal::VertexBuffer, device::DeviceVertexBuffer>;
using ZuboMirelIndexBuffer = ZuboMirelBuffer<mirel2d::hal::IndexBuffer, device::DeviceIndexBuffer>;

// The device's buffer slots and vertex format of one of the toolkit's vertex layouts.
class ZuboMirelBufferSlots final : public mirel2d::hal::BufferSlots {
public:
    ZuboMirelBufferSlots(std::shared_ptr<device::BufferSlots> slots, device::DeviceVertexFormat* format);

    int32_t getSlotCount() const override;
    void setBuffer(int32_t slot, const std::shared_ptr<mirel2d::hal::VertexBuffer>& buffer) override;
    // The bytes of one vertex.
    uint32_t getSlotValue() const override;

    device::BufferSlots& GetSlots() const { return *slots; }
    device::DeviceVertexFormat* GetFormat() const { return format; }

private:
    std::shared_ptr<device::BufferSlots> slots;
    device::DeviceVertexFormat* format;
};

}  // namespace zubo::mirelui
