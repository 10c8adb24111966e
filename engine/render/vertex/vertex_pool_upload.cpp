/*
 * Copies changed blocks of a vertex pool from their sources into the device buffers before
 * drawing. PrepareDraw walks the active segments, and for each one the dirty blocks are collected,
 * a range covering them is mapped, and the block writers fill it in. Dirty marks on the blocks
 * decide what is copied, with one bit per vertex stream and one flag for the indices. Sources are
 * either pointers stored in the block or a provider that is opened and closed around the access. A
 * block may also be repeated, which writes its single source copy several times in a row.
 */
#include <cstring>

#include "engine/device/vertex_layout.h"
#include "engine/render/vertex/primitive_type.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

// In a repeated block, the element with this usage receives the number of the copy as a float in
// place of source data.
constexpr uint32_t kRepeatUsage = device::kUsageTexCoord0 + 7;

// One element's data for a stream: where it comes from and where it goes in the vertex.
struct ElementSource {
    // Null marks the element that is filled with the copy number.
    const uint8_t* data;
    uint32_t offset;
    uint32_t size;
    uint32_t usage;
};

}  // namespace

// Uploads only when something has changed, but empties the draw list on every call, so the list
// has to be gathered anew each time.
void VertexPool::PrepareDraw() {
    if (unchanged == 0) {
        for (int32_t id : vertexSegments.GetActive()) {
            UploadVertexSegment(*vertexSegments.Get(id));
        }
        for (int32_t id : indexSegments.GetActive()) {
            UploadIndexSegment(*indexSegments.Get(id));
        }
        // The swap comes after the index upload, because packed index segments are laid out from
        // drawList. On calls without changes, previousDrawList keeps the list of the last upload.
        previousDrawList.swap(drawList);
        unchanged = 1;
    }
    drawList.clear();
}

void VertexPool::UploadVertexSegment(VertexSegment& segment) {
    if (format->GetStreamCount() > device::kVertexStreamCount) {
        common::LogError("too many streams");
        return;
    }
    for (uint32_t stream = 0; stream < segment.streams.records.size(); ++stream) {
        if (segment.streams.records[stream].buffer) {
            UploadStream(segment, stream);
        }
    }
}

// Works in two passes, first finding the byte range that the dirty blocks span, then mapping it
// once and writing them. With a stride of 16, blocks at vertices 10 to 13 and 20 to 21 cover bytes
// 160 to 224 and 320 to 352, so 192 bytes from 160 are mapped.
void VertexPool::UploadStream(VertexSegment& segment, uint32_t stream) {
    const uint32_t stride = format->GetStreamStride(stream);
    const uint32_t bit = 1u << stream;
    const uint64_t usedBytes = static_cast<uint64_t>(segment.GetUsed()) * stride;
    // Only blocks inside the used bytes are written; the range mapped is the one they cover.
    uint64_t low = UINT64_MAX;
    uint64_t high = 0;
    std::vector<int32_t> writes;
    // A block can be in a vertex list and an index list at once, so each kind of segment follows
    // its own next link.
    for (int32_t id = segment.GetFirstBlock(); id != kNoBlock; id = blocks[id].next[kVertexSegmentKind]) {
        const VertexBlock& block = blocks[id];
        if (block.state != kBlockArranged || (block.dirtyStreams & bit) == 0) {
            continue;
        }
        const uint64_t start = static_cast<uint64_t>(block.firstVertex + block.baseVertex) * stride;
        const uint64_t end = start + static_cast<uint64_t>(block.vertexCount) * stride;
        // A block reaching past the used part of the segment is left out and stays dirty.
        if (end > usedBytes) {
            common::LogError("vertex date length out of range!!!");
            continue;
        }
        low = std::min(low, start);
        high = std::max(high, end);
        writes.push_back(id);
    }
    // The range can be empty even with blocks collected, when they hold no vertices, and then
    // nothing is mapped.
    if (writes.empty() || low >= high) {
        return;
    }
    StreamBufferSet::Record& record = segment.streams.records[stream];
    // A buffer that is still mapped as a whole is written through that pointer and unlocked
    // afterwards, so later uploads map just the range they need.
    const bool keptMapped = record.mapped != nullptr;
    uint8_t* base = record.mapped;
    if (!keptMapped) {
        auto* mapped = static_cast<uint8_t*>(
            record.buffer->Lock(static_cast<uint32_t>(low), static_cast<uint32_t>(high - low), false));
        if (mapped == nullptr) {
            return;
        }
        // Shifting the base back by low lets both cases address a block by its offset from the
        // start of the buffer.
        base = mapped - low;
    }
    for (int32_t id : writes) {
        VertexBlock& block = blocks[id];
        // The provider has to be open while its element data is fetched and copied, and it is
        // closed even if the write fails.
        if (block.provider) {
            block.provider->BeginAccess();
        }
        // A stream that could not be written stays dirty: its bytes never reached the buffer.
        if (WriteBlockStream(block, stream,
                             base + static_cast<uint64_t>(block.firstVertex + block.baseVertex) * stride)) {
            block.dirtyStreams &= ~bit;
        }
        if (block.provider) {
            block.provider->EndAccess();
        }
    }
    if (keptMapped) {
        record.mapped = nullptr;
        record.buffer->Unlock(0, record.size);
    } else {
        record.buffer->Unlock(0, static_cast<uint32_t>(high - low));
    }
}

