/*
 * Serves vertex and index data that lives for one frame by handing out consecutive ranges of large
 * buffers that stay mapped while they are filled. BeginFrame forgets the earlier ranges and maps
 * the existing chunks, Allocate reserves space and returns an id, the pointer getters turn that id
 * into a write address, and EndFrame unmaps everything. Draw then takes ids from the same frame
 * and may join neighbours into one device call. The chunk lists only grow, so a later frame
 * refills the chunks an earlier one needed. The resource methods create or drop the buffers behind
 * the chunks without removing the chunk entries.
 */
#include "engine/render/vertex/vertex_pool_dynamic.h"

#include "engine/device/device_vertex_format.h"
#include "engine/device/zubo_device.h"
#include "engine/render/vertex/primitive_type.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

VertexPoolDynamic::VertexPoolDynamic(uint32_t vertexChunkBytes, uint32_t indexChunkCount, std::string name)
    : VertexBufferBase(std::move(name)), vertexChunkBytes(vertexChunkBytes), indexChunkCount(indexChunkCount) {}

VertexPoolDynamic::~VertexPoolDynamic() = default;

void VertexPoolDynamic::Release() { VertexBufferMgr::Instance().Destroy(this); }

// Moves on to the next vertex chunk, and makes one only when every existing chunk has been passed.
// With three chunks from earlier frames and nothing open yet, current is -1, so next is 0 and no
// buffer is created.
bool VertexPoolDynamic::OpenVertexChunk() {
    const size_t next = static_cast<size_t>(currentVertexChunk + 1);
    if (next == vertexChunks.size()) {
        vertexChunks.emplace_back().DescribeChunk(vertexChunkBytes, kChunkStreamFlags);
        vertexMapped.push_back(nullptr);
        // Both resource methods return at once while their flag is nonzero, so the flags are
        // cleared here or the new chunk would get no buffer.
        resourcesReady = 0;
        restored = 0;
        CreateResources();
        RestoreResources();
        StreamBufferSet::Record& record = vertexChunks[next].records[0];
        vertexMapped[next] = record.buffer ? static_cast<uint8_t*>(record.buffer->Lock(0, record.size, true)) : nullptr;
    }
    // A chunk whose buffer could not be made or mapped keeps its entry with a null pointer.
    // Further attempts in this frame stop here, EndFrame tries again to create the buffer and the
    // next BeginFrame to map it.
    if (vertexMapped[next] == nullptr) {
        return false;
    }
    // The current chunk and its fill level change only after success, so a failed attempt leaves
    // the open chunk usable for smaller allocations.
    currentVertexChunk = static_cast<int32_t>(next);
    usedBytes = 0;
    return true;
}

// Works like OpenVertexChunk, but for index buffers, whose size is the index count times two bytes
// because indices are 16 bits wide.
bool VertexPoolDynamic::OpenIndexChunk() {
    const size_t next = static_cast<size_t>(currentIndexChunk + 1);
    if (next == indexChunks.size()) {
        indexChunks.emplace_back();
        indexMapped.push_back(nullptr);
        resourcesReady = 0;
        restored = 0;
        CreateResources();
        RestoreResources();
        if (indexChunks[next]) {
            indexMapped[next] = static_cast<uint8_t*>(indexChunks[next]->Lock(0, indexChunkCount * 2, true));
        }
    }
    if (indexMapped[next] == nullptr) {
        return false;
    }
    currentIndexChunk = static_cast<int32_t>(next);
    usedIndices = 0;
    return true;
}

