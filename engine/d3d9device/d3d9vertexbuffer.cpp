#include "engine/d3d9device/d3d9vertexbuffer.h"

#include "engine/utils/log_front.h"
#include "platform/d3d9/d3d9_device.h"

namespace zubo::device {

D3D9VertexBuffer::D3D9VertexBuffer(d3d9api::IDirect3DDevice9* device, uint32_t size, uint32_t usage)
    : D3D9Buffer(device, size, usage, "engine/d3d9device/d3d9vertexbuffer.cpp") {}

void D3D9VertexBuffer::Init(const void* data) {
    ReleaseAndClear(buffer);
    const d3d9api::HRESULT result = device->CreateVertexBuffer(size, 0, 0, d3d9api::D3DPOOL_MANAGED, &buffer, nullptr);
    if (d3d9api::FAILED(result)) {
        common::LogError("[D3D9VertexBuffer::DoInitialize]Failed! Error code %d.", result);
        return;
    }
    Fill(data);
}

}  // namespace zubo::device
