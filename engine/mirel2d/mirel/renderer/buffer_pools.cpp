/*
 * Lends vertex and index buffers from two pools, each keeping a free list and an in-use list per
 * bucket size. take moves an entry from the free list to the in-use list, making a buffer only
 * when none waits, and recycle moves the taken ones back and trims idle ones. Both use the
 * director's frame count as their clock. recycle does not look at who still holds a pointer, so
 * callers must be done with their buffers by then.
 */
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"

#include <algorithm>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"

namespace mirel2d {
namespace {

constexpr uint32_t kIdleFrames = 100;

template <class Buffer>
std::shared_ptr<Buffer> MakeBuffer(hal::Renderer& device, uint32_t bytes);

template <>
std::shared_ptr<hal::VertexBuffer> MakeBuffer(hal::Renderer& device, uint32_t bytes) {
    return device.createVertexBuffer(nullptr, bytes);
}

template <>
std::shared_ptr<hal::IndexBuffer> MakeBuffer(hal::Renderer& device, uint32_t bytes) {
    return device.createIndexBuffer(nullptr, bytes);
}

std::unique_ptr<VertexBufferPool>& vertexPool() {
    static std::unique_ptr<VertexBufferPool> pool;
    return pool;
}

std::unique_ptr<IndexBufferPool>& indexPool() {
    static std::unique_ptr<IndexBufferPool> pool;
    return pool;
}

}  // namespace

template <class Buffer>
BufferPool<Buffer>::BufferPool(const Shape& given) : shape(given) {
    // Growth is the share rounded up to a multiple of step, and at least one step. With first 4,
    // step 4 and divisor 16, 4 goes to 8 because its share is 0, while 80 has a share of 5,
    // rounded to 8, and goes to 88.
    for (uint32_t size = shape.first; size < shape.last;) {
        buckets.push_back(size);
        const uint32_t share = (size / shape.divisor + shape.step - 1) / shape.step * shape.step;
        size += std::max(shape.step, share);
    }
    buckets.push_back(shape.last);
}

template <class Buffer>
uint32_t BufferPool<Buffer>::bucketOf(uint32_t count) const {
    // Rounds up: 70 vertices get the bucket of 72, and 0 gets the first bucket.
    const auto found = std::lower_bound(buckets.begin(), buckets.end(), count);
    if (found != buckets.end()) {
        return *found;
    }
    logWithLevel(40, shape.overLastMessage, static_cast<int>(count));
    return count;
}

template <class Buffer>
std::shared_ptr<Buffer> BufferPool<Buffer>::take(uint32_t count) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return nullptr;
    }
    const uint32_t bucket = bucketOf(count);
    std::list<Entry>& waiting = free[bucket];
    std::list<Entry>& taken = inUse[bucket];
    if (waiting.empty()) {
        waiting.push_front({0, MakeBuffer<Buffer>(*device, bucket * shape.elementBytes)});
    }
    taken.splice(taken.end(), waiting, waiting.begin());
    taken.back().frame = currentDirectorFacts().totalFrames;
    return taken.back().buffer;
}

template <class Buffer>
void BufferPool<Buffer>::recycle() {
    const uint32_t now = currentDirectorFacts().totalFrames;
    for (auto bucket = inUse.begin(); bucket != inUse.end();) {
        std::list<Entry>& waiting = free[bucket->first];
        // The first test keeps the unsigned subtraction from wrapping during the first 100 frames.
        // At frame 250 an entry stamped 149 goes and one stamped 150 stays.
        waiting.remove_if([now](const Entry& entry) { return now > kIdleFrames && entry.frame < now - kIdleFrames; });
        // Returned buffers go to the front, where take picks, so surplus ones age behind them.
        waiting.splice(waiting.begin(), bucket->second);
        // The in-use key stays, even with an empty list, while free buffers remain, so later calls
        // still trim this bucket.
        if (waiting.empty()) {
            free.erase(bucket->first);
            bucket = inUse.erase(bucket);
        } else {
            ++bucket;
        }
    }
}

template <class Buffer>
size_t BufferPool<Buffer>::getFreeCount(uint32_t bucket) const {
    const auto found = free.find(bucket);
    return found != free.end() ? found->second.size() : 0;
}

template <class Buffer>
size_t BufferPool<Buffer>::getInUseCount(uint32_t bucket) const {
    const auto found = inUse.find(bucket);
    return found != inUse.end() ? found->second.size() : 0;
}

// The member templates are defined in this source, so other sources can link only against these
// two instantiations.
template class BufferPool<hal::VertexBuffer>;
template class BufferPool<hal::IndexBuffer>;

VertexBufferPool& vertexBufferPool() {
    if (!vertexPool()) {
        vertexPool() = std::make_unique<VertexBufferPool>(VertexBufferPool::Shape{
            4, 4, 16, 65536, 24,
            "VertexBufferPool::getRealVertexNum desiredVertexNum(%d) should not greater than 65536"});
    }
    return *vertexPool();
}

IndexBufferPool& indexBufferPool() {
    if (!indexPool()) {
        indexPool() = std::make_unique<IndexBufferPool>(IndexBufferPool::Shape{
            6, 6, 12, 200000, 2,
            "IndexBufferPool::getRealVertexNum desiredIndexNum(%d) should not greater than 200000"});
    }
    return *indexPool();
}

void destroyBufferPools() {
    vertexPool().reset();
    indexPool().reset();
}

}  // namespace mirel2d
