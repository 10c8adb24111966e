/*
 * Keeps one cache buffer for each pair of segment and pool, created on demand, replaced when the
 * wanted size changes and dropped after going unused for long enough.
 */
#include "engine/render/vertex/skin_cache_buffer_mgr.h"

#include "engine/device/zubo_device.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

SkinCacheBufferMgr& SkinCacheBufferMgr::Instance() {
    static SkinCacheBufferMgr manager;
    return manager;
}

SkinCacheBufferMgr::Record* SkinCacheBufferMgr::Acquire(int32_t segment, const VertexPool* pool, uint32_t size,
                                                        uint32_t frame) {
    // The lookup inserts an empty record for a new pair, which is why a failed creation has to
    // erase it again.
    Record& record = records[{segment, pool}];
    if (!record.buffer || record.buffer->GetSize() != size) {
        device::ZuboDevice* device = device::ZuboDevice::GetInstance();
        RefPtr<device::DeviceVertexBuffer> created = device != nullptr ? device->CreateVertexBuffer(size, 0) : nullptr;
        if (!created) {
            common::LogError("Failed to create vertex buffer!");
            records.erase({segment, pool});
            return nullptr;
        }
        created->Init(nullptr);
        // A replacement buffer does not carry over the old contents, so the vertices must be
        // skinned again.
        record.buffer = std::move(created);
    }
    record.lastUsedFrame = frame;
    return &record;
}

void SkinCacheBufferMgr::Purge(uint32_t frame) {
    // Unsigned subtraction gives the right age even when the frame number has wrapped: frame 2
    // against a stamp of 0xFFFFFFFE is 4 frames.
    std::erase_if(records, [frame](const auto& entry) { return frame - entry.second.lastUsedFrame >= kPurgeFrames; });
}

void SkinCacheBufferMgr::Clear() { records.clear(); }

}  // namespace zubo::render
