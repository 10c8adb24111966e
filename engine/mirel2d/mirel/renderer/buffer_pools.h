#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace mirel2d {

namespace hal {
class IndexBuffer;
class VertexBuffer;
}  // namespace hal

// Device buffers of bucketed sizes that the renderer's flushes take and give back every frame. A
// request is rounded up to its bucket; a buffer idle for more than 100 frames goes. Process-wide,
// made on first use, destroyed with the UI's render resources. Main thread only.
template <class Buffer>
class BufferPool {
public:
    struct Shape {
        uint32_t first;
        // A bucket grows by at least this and by a share of the previous one, in steps of it.
        uint32_t step;
        uint32_t divisor;
        uint32_t last;
        uint32_t elementBytes;
        // Logged at level 40 for a request past the last bucket.
        const char* overLastMessage;
    };

    explicit BufferPool(const Shape& shape);

    // A buffer of at least count elements, stamped with the director's frame; null without a device
    // layer.
    std::shared_ptr<Buffer> take(uint32_t count);
    // Every buffer taken goes back to its free list; free buffers of a bucket in use that have been
    // idle for more than 100 frames go.
    void recycle();
    const std::vector<uint32_t>& getBuckets() const { return buckets; }
    // The bucket of a request; the request itself past the last one (logged).
    uint32_t bucketOf(uint32_t count) const;
    size_t getFreeCount(uint32_t bucket) const;
    size_t getInUseCount(uint32_t bucket) const;

private:
    struct Entry {
        uint32_t frame;
        std::shared_ptr<Buffer> buffer;
    };
    using Lists = std::map<uint32_t, std::list<Entry>>;

    Shape shape;
    std::vector<uint32_t> buckets;
    Lists free;
    Lists inUse;
};

using VertexBufferPool = BufferPool<hal::VertexBuffer>;
using IndexBufferPool = BufferPool<hal::IndexBuffer>;

// The two pools of the UI renderer: vertices of 24 bytes in 127 buckets from 4 to 65,536, 16-bit
// indices in 108 buckets from 6 to 200,000.
VertexBufferPool& vertexBufferPool();
IndexBufferPool& indexBufferPool();
void destroyBufferPools();

}  // namespace mirel2d
