#pragma once

#include "engine/d3d9device/d3d9buffer.h"
#include "engine/device/device_buffers.h"

namespace zubo::device {

// A vertex buffer in the managed pool, kept across device resets.
class D3D9VertexBuffer final : public D3D9Buffer<DeviceVertexBuffer, d3d9api::IDirect3DVertexBuffer9> {
public:
    D3D9VertexBuffer(d3d9api::IDirect3DDevice9* device, uint32_t size, uint32_t usage);
    void Init(const void* data) override;
};

}  // namespace zubo::device
