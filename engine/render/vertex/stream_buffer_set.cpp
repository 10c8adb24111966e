/*
 * Sizes one record per stream from a vertex format, or a single record for a raw chunk, then
 * creates the device buffers those records lack. Describe or DescribeChunk comes first, as
 * CreateMissing works from the sizes and flags they store.
 */
#include "engine/render/vertex/stream_buffer_set.h"

#include "engine/device/zubo_device.h"
#include "engine/render/vertex/vertex_format.h"

namespace zubo::render {

void StreamBufferSet::Describe(const VertexFormat& format, uint32_t vertices) {
    records.resize(format.GetStreamSlots());
    totalSize = 0;
    for (uint32_t stream = 0; stream < records.size(); ++stream) {
        records[stream].flags = static_cast<uint8_t>(format.GetStreamFlags(stream));
        // A stride of 32 and 1000 vertices give 32000 bytes. An unused slot has stride 0, so its
        // size is 0 and CreateMissing passes over it.
        records[stream].size = format.GetStreamStride(stream) * vertices;
        totalSize += records[stream].size;
    }
}

void StreamBufferSet::DescribeChunk(uint32_t chunkBytes, uint8_t flags) {
    records.resize(1);
    records[0].flags = flags;
    records[0].size = chunkBytes;
    totalSize = chunkBytes;
}

bool StreamBufferSet::CreateMissing(bool dynamic) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    bool complete = true;
    for (Record& record : records) {
        if (record.buffer || record.size == 0 || (record.flags & kStreamFlagExternal) != 0) {
            continue;
        }
        RefPtr<device::DeviceVertexBuffer> created =
            device != nullptr ? device->CreateVertexBuffer(record.size, dynamic ? 1 : 0) : nullptr;
        if (!created) {
            // One failure does not stop the loop: the other streams still get their buffers, and a
            // later call tries only the gaps.
            complete = false;
            continue;
        }
        created->Init(nullptr);
        record.buffer = std::move(created);
    }
    return complete;
}

bool StreamBufferSet::HasBuffers() const {
    for (const Record& record : records) {
        if (record.buffer) {
            return true;
        }
    }
    return false;
}

void StreamBufferSet::DropBuffers() {
    for (Record& record : records) {
        record.buffer.Reset();
        record.mapped = nullptr;
    }
}

}  // namespace zubo::render
