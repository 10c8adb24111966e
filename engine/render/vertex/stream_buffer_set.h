#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

class VertexFormat;

// The device vertex buffers of one vertex segment or dynamic chunk, one record per stream.
struct StreamBufferSet {
    struct Record {
        RefPtr<device::DeviceVertexBuffer> buffer;
        uint8_t flags = 0;
        uint32_t size = 0;
        uint8_t* mapped = nullptr;
        uint8_t recordFlag = 0;
    };

    // Records sized for vertices of each stream of the format, or one stream of chunkBytes with flags.
    void Describe(const VertexFormat& format, uint32_t vertices);
    void DescribeChunk(uint32_t chunkBytes, uint8_t flags);
    // Creates the buffers that are missing (streams of flag 0x8 and empty streams get none); false
    // when one cannot be made.
    bool CreateMissing(bool dynamic);
    // Whether any stream has its buffer.
    bool HasBuffers() const;
    void DropBuffers();

    std::vector<Record> records;
    uint64_t totalSize = 0;
};

}  // namespace zubo::render