// Reserves room by advancing the fill levels and never splits an allocation across chunks. With
// 65536-byte chunks, 65000 bytes used and 20 vertices of 32 bytes, the 640 bytes exceed the 536
// left, so the next chunk is opened and the tail stays unused.
int32_t VertexPoolDynamic::Allocate(uint32_t vertexCount, uint32_t primitiveCount, VertexFormat* format,
                                    uint32_t type) {
    if (format == nullptr) {
        return -1;
    }
    // The product is taken in 64 bits so that a huge vertex count cannot wrap and pass the size
    // test. Once that test has passed, the value fits the 32-bit fill level.
    const uint64_t bytes = static_cast<uint64_t>(format->GetStreamStride(0)) * vertexCount;
    const uint32_t indices = IndexCountOf(type, primitiveCount);
    if (bytes > vertexChunkBytes || (indexChunkCount != 0 && indices > indexChunkCount)) {
        return -1;
    }
    // The fill level never exceeds the chunk size, so the subtraction cannot go below zero.
    if (currentVertexChunk < 0 || bytes > vertexChunkBytes - usedBytes) {
        if (!OpenVertexChunk()) {
            return -1;
        }
    }
    // Vertex bytes are not yet reserved at this point, so failing to open an index chunk does not
    // use up vertex space.
    if (indexChunkCount != 0 && (currentIndexChunk < 0 || indices > indexChunkCount - usedIndices)) {
        if (!OpenIndexChunk()) {
            return -1;
        }
    }
    Allocation allocation;
    allocation.vertexChunk = static_cast<uint32_t>(currentVertexChunk);
    allocation.byteOffset = usedBytes;
    usedBytes += static_cast<uint32_t>(bytes);
    if (indexChunkCount != 0) {
        allocation.indexChunk = static_cast<uint32_t>(currentIndexChunk);
        allocation.firstIndex = usedIndices;
        usedIndices += indices;
    }
    allocation.primitiveCount = primitiveCount;
    allocation.vertexCount = vertexCount;
    allocation.format = format;
    allocation.primitiveType = type;
    allocations.push_back(allocation);
    // The id is the position in the allocation list, so it is valid only until BeginFrame clears
    // that list.
    return static_cast<int32_t>(allocations.size() - 1);
}

// An id out of range leaves the output untouched, while a chunk that is not mapped gives null. The
// stream number is ignored because the address depends only on the allocation.
void VertexPoolDynamic::GetVertexPointer(int32_t allocation, uint32_t, void** out) {
    if (allocation < 0 || static_cast<size_t>(allocation) >= allocations.size()) {
        return;
    }
    const Allocation& record = allocations[allocation];
    uint8_t* mapped = vertexMapped[record.vertexChunk];
    *out = mapped != nullptr ? mapped + record.byteOffset : nullptr;
}

// In a pool without indices the output is left untouched, as it is for an id out of range.
void VertexPoolDynamic::GetIndexPointer(int32_t allocation, void** out) {
    if (allocation < 0 || static_cast<size_t>(allocation) >= allocations.size() || indexChunkCount == 0) {
        return;
    }
    const Allocation& record = allocations[allocation];
    uint8_t* mapped = indexMapped[record.indexChunk];
    *out = mapped != nullptr ? mapped + record.firstIndex * 2 : nullptr;
}

// Fills in whichever chunk buffers are absent and keeps those that exist. One failure does not
// stop the loop, so the remaining chunks still get their attempt.
bool VertexPoolDynamic::CreateResources() {
    if (resourcesReady != 0) {
        return true;
    }
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    bool complete = true;
    for (StreamBufferSet& chunk : vertexChunks) {
        // The call stands before the && so that it runs even after an earlier chunk has failed.
        complete = chunk.CreateMissing(true) && complete;
    }
    for (auto& chunk : indexChunks) {
        if (!chunk) {
            RefPtr<device::DeviceIndexBuffer> created =
                device != nullptr ? device->CreateIndexBuffer(indexChunkCount * 2, 1) : nullptr;
            if (!created) {
                complete = false;
                continue;
            }
            created->Init(nullptr);
            chunk = std::move(created);
        }
    }
    if (!complete) {
        common::LogError("Failed to create vertex buffer");
    }
    resourcesReady = complete ? 1 : 0;
    return complete;
}

