/*
 * Collects the device buffers and offsets supplied for each stream and turns a draw range into the
 * bound state that the device draws. SetFormat comes first, because it sizes the stream arrays
 * that SetStream fills and Draw reads. An instance source, when set, selects the format variant
 * and supplies the per-instance streams.
 */
#include "engine/render/vertex/vertex_buffer.h"

#include "engine/device/buffer_slots.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/render/vertex/primitive_type.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"

namespace zubo::render {

VertexBuffer::VertexBuffer(std::string name) : VertexBufferBase(std::move(name)) {}

VertexBuffer::~VertexBuffer() = default;

// Ends the object's life when the manager still tracks it, so the caller must not touch it
// afterwards.
void VertexBuffer::Release() { VertexBufferMgr::Instance().Destroy(this); }

void VertexBuffer::SetFormat(VertexFormat* value) {
    VertexBufferBase::SetFormat(value);
    const size_t streams = value != nullptr ? value->GetStreamSlots() : 0;
    // Buffers set under the earlier format are let go, so the streams have to be supplied again
    // after each format change.
    streamBuffers.assign(streams, nullptr);
    streamOffsets.assign(streams, 0);
    slots =
        value != nullptr && value->GetLayout() ? std::make_shared<device::BufferSlots>(*value->GetLayout()) : nullptr;
}

bool VertexBuffer::SetStream(uint32_t stream, device::DeviceVertexBuffer* buffer, uint32_t offset) {
    // Without a format the arrays are empty, so every stream is refused.
    if (stream >= streamBuffers.size()) {
        return false;
    }
    streamBuffers[stream] = buffer;
    streamOffsets[stream] = offset;
    return true;
}

bool VertexBuffer::SetStreamByUsage(uint32_t usage, device::DeviceVertexBuffer* buffer, uint32_t offset) {
    const uint32_t stream = format != nullptr ? format->GetStreamOfUsage(usage) : kNoElement;
    return stream != kNoElement && SetStream(stream, buffer, offset);
}

bool VertexBuffer::CreateResources() {
    // There is nothing to create, as the owner supplies the buffers; only the state flags change.
    resourcesReady = 1;
    restored = 1;
    return true;
}

void VertexBuffer::ReleaseResources() {
    resourcesReady = 0;
    restored = 0;
}

bool VertexBuffer::RestoreResources() { return CreateResources(); }

void VertexBuffer::ReleaseDeviceBuffers() {
    restored = 0;
    indexBuffer.Reset();
}

void VertexBuffer::SetInstanceSource(IInstanceInfo* source, uint32_t frame) {
    // Kept as a bare pointer, so the source must outlive the draws that use it. Null returns to
    // plain draws.
    instanceSource = source;
    lastDrawnFrame = frame;
}

uint64_t VertexBuffer::GetStreamBytes() const {
    uint64_t bytes = 0;
    for (const auto& buffer : streamBuffers) {
        // Counts per stream: one buffer set on two streams is added twice.
        bytes += buffer ? buffer->GetSize() : 0;
    }
    return bytes;
}

HeldBytes VertexBuffer::GetHeldBytes() const { return {GetStreamBytes(), indexBuffer ? indexBuffer->GetSize() : 0}; }

void VertexBuffer::Draw(const DrawRange& range) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr || format == nullptr) {
        return;
    }
    // Every source we hand out is an InstanceInfo.
    const auto* instances = static_cast<const InstanceInfo*>(instanceSource);
    const uint32_t instancingType = instances != nullptr ? instances->GetInstancingType() : 0;
    bound = {};
    bound.instanceCount = instances != nullptr ? instances->GetInstanceCount() : 0;
    bound.vertexFormat = format->GetDeviceFormat(instancingType);
    if (bound.vertexFormat == nullptr) {
        return;
    }
    bound.primitiveType = ToDevicePrimitive(primitiveType);
    bound.primitiveCount = range[1];
    bound.vertexCount = range[3];
    // Stays 0 because the base vertex goes into the stream offsets below instead.
    bound.minVertexIndex = 0;
    uint32_t baseVertex = range[0];
    if (indexBuffer) {
        bound.indexBuffer = indexBuffer.Get();
        // Indices are two bytes each, so first index 300 starts at byte 600.
        bound.indexOffset = range[4] * kIndexSize;
        baseVertex = range[5];
    }
    // A stream outside the mask, or one that neither branch covers, keeps the empty binding left
    // by the reset of the bound state.
    for (uint32_t stream = 0; stream < device::kVertexStreamCount; ++stream) {
        if ((bound.vertexFormat->GetStreamMask() >> stream & 1) == 0) {
            continue;
        }
        const uint32_t stride = bound.vertexFormat->GetStride(stream);
        if ((bound.vertexFormat->GetInstanceMask() >> stream & 1) != 0 && instances != nullptr) {
            bound.streams[stream] = {instances->GetStreamOffset(stream) + baseVertex * stride,
                                     instances->GetStreamBuffer(stream)};
        } else if (stream < streamBuffers.size()) {
            // With a stream offset of 256, a stride of 32 and base vertex 10, the stream starts at
            // byte 576.
            bound.streams[stream] = {streamOffsets[stream] + baseVertex * stride, streamBuffers[stream].Get()};
        }
    }
    device->Draw(&bound);
    DrawStatistics& statistics = GetFrameDrawStatistics();
    statistics.drawCalls += 1;
    // Drawing 100 primitives with 20 left out adds 80 to the statistics.
    statistics.primitives += range[1] - range[2];
}

}  // namespace zubo::render
