#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/device/device_buffers.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

class VertexPool;

// The skinned output of each (vertex segment, pool), kept while it is used.
class SkinCacheBufferMgr {
public:
    static constexpr uint32_t kPurgeFrames = 6;

    struct Record {
        RefPtr<device::DeviceVertexBuffer> buffer;
        uint32_t lastUsedFrame = 0;
    };

    static SkinCacheBufferMgr& Instance();

    // The record of the segment, with a buffer of the size (a new one when the size changed); null
    // when no buffer can be made.
    Record* Acquire(int32_t segment, const VertexPool* pool, uint32_t size, uint32_t frame);
    // Drops the records last used six or more frames before the frame.
    void Purge(uint32_t frame);
    void Clear();
    size_t GetCount() const { return records.size(); }

private:
    // A pool pointer beside a 32-bit segment id: the key is pointer-sized plus the id.
    struct Key {
        int32_t segment;
        const VertexPool* pool;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.pool) * 31 + static_cast<uint32_t>(key.segment);
        }
    };

    std::unordered_map<Key, Record, KeyHash> records;
};

}  // namespace zubo::render
