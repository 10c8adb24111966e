/*
 * Lets threads that may not write render commands pass resource releases to the one that may.
 * ReleaseBackendResource picks the route; PushTextureDeleteQueue parks the pointer in a lock-free
 * queue shared by the whole process, and the main thread's flush moves the parked pointers into
 * scratch memory and releases them in a single render command. An atomic count beside the queue
 * bounds each flush.
 */
#include "engine/device/proxy/texture_delete_queue.h"

#include <atomic>
#include <boost/lockfree/queue.hpp>

#include "engine/device/device_resource.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"

namespace zubo::device {
namespace {

struct TextureDeleteQueue {
    boost::lockfree::queue<DeviceResource*> entries{64};
    std::atomic<uint32_t> count{0};
};

TextureDeleteQueue& Queue() {
    static TextureDeleteQueue queue;
    return queue;
}

}  // namespace

void PushTextureDeleteQueue(DeviceResource* resource) {
    TextureDeleteQueue& queue = Queue();
    if (queue.entries.push(resource)) {
        // Counted after the push, so the count does not run ahead of the entries. A flush takes
        // away at most the number it read, which keeps the unsigned count from wrapping below
        // zero.
        queue.count.fetch_add(1, std::memory_order_release);
    }
}

uint32_t GetTextureDeleteQueueCount() { return Queue().count.load(std::memory_order_acquire); }

std::span<DeviceResource* const> FlushTextureDeleteQueue_MainThread() {
    TextureDeleteQueue& queue = Queue();
    const uint32_t queued = queue.count.load(std::memory_order_acquire);
    if (queued == 0) {
        return {};
    }
    // Entries pushed from here on wait for the next drain.
    auto* drained = static_cast<DeviceResource**>(
        FrameScratchRing::Get().Allocate(queued * sizeof(DeviceResource*), alignof(DeviceResource*)));
    uint32_t count = 0;
    while (count < queued && queue.entries.pop(drained[count])) {
        queue.count.fetch_sub(1, std::memory_order_acq_rel);
        ++count;
    }
    EnqueueRenderCommand("FlushTextureDeleteQueue", [drained, count] {
        for (uint32_t index = 0; index < count; ++index) {
            drained[index]->Release();
        }
    });
    return {drained, count};
}

void ReleaseBackendResource(DeviceResource* resource, const char* commandName) {
    if (!IsRenderThreadRunning()) {
        resource->Release();
    } else if (!IsRenderCommandProducer()) {
        // The ring has one producer: other threads hand the release to it.
        PushTextureDeleteQueue(resource);
    } else {
        EnqueueRenderCommand(commandName, [resource] { resource->Release(); });
    }
}

}  // namespace zubo::device