// Recreates vertex buffers itself and leaves index buffers to CreateResources, which does nothing
// if resourcesReady is still set.
bool VertexPoolDynamic::RestoreResources() {
    if (restored != 0) {
        return true;
    }
    bool complete = true;
    for (StreamBufferSet& chunk : vertexChunks) {
        complete = chunk.CreateMissing(true) && complete;
    }
    if (!complete) {
        common::LogError("Failed to create vertex buffer!");
        return false;
    }
    restored = 1;
    return CreateResources();
}

void VertexPoolDynamic::ReleaseResources() {
    for (StreamBufferSet& chunk : vertexChunks) {
        chunk.DropBuffers();
    }
    for (auto& chunk : indexChunks) {
        chunk.Reset();
    }
    // Addresses into dropped buffers must not survive, since EndFrame takes a non-null pointer as
    // proof that there is a buffer to unlock.
    std::fill(vertexMapped.begin(), vertexMapped.end(), nullptr);
    std::fill(indexMapped.begin(), indexMapped.end(), nullptr);
    resourcesReady = 0;
    restored = 0;
}

// Drops only the vertex buffers. resourcesReady can stay set because the index buffers are kept,
// and clearing restored is enough for RestoreResources to make the vertex buffers again.
void VertexPoolDynamic::ReleaseDeviceBuffers() {
    for (StreamBufferSet& chunk : vertexChunks) {
        chunk.DropBuffers();
    }
    std::fill(vertexMapped.begin(), vertexMapped.end(), nullptr);
    restored = 0;
}

HeldBytes VertexPoolDynamic::GetHeldBytes() const {
    HeldBytes bytes;
    for (const StreamBufferSet& chunk : vertexChunks) {
        bytes.vertex += chunk.records[0].buffer ? chunk.records[0].size : 0;
    }
    for (const auto& chunk : indexChunks) {
        bytes.index += chunk ? chunk->GetSize() : 0;
    }
    return bytes;
}

void VertexPoolDynamic::BeginFrame() {
    allocations.clear();
    currentVertexChunk = -1;
    currentIndexChunk = -1;
    usedBytes = 0;
    usedIndices = 0;
    for (size_t i = 0; i < vertexChunks.size(); ++i) {
        StreamBufferSet::Record& record = vertexChunks[i].records[0];
        vertexMapped[i] = record.buffer ? static_cast<uint8_t*>(record.buffer->Lock(0, record.size, true)) : nullptr;
    }
    for (size_t i = 0; i < indexChunks.size(); ++i) {
        indexMapped[i] =
            indexChunks[i] ? static_cast<uint8_t*>(indexChunks[i]->Lock(0, indexChunkCount * 2, true)) : nullptr;
    }
}

void VertexPoolDynamic::EndFrame() {
    const bool created = CreateResources();
    // RestoreResources is called first so that it runs whatever CreateResources returned. The
    // earlier result still counts, because RestoreResources reports true at once when its own flag
    // is already set.
    const bool complete = RestoreResources() && created;
    for (size_t i = 0; i < vertexChunks.size(); ++i) {
        const int32_t chunk = static_cast<int32_t>(i);
        // Chunks before the current one count as full, since their own fill levels are not kept.
        // With chunk 1 current and 640 bytes used, chunk 0 reports its full size, chunk 1 reports
        // 640 and chunk 2 reports 0, yet all three are unlocked if mapped.
        const uint32_t written = chunk < currentVertexChunk    ? vertexChunkBytes
                                 : chunk == currentVertexChunk ? usedBytes
                                                               : 0;
        if (vertexMapped[i] != nullptr) {
            vertexChunks[i].records[0].buffer->Unlock(0, written);
            vertexMapped[i] = nullptr;
        }
    }
    for (size_t i = 0; i < indexChunks.size(); ++i) {
        const int32_t chunk = static_cast<int32_t>(i);
        const uint32_t written = chunk < currentIndexChunk    ? indexChunkCount * 2
                                 : chunk == currentIndexChunk ? usedIndices * 2
                                                              : 0;
        if (indexMapped[i] != nullptr) {
            indexChunks[i]->Unlock(0, written);
            indexMapped[i] = nullptr;
        }
    }
    // A pool that still lacks a buffer stays not ready, so the next pass tries again.
    if (complete) {
        resourcesReady = 2;
        restored = 2;
    }
    unchanged = 1;
}

