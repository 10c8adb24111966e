#pragma once

#include "engine/d3d9device/d3d9buffer.h"
#include "engine/device/device_buffers.h"

namespace zubo::device {

// A buffer of 16-bit indices in the managed pool, kept across device resets.
class D3D9IndexBuffer final : public D3D9Buffer<DeviceIndexBuffer, d3d9api::IDirect3DIndexBuffer9> {
public:
    D3D9IndexBuffer(d3d9api::IDirect3DDevice9* device, uint32_t size, uint32_t usage);
    void Init(const void* data) override;
};

}  // namespace zubo::device
