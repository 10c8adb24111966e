/*
 * Adapts the toolkit's buffer and vertex-layout interfaces to the engine's device objects. Writes
 * reach a device buffer either by a direct update or by a map and unmap pair, and both paths check
 * the range first. The slots object then hands the device buffers to the streams from which
 * vertices are drawn.
 */
#include "engine/mirelui/zubo_mirel_buffers.h"

#include "engine/device/buffer_slots.h"
#include "engine/device/device_vertex_format.h"
#include "engine/utils/log_front.h"

namespace zubo::mirelui {
namespace {

bool WithinBuffer(uint32_t offset, uint32_t size, uint32_t bufferSize) {
    // Subtracting avoids the wrap that offset + size could suffer: 4294967290 + 10 would come to
    // 4. In a buffer of 256 bytes, offset 200 admits a size of 56 but not 57.
    return offset <= bufferSize && size <= bufferSize - offset;
}

}  // namespace

template <class Interface, class DeviceBufferType>
void ZuboMirelBuffer<Interface, DeviceBufferType>::updateData(const void* data, uint32_t size, uint32_t offset) {
    if (!buffer || data == nullptr || size == 0) {
        return;
    }
    if (!WithinBuffer(offset, size, buffer->GetSize())) {
        common::LogError("ZuboMirelBuffer::updateData: %u bytes at %u pass the buffer's %u", size, offset,
                         buffer->GetSize());
        return;
    }
    buffer->Update(offset, size, data);
}

template <class Interface, class DeviceBufferType>
bool ZuboMirelBuffer<Interface, DeviceBufferType>::map(uint32_t offset, uint32_t size, void** out) {
    *out = nullptr;
    // A nonzero mappedSize marks a mapping in progress, so a second map is refused until unmap has
    // reset it.
    if (!buffer || mappedSize != 0 || !WithinBuffer(offset, size, buffer->GetSize())) {
        return false;
    }
    *out = buffer->Lock(offset, size, false);
    if (*out == nullptr) {
        return false;
    }
    // Recorded only once the lock has succeeded, so that unmap does not unlock after a failed map.
    mappedSize = size;
    return true;
}

template <class Interface, class DeviceBufferType>
bool ZuboMirelBuffer<Interface, DeviceBufferType>::unmap() {
    // The device takes the unlocked range inside the locked one: the whole of what was mapped.
    if (buffer && mappedSize != 0) {
        buffer->Unlock(0, mappedSize);
    }
    mappedSize = 0;
    return true;
}

// The member bodies are defined in this source file, so the two kinds in use are instantiated here
// for other files to link against.
template class ZuboMirelBuffer<mirel2d::hal::VertexBuffer, device::DeviceVertexBuffer>;
template class ZuboMirelBuffer<mirel2d::hal::IndexBuffer, device::DeviceIndexBuffer>;

ZuboMirelBufferSlots::ZuboMirelBufferSlots(std::shared_ptr<device::BufferSlots> slots,
                                           device::DeviceVertexFormat* format)
    : slots(std::move(slots)), format(format) {}

int32_t ZuboMirelBufferSlots::getSlotCount() const { return static_cast<int32_t>(slots->GetUsedStreamCount()); }

void ZuboMirelBufferSlots::setBuffer(int32_t slot, const std::shared_ptr<mirel2d::hal::VertexBuffer>& buffer) {
    if (slot < 0 || slot >= static_cast<int32_t>(device::kVertexStreamCount)) {
        return;
    }
    // A null buffer, or one that is not this back end's type, makes the cast null and empties the
    // slot.
    const auto* ours = dynamic_cast<const ZuboMirelVertexBuffer*>(buffer.get());
    slots->GetSlot(static_cast<unsigned>(slot)).buffer = ours != nullptr ? ours->GetDeviceBuffer() : nullptr;
}

uint32_t ZuboMirelBufferSlots::getSlotValue() const { return slots->GetVertexSize(); }

}  // namespace zubo::mirelui
