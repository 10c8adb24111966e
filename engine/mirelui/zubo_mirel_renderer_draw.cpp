// Draws: the current pipeline applied, the buffer slots' streams bound, one device draw.
#include "engine/device/buffer_slots.h"
#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/zubo_device.h"
#include "engine/mirelui/device_link.h"
#include "engine/mirelui/mirel_async_task.h"
#include "engine/mirelui/pipeline_cache.h"
#include "engine/mirelui/zubo_mirel_buffers.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/utils/log_front.h"

namespace zubo::mirelui {
namespace {

using mirel2d::hal::PrimitiveType;

// The streams of the slots the format uses; the vertex count is what the last of them holds.
device::StreamBoundState StreamsOf(const ZuboMirelBufferSlots& slots) {
    device::StreamBoundState state;
    state.vertexFormat = slots.GetFormat();
    // With a mask of 5, streams 0 and 2 are filled and the vertex count comes from stream 2; the
    // other streams keep their defaults.
    const uint32_t mask = slots.GetFormat()->GetStreamMask();
    for (unsigned stream = 0; stream < device::kVertexStreamCount; ++stream) {
        if ((mask & (1u << stream)) == 0) {
            continue;
        }
        const device::BufferSlots::Slot& slot = slots.GetSlots().GetSlot(stream);
        // The state borrows bare pointers, so the slots have to hold their buffers while the draw
        // is issued.
        state.streams[stream].buffer = slot.buffer.Get();
        state.streams[stream].offset = slot.offset;
        state.vertexCount = slots.GetSlots().GetVertexCount(stream, 0);
    }
    return state;
}

// Indices a draw of count primitives reads; 0 for a kind drawn without a fixed count.
uint64_t IndicesOf(PrimitiveType primitive, int32_t count) {
    // Four triangles read 12 indices as a list but 6 as a strip, where each one after the first
    // adds a single index. The count is widened before multiplying: 2000000000 triangles need
    // 6000000000, more than 32 bits hold. Callers must have refused negative counts, which would
    // widen to huge values.
    switch (primitive) {
        case PrimitiveType::kPoints:
            return static_cast<uint64_t>(count);
        case PrimitiveType::kLines:
            return static_cast<uint64_t>(count) * 2;
        case PrimitiveType::kTriangles:
            return static_cast<uint64_t>(count) * 3;
        case PrimitiveType::kTriangleStrip:
            return static_cast<uint64_t>(count) + 2;
    }
    return 0;
}

}  // namespace

void ZuboMirelRenderer::drawArrays(PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                                   int32_t, int32_t count) {
    const auto* ours = dynamic_cast<const ZuboMirelBufferSlots*>(slots.get());
    if (ours == nullptr || count <= 0) {
        return;
    }
    device::StreamBoundState state = StreamsOf(*ours);
    // The check comes before the pipeline is applied, so a refused draw leaves the device as it
    // was. A hundred triangles need 300 vertices; with 299 bound, nothing is drawn.
    if (IndicesOf(primitive, count) > state.vertexCount) {
        common::LogError("ZuboMirelRenderer::drawArrays: %d primitives pass the %u vertices bound", count,
                         state.vertexCount);
        return;
    }
    // With no current pipeline, as after ClearPipelines, the draw goes ahead on whatever the
    // device has set.
    if (current != nullptr) {
        current->Apply(*link);
    }
    // A plain cast, so the toolkit's and the device's primitive kinds must share their numbers.
    state.primitiveType = static_cast<device::PrimitiveType>(primitive);
    state.primitiveCount = static_cast<uint32_t>(count);
    link->device.SetForceFlush(false);
    link->device.Draw(&state);
}

void ZuboMirelRenderer::drawElements(PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                                     const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start,
                                     int32_t count) {
    const auto* ours = dynamic_cast<const ZuboMirelBufferSlots*>(slots.get());
    const auto* indexBuffer = dynamic_cast<const ZuboMirelIndexBuffer*>(indices.get());
    if (ours == nullptr || indexBuffer == nullptr || !indexBuffer->GetDeviceBuffer() || start < 0 || count <= 0) {
        return;
    }
    // One past the final index read. Indices are 16-bit, hence the factor of 2: start 6 and two
    // triangles give 12, so the buffer needs at least 24 bytes. The sum is 64-bit and cannot wrap.
    const uint64_t last = static_cast<uint64_t>(start) + IndicesOf(primitive, count);
    if (last * 2 > indexBuffer->getSize()) {
        common::LogError("ZuboMirelRenderer::drawElements: indices %d to %llu pass the %u of the buffer", start,
                         static_cast<unsigned long long>(last), indexBuffer->getSize() / 2);
        return;
    }
    if (current != nullptr) {
        current->Apply(*link);
    }
    device::StreamBoundState state = StreamsOf(*ours);
    state.primitiveType = static_cast<device::PrimitiveType>(primitive);
    state.primitiveCount = static_cast<uint32_t>(count);
    state.indexBuffer = indexBuffer->GetDeviceBuffer().Get();
    // The device takes this offset in bytes, not indices: start 6 becomes 12.
    state.indexOffset = static_cast<uint32_t>(start) * 2;
    link->device.SetForceFlush(false);
    link->device.Draw(&state);
}

void ZuboMirelRenderer::runAsyncJob(const std::shared_ptr<mirel2d::hal::AsyncJob>& job) { RunAsyncJob(job); }

}  // namespace zubo::mirelui
