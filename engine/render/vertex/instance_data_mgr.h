#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

// CPU memory that instance data is written into, uploaded into a device buffer of the same size.
struct InstanceDataChunk {
    explicit InstanceDataChunk(uint32_t size) : size(size), remaining(size), memory(new uint8_t[size]) {}

    // Creates the device buffer on first use; false when it cannot be made.
    bool Upload();
    uint32_t Used() const { return size - remaining; }

    uint32_t size;
    uint32_t remaining;
    RefPtr<device::DeviceVertexBuffer> buffer;
    std::unique_ptr<uint8_t[]> memory;
    // The data stays in CPU memory: draws read it there.
    bool noUpload = false;
};

// The per-frame chunks of pooled instance data, in a list for small and a list for large requests,
// handed out front to back and uploaded once a frame.
class InstanceDataMgr {
public:
    static constexpr uint32_t kSmallChunkSize = 524288;
    static constexpr uint32_t kLargeChunkSize = 4194304;

    struct Allocation {
        InstanceDataChunk* chunk = nullptr;
        uint8_t* data = nullptr;
        uint32_t offset = 0;
    };

    static InstanceDataMgr& Instance();

    // No chunk for 4 MiB or more. Pooled requests share the lists' chunks; any other request gets a
    // chunk of its own, which the caller then owns.
    Allocation Allocate(uint32_t size, bool pooled);
    // Empties every chunk: last frame's addresses are no longer valid.
    void BeginFrame();
    // Uploads every chunk, then keeps each list to the chunks up to two behind its highest one used.
    void Flush();
    // Destroys every chunk.
    void Clear();

    size_t GetChunkCount(bool large) const { return (large ? largeChunks : smallChunks).chunks.size(); }
    const InstanceDataChunk& GetChunk(bool large, size_t index) const {
        return *(large ? largeChunks : smallChunks).chunks[index];
    }

private:
    struct ChunkList {
        std::vector<std::unique_ptr<InstanceDataChunk>> chunks;
        int32_t highestUsed = -1;
    };

    static Allocation Take(InstanceDataChunk& chunk, uint32_t size);

    ChunkList smallChunks;
    ChunkList largeChunks;
};

}  // namespace zubo::render