// Writes one stream of a block, preferring a source for the whole stream, then a pointer per
// element, then the provider. It returns false only before any byte has been written, so the
// caller can keep the stream dirty.
bool VertexPool::WriteBlockStream(VertexBlock& block, uint32_t stream, uint8_t* vertex) {
    const uint32_t stride = format->GetStreamStride(stream);
    const uint32_t repeat = std::max<uint32_t>(block.repeat, 1);
    if (const void* whole = block.streamSources[stream]) {
        if (repeat != 1) {
            common::LogWarning("not implement stream for shader constant instancing!!!!");
            return false;
        }
        std::memcpy(vertex, whole, static_cast<size_t>(block.vertexCount) * stride);
        return true;
    }
    const device::VertexDeclaration& declaration = format->GetLayout()->GetDeclaration();
    std::vector<ElementSource> sources;
    bool repeatElementHere = false;
    for (uint32_t element = 0; element < elementStreams.size(); ++element) {
        if (elementStreams[element] != stream) {
            continue;
        }
        const device::VertexElement word = declaration.GetElement(element);
        uint32_t offset = 0;
        // The return value is the element's size, and its position within the vertex comes back
        // through the second argument.
        const uint32_t size = format->GetElement(element, &offset);
        if (repeat != 1 && word.Usage() == kRepeatUsage) {
            repeatElementHere = true;
            sources.push_back({nullptr, offset, size, word.Usage()});
            continue;
        }
        const void* data = block.elementSources[element];
        // The provider is asked only when the block has no pointer of its own for the element. An
        // element without data is skipped, and its bytes in the buffer stay as they were.
        if (data == nullptr && block.provider) {
            data = block.provider->GetElementData(word.Usage(), word.ComponentType());
            if (data == nullptr) {
                common::LogError("the buffer provider source is invalid");
                continue;
            }
        }
        if (data != nullptr) {
            sources.push_back({static_cast<const uint8_t*>(data), offset, size, word.Usage()});
        }
    }
    if (repeat == 1) {
        // Each element takes its own bytes per vertex, whatever the stride.
        for (const ElementSource& source : sources) {
            // An element that fills the whole vertex has no gaps between vertices, so a single
            // copy is enough.
            if (source.offset == 0 && source.size == stride) {
                std::memcpy(vertex, source.data, static_cast<size_t>(block.vertexCount) * stride);
                continue;
            }
            // Sources are tightly packed while the target is interleaved. For an 8-byte element at
            // offset 12 with a stride of 20, vertex 2 is read from byte 16 and written to byte 52.
            for (uint32_t v = 0; v < block.vertexCount; ++v) {
                std::memcpy(vertex + v * stride + source.offset, source.data + v * source.size, source.size);
            }
        }
        return true;
    }
    // The element for the copy number may belong to another stream, so the whole format is
    // searched and not just the sources gathered here.
    if (usageElements.count(kRepeatUsage) == 0) {
        common::LogWarning("shader constant instancing require vertex contains normal data!!!");
        return false;
    }
    if (sources.size() == 1 && !repeatElementHere) {
        common::LogWarning("not implement shader constant instancing for position only vertex!!!");
        return false;
    }
    // The vertex count covers all copies. With 24 vertices and a repeat of 4, each copy has 6, so
    // vertex 1 of copy 2 lands at position 13.
    const uint32_t perCopy = block.vertexCount / repeat;
    for (uint32_t copy = 0; copy < repeat; ++copy) {
        const float index = static_cast<float>(copy);
        for (uint32_t v = 0; v < perCopy; ++v) {
            uint8_t* out = vertex + (copy * perCopy + v) * stride;
            for (const ElementSource& source : sources) {
                if (source.data == nullptr) {
                    std::memcpy(out + source.offset, &index, sizeof index);
                } else {
                    // The source holds one copy only, so it is read by v and starts over for each
                    // copy.
                    std::memcpy(out + source.offset, source.data + v * source.size, source.size);
                }
            }
        }
    }
    return true;
}

