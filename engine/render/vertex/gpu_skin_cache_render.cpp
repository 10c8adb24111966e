/*
 * Draws pool blocks in one of two modes: capturing skinned vertices into a cache buffer, or
 * reading them back from it as stream 0. Both modes cut the blocks into batches and look up the
 * cache buffer by segment and pool, so a later cache draw finds what the skinning draw wrote. The
 * skinning draw must therefore come first, and SetFrame before either, because the frame number
 * stamps the cache record.
 */
#include "engine/render/vertex/gpu_skin_cache_render.h"

#include "engine/device/vertex_declaration.h"
#include "engine/device/zubo_device.h"
#include "engine/render/i_technique.h"
#include "engine/render/render_geometry.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/vertex/skin_cache_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool.h"

namespace zubo::render {

namespace {

constexpr uint32_t kEffectTechnique = 1;

}  // namespace

std::shared_ptr<const std::vector<std::string>> GetStreamOutNames() {
    static const auto names = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"out_position", "out_normal", "out_tangent"});
    return names;
}

GPUSkinCacheRender& GPUSkinCacheRender::Instance() {
    static GPUSkinCacheRender render;
    return render;
}

void GPUSkinCacheRender::SetTechnique(ITechnique* value) {
    // The kind is tested before the cast, and a failed cast gives null. Both pointers are then set
    // or cleared together, so a non-null technique always has its skinning face.
    skinning =
        value != nullptr && value->GetKind() == kEffectTechnique ? dynamic_cast<ISkinningTechnique*>(value) : nullptr;
    technique = skinning != nullptr ? value : nullptr;
}

bool GPUSkinCacheRender::Draw(const RenderGeometry& geometry, uint32_t pass) {
    if (pass != 0) {
        return false;
    }
    // The source is a pool address only for this geometry kind, so the test has to precede the
    // cast below.
    if (geometry.GetSourceKind() != kPoolGeometryKind || geometry.GetSource() == 0) {
        return true;
    }
    const std::vector<uint32_t>& words = geometry.GetWords();
    DrawPool(*reinterpret_cast<VertexPool*>(geometry.GetSource()), std::vector<int32_t>(words.begin(), words.end()),
             false);
    return true;
}

void GPUSkinCacheRender::DrawPool(VertexPool& pool, const std::vector<int32_t>& blocks, bool skinningMode) {
    GetFrameDrawStatistics().poolDraws += 1;
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    device::DeviceVertexFormat* deviceFormat = pool.GetFormat()->GetDeviceFormat(0);
    if (device == nullptr || deviceFormat == nullptr) {
        return;
    }
    const uint32_t stride = pool.GetFormat()->GetStreamStride(0);
    for (const VertexPool::Batch& batch : pool.CutBatches(blocks)) {
        device::StreamBoundState bound;
        bound.vertexFormat = deviceFormat;
        // The skinning draw reads each vertex once from its first vertex; the cache draw reads as the
        // pool's own draw does.
        const VertexBlock& first = *pool.GetBlock(batch.first);
        if (!pool.FillBatch(batch, bound)) {
            continue;
        }
        const int32_t segment = first.segment[kVertexSegmentKind];
        const VertexSegment* vertices = pool.GetVertexSegments().Get(segment);
        // The cache buffer is as large as the segment's stream 0, so a vertex can keep the same
        // byte offset in both.
        const uint32_t size = vertices->streams.records.empty() ? 0 : vertices->streams.records[0].size;
        SkinCacheBufferMgr::Record* cache = SkinCacheBufferMgr::Instance().Acquire(segment, &pool, size, frame);
        if (cache == nullptr) {
            continue;
        }
        if (skinningMode) {
            // Offsets move to the batch's first vertex in the bound streams only. With a stride of
            // 32, first vertex 100 and 50 vertices, stream 0 is read from byte 3200 and the
            // capture writes 1600 bytes from byte 3200 of the cache.
            for (uint32_t stream = 0; stream < device::kVertexStreamCount; ++stream) {
                if (bound.streams[stream].buffer != nullptr) {
                    bound.streams[stream].offset = pool.GetFormat()->GetStreamStride(stream) * first.firstVertex;
                }
            }
            bound.outputBuffer = cache->buffer.Get();
            bound.outputOffset = stride * first.firstVertex;
            bound.outputSize = stride * batch.vertexCount;
            bound.captureVertexCount = batch.vertexCount;
        } else {
            // Indexed draws start at the base vertex, to which their indices are relative; others
            // start at the first vertex. Only stream 0 is replaced, and the other streams stay as
            // FillBatch bound them.
            const uint32_t base = pool.GetFormat()->IsIndexed() ? first.baseVertex : first.firstVertex;
            bound.streams[0] = {stride * base, cache->buffer.Get()};
        }
        device->Draw(&bound);
        pool.CountDraw(batch.primitiveCount);
    }
}

}  // namespace zubo::render
