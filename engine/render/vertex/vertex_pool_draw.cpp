/*
 * Turns a list of block ids into device draws. Draw asks the instance source for its type, which
 * selects the device format and one of two paths: plain batches or instanced runs. Both gather
 * blocks whose placements can share a draw, let FillBatch bind the buffers of the batch's
 * segments, and pass the result to Submit, which also counts it. Blocks that are not in the
 * arranged state are left out without an error.
 */
#include "engine/device/device_vertex_format.h"
#include "engine/device/zubo_device.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/render/vertex/primitive_type.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

bool IsPoolInstancingType(uint32_t type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 9:
        case 11:
        case 12:
        case 13:
        case 14:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Both segment kinds must match, and the index chain must lead from the previous block straight to
// the next, so that one index range covers both. Commit gives a block an index placement whatever
// the format, so the link can be tested without indices too.
bool VertexPool::Joins(const VertexBlock& previous, const VertexBlock& next, int32_t nextId) const {
    if (next.state != kBlockArranged || next.segment != previous.segment ||
        previous.next[kIndexSegmentKind] != nextId) {
        return false;
    }
    // Without indices the vertices must follow each other too.
    return format->IsIndexed() || previous.next[kVertexSegmentKind] == nextId;
}

// Say blocks 4, 5 and 9 have 10, 20 and 5 primitives, and 5 follows 4 in the chains but 9 does not
// follow 5. The result is a batch at 4 with 30 primitives and one at 9 with 5. The list order
// counts: 5, 4 would not join.
std::vector<VertexPool::Batch> VertexPool::CutBatches(const std::vector<int32_t>& list) {
    std::vector<Batch> batches;
    const VertexBlock* previous = nullptr;
    for (int32_t id : list) {
        const VertexBlock* block = GetBlock(id);
        if (block == nullptr || block->state != kBlockArranged) {
            // A skipped block ends the run, so the next arranged block opens a batch of its own
            // even if it follows an earlier one.
            previous = nullptr;
            continue;
        }
        if (previous != nullptr && Joins(*previous, *block, id)) {
            batches.back().primitiveCount += block->primitiveCount;
            batches.back().vertexCount += block->vertexCount;
        } else {
            batches.push_back({id, block->primitiveCount, block->vertexCount});
        }
        previous = block;
    }
    return batches;
}

bool VertexPool::FillBatch(const Batch& batch, device::StreamBoundState& bound) {
    const VertexBlock& first = blocks[batch.first];
    VertexSegment* vertices = vertexSegments.Get(first.segment[kVertexSegmentKind]);
    IndexSegment* indices = indexSegments.Get(first.segment[kIndexSegmentKind]);
    if (vertices == nullptr || !vertices->ready || (format->IsIndexed() && (indices == nullptr || !indices->buffer))) {
        return false;
    }
    bound.primitiveType = ToDevicePrimitive(primitiveType);
    bound.primitiveCount = batch.primitiveCount;
    bound.vertexCount = batch.vertexCount;
    // The start of the batch goes into the streams' byte offsets, not into a vertex index: base
    // 100 with stride 32 binds at byte 3200.
    bound.minVertexIndex = 0;
    uint32_t base = first.firstVertex;
    if (format->IsIndexed()) {
        bound.indexBuffer = indices->buffer.Get();
        bound.indexOffset = first.firstIndex * kIndexSize;
        base = first.baseVertex;
    }
    // The cast is unchecked, so a source given to the pool must be an InstanceInfo; null stays
    // null.
    const auto* instances = static_cast<const InstanceInfo*>(instanceSource);
    for (uint32_t stream = 0; stream < device::kVertexStreamCount; ++stream) {
        if ((bound.vertexFormat->GetStreamMask() >> stream & 1) == 0) {
            continue;
        }
        const uint32_t stride = bound.vertexFormat->GetStride(stream);
        if ((bound.vertexFormat->GetInstanceMask() >> stream & 1) != 0 && instances != nullptr) {
            bound.streams[stream] = {instances->GetStreamOffset(stream) + stride * base,
                                     instances->GetStreamBuffer(stream)};
        } else if (stream < vertices->streams.records.size()) {
            bound.streams[stream] = {stride * base, vertices->streams.records[stream].buffer.Get()};
        }
    }
    return true;
}

void VertexPool::Submit(device::StreamBoundState& bound, uint32_t primitives) {
    device::ZuboDevice::GetInstance()->Draw(&bound);
    GetFrameDrawStatistics().poolPrimitives += primitives;
    CountDraw(primitives);
}

void VertexPool::CountDraw(uint32_t primitives) {
    if (drawStatistics) {
        statistics.drawCalls += 1;
        statistics.primitives += primitives;
    }
}

void VertexPool::Draw(const std::vector<int32_t>& list) {
    GetFrameDrawStatistics().poolDraws += 1;
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    // Type 0 is the plain format, so a missing source and a source of type 0 take the same path.
    const uint32_t type = instanceSource != nullptr ? instanceSource->GetInstancingType() : 0;
    if (device == nullptr || list.empty()) {
        return;
    }
    if (IsCpuInstancingType(type)) {
        return;
    }
    if (type != 0 && !IsPoolInstancingType(type)) {
        common::LogWarning("Unknown instancing type....!!");
        return;
    }
    device::DeviceVertexFormat* deviceFormat = format->GetDeviceFormat(type);
    if (deviceFormat == nullptr) {
        return;
    }
    if (type != 0) {
        DrawInstanced(list, deviceFormat);
    } else {
        DrawBatches(list, deviceFormat);
    }
}

void VertexPool::DrawBatches(const std::vector<int32_t>& list, device::DeviceVertexFormat* deviceFormat) {
    std::vector<Batch> batches;
    if (packByDrawList) {
        // Every listed block of the first block's segments, in the order the indices were packed.
        std::vector<bool> taken(list.size(), false);
        // Take the list 2, 6, 3, 8 with 2 and 3 in one pair of segments and 6 and 8 in another.
        // The first start takes 2 and 3, the second 6 and 8, and the last two are skipped as
        // taken.
        for (size_t start = 0; start < list.size(); ++start) {
            const VertexBlock* first = GetBlock(list[start]);
            if (taken[start] || first == nullptr || first->state != kBlockArranged) {
                continue;
            }
            const VertexSegment* vertices = vertexSegments.Get(first->segment[kVertexSegmentKind]);
            // The blocks of such a batch need not be neighbours in the vertex segment, so the
            // vertex count covers all its used vertices.
            Batch batch{list[start], 0, vertices != nullptr ? vertices->GetUsed() : 0};
            for (size_t i = start; i < list.size(); ++i) {
                const VertexBlock* block = GetBlock(list[i]);
                if (!taken[i] && block != nullptr && block->state == kBlockArranged &&
                    block->segment == first->segment) {
                    taken[i] = true;
                    batch.primitiveCount += block->primitiveCount;
                }
            }
            batches.push_back(batch);
        }
    } else {
        batches = CutBatches(list);
    }
    for (const Batch& batch : batches) {
        device::StreamBoundState bound;
        bound.vertexFormat = deviceFormat;
        if (FillBatch(batch, bound)) {
            Submit(bound, batch.primitiveCount);
        }
    }
}

void VertexPool::DrawInstanced(const std::vector<int32_t>& list, device::DeviceVertexFormat* deviceFormat) {
    const size_t instances = std::max<size_t>(instanceSource->GetAllocatedCount(), 1);
    // The lower limits prevent a division by zero and give a short list one start: 3 entries with
    // 8 allocated instances would otherwise give 0. Draw has already returned on an empty list, so
    // list[start] stays in range.
    const size_t starts = std::max<size_t>(list.size() / instances, 1);
    std::vector<bool> taken(list.size(), false);
    for (size_t start = 0; start < starts; ++start) {
        const VertexBlock* first = GetBlock(list[start]);
        if (taken[start] || first == nullptr || first->state != kBlockArranged) {
            continue;
        }
        taken[start] = true;
        Batch batch{list[start], first->primitiveCount, first->vertexCount};
        for (size_t position = start + instances; position < list.size(); position += instances) {
            const VertexBlock* block = GetBlock(list[position]);
            // The entry one step back is either the start or one that joined before, so its record
            // cannot be null.
            if (block == nullptr || !Joins(*GetBlock(list[position - instances]), *block, list[position])) {
                break;
            }
            taken[position] = true;
            batch.primitiveCount += block->primitiveCount;
            batch.vertexCount += block->vertexCount;
        }
        device::StreamBoundState bound;
        bound.vertexFormat = deviceFormat;
        // Separate from the allocated count, which only sets the step through the list.
        bound.instanceCount = instanceSource->GetInstanceCount();
        if (FillBatch(batch, bound)) {
            Submit(bound, batch.primitiveCount);
        }
    }
}

}  // namespace zubo::render