// Tests for a gap-free continuation: after 4 vertices of 32 bytes at offset 0, the next allocation
// must start at byte 128 of the same chunk.
bool VertexPoolDynamic::Follows(const Allocation& previous, const Allocation& next) const {
    // Indices count from their own allocation's first vertex, so indexed allocations never share a draw.
    return indexChunkCount == 0 && next.vertexChunk == previous.vertexChunk && next.format == previous.format &&
           next.primitiveType == previous.primitiveType &&
           next.byteOffset == previous.byteOffset + previous.vertexCount * previous.format->GetStreamStride(0);
}

// Takes all state from the first allocation of the run, and only the two counts cover the whole
// run. Nothing is drawn if the device, the device format or a needed buffer is absent.
void VertexPoolDynamic::DrawRun(const Allocation& first, uint32_t primitives, uint32_t vertices) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    device::StreamBoundState bound;
    bound.vertexFormat = first.format->GetDeviceFormat(0);
    const StreamBufferSet::Record& chunk = vertexChunks[first.vertexChunk].records[0];
    if (device == nullptr || bound.vertexFormat == nullptr || !chunk.buffer) {
        return;
    }
    bound.primitiveType = ToDevicePrimitive(first.primitiveType);
    bound.primitiveCount = primitives;
    bound.vertexCount = vertices;
    bound.minVertexIndex = 0;
    if (indexChunkCount != 0) {
        if (!indexChunks[first.indexChunk]) {
            return;
        }
        bound.indexBuffer = indexChunks[first.indexChunk].Get();
        bound.indexOffset = first.firstIndex * kIndexSize;
    }
    for (uint32_t stream = 0; stream < device::kVertexStreamCount; ++stream) {
        // Each set bit of the mask binds one stream, so a mask of 5 binds streams 0 and 2, both to
        // the same chunk buffer.
        if ((first.format->GetDeviceFormat(0)->GetStreamMask() >> stream & 1) != 0) {
            bound.streams[stream] = {first.byteOffset + first.format->GetStreamStride(stream) * first.baseVertex,
                                     chunk.buffer.Get()};
        }
    }
    device->Draw(&bound);
}

// Draws in list order and skips ids out of range. With merging on, three adjoining allocations of
// 2 primitives and 6 vertices become one draw of 6 primitives and 18 vertices.
void VertexPoolDynamic::Draw(const std::vector<int32_t>& list) {
    size_t position = 0;
    while (position < list.size()) {
        const int32_t id = list[position++];
        if (id < 0 || static_cast<size_t>(id) >= allocations.size()) {
            continue;
        }
        const Allocation& first = allocations[id];
        uint32_t primitives = first.primitiveCount;
        uint32_t vertices = first.vertexCount;
        const Allocation* previous = &first;
        // The id is checked before it is used as an index. A bad id ends the run here and is then
        // skipped by the outer loop.
        while (mergeDraws && position < list.size() && list[position] >= 0 &&
               static_cast<size_t>(list[position]) < allocations.size() &&
               Follows(*previous, allocations[list[position]])) {
            // Each candidate is compared with the allocation just before it, not with the first,
            // so a run can grow to any length.
            previous = &allocations[list[position++]];
            primitives += previous->primitiveCount;
            vertices += previous->vertexCount;
        }
        DrawRun(first, primitives, vertices);
    }
}

}  // namespace zubo::render
