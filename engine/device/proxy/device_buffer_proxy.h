#pragma once

#include <cstdint>

#include "engine/device/device_buffers.h"

namespace zubo::device {

// A vertex or index buffer whose back-end buffer is filled and released only through render commands;
// data handed over is copied once into frame scratch memory.
template <typename Base>
class DeviceBufferProxy final : public Base {
public:
    // Takes a reference to the back-end buffer and its size and usage.
    explicit DeviceBufferProxy(Base* backend);
    ~DeviceBufferProxy() override;

    void Init(const void* data) override;
    // Scratch memory of size bytes that Unlock sends to [offset, offset + size) of the buffer.
    void* Lock(unsigned offset, unsigned size, bool discard) override;
    // Sends [offset, offset + size) of the locked range; a range outside it sends nothing.
    void Unlock(unsigned offset, unsigned size) override;
    void Update(unsigned offset, unsigned size, const void* data) override;

    Base* GetBackend() const { return backend; }

private:
    Base* backend;
    uint8_t* lockPointer = nullptr;
    uint32_t lockOffset = 0;
    uint32_t lockSize = 0;
};

using DeviceVertexBufferProxy = DeviceBufferProxy<DeviceVertexBuffer>;
using DeviceIndexBufferProxy = DeviceBufferProxy<DeviceIndexBuffer>;

// The back-end buffer of a proxy; other buffers and null pass unchanged.
DeviceVertexBuffer* BackendOf(DeviceVertexBuffer* buffer);
DeviceIndexBuffer* BackendOf(DeviceIndexBuffer* buffer);

}  // namespace zubo::device
