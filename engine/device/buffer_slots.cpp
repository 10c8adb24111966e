/*
 * Sets up the per-stream slots from a vertex layout and counts how many vertices a bound buffer
 * can supply. A stream is in use when the layout gives it at least one element.
 */
#include "engine/device/buffer_slots.h"

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_layout.h"

namespace zubo::device {

BufferSlots::BufferSlots(const VertexLayout& layout) : vertexSize(layout.GetVertexSize()) {
    for (unsigned s = 0; s < kVertexStreamCount; ++s) {
        const VertexLayout::Stream& stream = layout.GetStream(s);
        used[s] = !stream.elementIndices.empty();
        usedStreamCount += used[s] ? 1 : 0;
        slots[s].stride = stream.stride;
    }
}

BufferSlots::~BufferSlots() = default;

void* BufferSlots::QueryType(int32_t typeId) {
    return foundation::FaceOf<BufferSlots, foundation::IBase>(this, typeId);
}

uint32_t BufferSlots::GetVertexCount(unsigned stream, uint32_t size) const {
    const Slot& slot = slots[stream];
    if (!slot.buffer || slot.stride == 0) {
        return 0;
    }
    const uint32_t bytes = size != 0 ? size : slot.buffer->GetSize();
    // Testing first keeps the unsigned subtraction from wrapping. With 1000 bytes, offset 100 and
    // stride 32, 900 / 32 gives 28; a partial vertex is dropped.
    return bytes <= slot.offset ? 0 : (bytes - slot.offset) / slot.stride;
}

}  // namespace zubo::device
