/*
 * Hands out CPU memory for instance data and copies it into device buffers. Within a frame the
 * order is BeginFrame, Allocate and writing, then Flush, since data written after Flush misses
 * that upload. Pooled requests share chunks that are reused from frame to frame, while other
 * requests get a chunk outside the lists, which Flush does not reach and its owner must upload.
 */
#include "engine/render/vertex/instance_data_mgr.h"

#include "engine/device/zubo_device.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

bool InstanceDataChunk::Upload() {
    // An untouched chunk counts as success and gets no device buffer.
    if (remaining == size || noUpload) {
        return true;
    }
    if (!buffer) {
        device::ZuboDevice* device = device::ZuboDevice::GetInstance();
        RefPtr<device::DeviceVertexBuffer> created = device != nullptr ? device->CreateVertexBuffer(size, 0) : nullptr;
        if (!created) {
            common::LogError("Failed to create vertex buffer!");
            return false;
        }
        created->Init(nullptr);
        buffer = std::move(created);
    }
    // Only the used front part is copied, though the buffer spans the whole chunk so that it can
    // serve fuller frames later.
    buffer->Update(0, Used(), memory.get());
    return true;
}

InstanceDataMgr& InstanceDataMgr::Instance() {
    static InstanceDataMgr manager;
    return manager;
}

InstanceDataMgr::Allocation InstanceDataMgr::Take(InstanceDataChunk& chunk, uint32_t size) {
    // Space is taken from the front: a chunk of 1000 bytes with 600 remaining yields offset 400.
    const uint32_t offset = chunk.size - chunk.remaining;
    chunk.remaining -= size;
    return {&chunk, chunk.memory.get() + offset, offset};
}

InstanceDataMgr::Allocation InstanceDataMgr::Allocate(uint32_t size, bool pooled) {
    if (size >= kLargeChunkSize) {
        return {};
    }
    if (!pooled) {
        return Take(*new InstanceDataChunk(size), size);
    }
    const bool large = size >= kSmallChunkSize;
    ChunkList& list = large ? largeChunks : smallChunks;
    size_t position = 0;
    // First fit from the front, so a small request can still fill a gap that a larger one skipped.
    // A new chunk is always big enough, because requests of 524288 bytes or more go to the large
    // list and those of 4194304 or more were refused above.
    while (position < list.chunks.size() && list.chunks[position]->remaining < size) {
        ++position;
    }
    if (position == list.chunks.size()) {
        list.chunks.push_back(std::make_unique<InstanceDataChunk>(large ? kLargeChunkSize : kSmallChunkSize));
    }
    list.highestUsed = std::max(list.highestUsed, static_cast<int32_t>(position));
    return Take(*list.chunks[position], size);
}

void InstanceDataMgr::BeginFrame() {
    for (ChunkList* list : {&smallChunks, &largeChunks}) {
        for (auto& chunk : list->chunks) {
            chunk->remaining = chunk->size;
            // The mark belonged to last frame's data; this frame's may need uploading.
            chunk->noUpload = false;
        }
        list->highestUsed = -1;
    }
}

void InstanceDataMgr::Flush() {
    for (ChunkList* list : {&smallChunks, &largeChunks}) {
        for (auto& chunk : list->chunks) {
            chunk->Upload();
        }
        // If index 4 was the highest used, 7 chunks stay; if none was used, -1 leaves 2. Trimming
        // follows the uploads and removes only chunks that had no data this frame.
        const size_t keep = static_cast<size_t>(list->highestUsed + 3);
        if (list->chunks.size() > keep) {
            list->chunks.resize(keep);
        }
    }
}

void InstanceDataMgr::Clear() {
    for (ChunkList* list : {&smallChunks, &largeChunks}) {
        list->chunks.clear();
        list->highestUsed = -1;
    }
}

}  // namespace zubo::render