// Writes the block's indices moved to where its vertices lie in the segment, and returns how many
// were written. The result is zero when there are no indices or when they do not fit the given
// room.
uint32_t VertexPool::WriteBlockIndices(VertexBlock& block, uint16_t* out, uint32_t room, bool repeatCopies) {
    if (block.provider) {
        block.provider->BeginAccess();
        // The provider's index pointer is fetched anew on every write, replacing the one stored in
        // the block.
        block.indices = block.provider->GetIndices();
        block.indexBase = block.provider->GetIndexBase();
    }
    const uint32_t count = IndexCountOf(primitiveType, block.primitiveCount);
    const uint32_t repeat = repeatCopies ? std::max<uint32_t>(block.repeat, 1) : 1;
    uint32_t written = 0;
    if (block.indices != nullptr && count <= room) {
        const uint32_t perCopy = count / repeat;
        const uint32_t verticesPerCopy = block.vertexCount / repeat;
        for (uint32_t copy = 0; copy < repeat; ++copy) {
            // The shift is signed because it can be negative: with firstVertex 100 and indexBase
            // 300 it is -200, and index 305 becomes 105. Each further copy adds its share of the
            // vertices. The result has to fit in 16 bits.
            const int64_t shift = static_cast<int64_t>(block.firstVertex) - block.indexBase + copy * verticesPerCopy;
            for (uint32_t i = 0; i < perCopy; ++i) {
                out[written++] = static_cast<uint16_t>(block.indices[i] + shift);
            }
        }
    }
    if (block.provider) {
        block.provider->EndAccess();
    }
    return written;
}

void VertexPool::UploadIndexSegment(IndexSegment& segment) {
    if (!segment.buffer) {
        return;
    }
    // The segment counts its use in units of three indices.
    const uint32_t mappedIndices = segment.GetUsed() * 3;
    if (packByDrawList) {
        auto* mapped = static_cast<uint16_t*>(segment.buffer->Lock(0, mappedIndices * 2, false));
        if (mapped == nullptr) {
            return;
        }
        uint32_t position = 0;
        // Packing places the blocks one after another in draw order, so each drawn block is
        // rewritten even if its indices are clean, because its position may have moved.
        for (int32_t id : drawList) {
            VertexBlock* block = Find(id);
            if (block == nullptr || block->state != kBlockArranged ||
                block->segment[kIndexSegmentKind] != segment.GetId()) {
                continue;
            }
            const uint32_t count = IndexCountOf(primitiveType, block->primitiveCount);
            // The position never passes mappedIndices, so the subtraction cannot wrap.
            if (count > mappedIndices - position) {
                common::LogError("index date length out of range!!!");
                continue;
            }
            block->firstIndex = position;
            position += WriteBlockIndices(*block, mapped + position, count, false);
            block->indicesDirty = 0;
        }
        segment.buffer->Unlock(0, position * 2);
        return;
    }
    // Without packing, blocks keep their firstIndex and only dirty ones are written, within the
    // smallest range that covers them.
    uint32_t low = UINT32_MAX;
    uint32_t high = 0;
    std::vector<int32_t> writes;
    for (int32_t id = segment.GetFirstBlock(); id != kNoBlock; id = blocks[id].next[kIndexSegmentKind]) {
        const VertexBlock& block = blocks[id];
        if (block.state != kBlockArranged || block.indicesDirty == 0) {
            continue;
        }
        const uint32_t end = block.firstIndex + IndexCountOf(primitiveType, block.primitiveCount);
        if (end > mappedIndices) {
            common::LogError("index date length out of range!!!");
            continue;
        }
        low = std::min(low, block.firstIndex);
        high = std::max(high, end);
        writes.push_back(id);
    }
    if (writes.empty() || low >= high) {
        return;
    }
    auto* mapped = static_cast<uint16_t*>(segment.buffer->Lock(low * 2, (high - low) * 2, false));
    // Returning here leaves the dirty flags set, so a later upload can still pick these blocks up.
    if (mapped == nullptr) {
        return;
    }
    for (int32_t id : writes) {
        VertexBlock& block = blocks[id];
        // The mapping begins at low, so a block at index 90 with low at 30 is written 60 indices
        // in.
        WriteBlockIndices(block, mapped + (block.firstIndex - low), high - block.firstIndex, true);
        block.indicesDirty = 0;
    }
    segment.buffer->Unlock(0, (high - low) * 2);
}

}  // namespace zubo::render
