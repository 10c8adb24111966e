#pragma once

#include <cstdint>

#include "engine/device/device_resource.h"

namespace zubo::device {

// A vertex or index buffer of a fixed size; the back end makes the API buffer in Init.
class DeviceBuffer : public DeviceResource {
public:
    DeviceBuffer(uint32_t size, uint32_t usage) : size(size), usage(usage) {}

    // Creates the API buffer; copies size bytes from data when it is not null.
    virtual void Init(const void* data) = 0;
    // size bytes from offset; null when size is 0.
    virtual void* Lock(unsigned offset, unsigned size, bool discard) = 0;
    virtual void Unlock(unsigned offset, unsigned size) = 0;
    // Nothing when size is 0.
    virtual void Update(unsigned offset, unsigned size, const void* data) = 0;

    uint32_t GetSize() const { return size; }
    uint32_t GetUsage() const { return usage; }

protected:
    uint32_t size;
    uint32_t usage;
};

class DeviceVertexBuffer : public DeviceBuffer {
public:
    using DeviceBuffer::DeviceBuffer;
};

// Holds 16-bit indices.
class DeviceIndexBuffer : public DeviceBuffer {
public:
    using DeviceBuffer::DeviceBuffer;
};

}  // namespace zubo::device
