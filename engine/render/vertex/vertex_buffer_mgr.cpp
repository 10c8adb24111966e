/*
 * Owns the process's vertex formats, plain buffers, pools and dynamic pools, and runs the passes
 * that go over them. Creation enters an object in its set, and Destroy deletes it only if it is
 * found there. One lock guards the lists, and methods call each other while holding it, so it has
 * to be re-entrant. Within a frame BeginFrame comes before Flush, with the writes to dynamic
 * chunks between them.
 */
#include "engine/render/vertex/vertex_buffer_mgr.h"

#include "engine/device/zubo_device.h"
#include "engine/render/vertex/i_statistics_sink.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"

namespace zubo::render {

VertexBufferMgr& VertexBufferMgr::Instance() {
    // The language constructs this once, even when several threads race for the first call.
    static VertexBufferMgr manager;
    return manager;
}

void VertexBufferMgr::SetArrangerPolicy(ArrangerPolicy value) {
    common::ScopedLock guard(&lock);
    policy = value;
}

VertexFormat* VertexBufferMgr::CreateVertexFormat(const VertexFormatDesc& desc) {
    common::ScopedLock guard(&lock);
    // Equal descriptions share one format, which the manager owns and callers only borrow. A
    // description without a layout matches nothing, so each such call adds a format.
    for (const auto& format : formats) {
        if (format->Matches(desc)) {
            return format.get();
        }
    }
    // Each format is held through its own pointer, so its address stays fixed while the vector
    // grows.
    formats.push_back(std::make_unique<VertexFormat>(desc));
    return formats.back().get();
}

size_t VertexBufferMgr::GetFormatCount() {
    common::ScopedLock guard(&lock);
    return formats.size();
}

VertexBuffer* VertexBufferMgr::CreateVertexBuffer(const VertexFormatDesc& desc, const std::string& name) {
    common::ScopedLock guard(&lock);
    // The inner calls take the lock again. Holding it across both steps keeps ReleaseAll on
    // another thread from destroying the format between finding it and using it.
    return CreateVertexBuffer(CreateVertexFormat(desc), name);
}

VertexBuffer* VertexBufferMgr::CreateVertexBuffer(VertexFormat* format, const std::string& name) {
    common::ScopedLock guard(&lock);
    auto* buffer = new VertexBuffer(name);
    // A null format is accepted here: the buffer then has no streams, and its Draw returns at once
    // until a format is set.
    buffer->SetFormat(format);
    buffers.insert(buffer);
    return buffer;
}

VertexPool* VertexBufferMgr::CreateVertexPool(const VertexFormatDesc& desc, uint32_t primitiveType,
                                              uint32_t verticesPerSegment, uint32_t primitivesPerSegment,
                                              const std::string& name) {
    common::ScopedLock guard(&lock);
    return CreateVertexPool(CreateVertexFormat(desc), primitiveType, verticesPerSegment, primitivesPerSegment, name);
}

VertexPool* VertexBufferMgr::CreateVertexPool(VertexFormat* format, uint32_t primitiveType, uint32_t verticesPerSegment,
                                              uint32_t primitivesPerSegment, const std::string& name) {
    // Unlike a plain buffer, a pool needs its format from the start, since BeginFrame and
    // DumpStatistics read through it without a test.
    if (format == nullptr) {
        return nullptr;
    }
    common::ScopedLock guard(&lock);
    auto* pool = new VertexPool(format, primitiveType, verticesPerSegment, primitivesPerSegment, name, policy);
    pools.insert(pool);
    return pool;
}

VertexPoolDynamic* VertexBufferMgr::CreateVertexPoolDynamic(uint32_t vertexChunkBytes, uint32_t indexChunkCount,
                                                            const std::string& name) {
    common::ScopedLock guard(&lock);
    auto* pool = new VertexPoolDynamic(vertexChunkBytes, indexChunkCount, name);
    dynamicPools.insert(pool);
    return pool;
}

void VertexBufferMgr::Destroy(VertexBuffer* buffer) {
    common::ScopedLock guard(&lock);
    // The set decides, by address alone: a null or unknown pointer is not found and nothing is
    // deleted, so a second Destroy does not delete twice.
    if (buffers.erase(buffer) != 0) {
        delete buffer;
    }
}

void VertexBufferMgr::Destroy(VertexPool* pool) {
    common::ScopedLock guard(&lock);
    if (pools.erase(pool) != 0) {
        delete pool;
    }
}

bool VertexBufferMgr::Holds(const VertexPool* pool) {
    common::ScopedLock guard(&lock);
    // The pool is not dereferenced, so a pointer to one already deleted may be asked about. The
    // cast only matches the set's key type.
    return pools.count(const_cast<VertexPool*>(pool)) != 0;
}

void VertexBufferMgr::Destroy(VertexPoolDynamic* pool) {
    common::ScopedLock guard(&lock);
    if (dynamicPools.erase(pool) != 0) {
        delete pool;
    }
}

void VertexBufferMgr::BeginFrame() {
    common::ScopedLock guard(&lock);
    for (VertexPool* pool : pools) {
        // Stream 0 alone decides: the external flag on a later stream does not cause a
        // rearrangement here.
        if ((pool->GetFormat()->GetStreamFlags(0) & kStreamFlagExternal) != 0) {
            pool->Rearrange(1);
        }
    }
    for (VertexPoolDynamic* pool : dynamicPools) {
        pool->BeginFrame();
    }
}

void VertexBufferMgr::Flush() {
    common::ScopedLock guard(&lock);
    for (VertexPool* pool : pools) {
        pool->PrepareDraw();
    }
    // Closes what BeginFrame opened: dynamic chunks are mapped there and unmapped here, so they
    // have to be filled between the two calls.
    for (VertexPoolDynamic* pool : dynamicPools) {
        pool->EndFrame();
    }
}

void VertexBufferMgr::Update() {
    common::ScopedLock guard(&lock);
    for (VertexPool* pool : pools) {
        pool->Update();
    }
}

void VertexBufferMgr::ReleaseAll() {
    common::ScopedLock guard(&lock);
    // Has to run before the device goes away: without one it returns with every set still filled.
    if (device::ZuboDevice::GetInstance() == nullptr) {
        return;
    }
    // Formats go last, because the buffers hold bare pointers to them. The sets are not changed
    // while they are walked.
    for (VertexBuffer* buffer : buffers) {
        delete buffer;
    }
    for (VertexPool* pool : pools) {
        delete pool;
    }
    for (VertexPoolDynamic* pool : dynamicPools) {
        delete pool;
    }
    // Once emptied, the sets no longer match old pointers passed to Destroy or Holds. Format
    // pointers handed out earlier are invalid from here on.
    buffers.clear();
    pools.clear();
    dynamicPools.clear();
    formats.clear();
}

uint64_t VertexBufferMgr::GetDynamicPoolBytes() {
    common::ScopedLock guard(&lock);
    uint64_t bytes = 0;
    for (const VertexPoolDynamic* pool : dynamicPools) {
        // Widened before multiplying, because the product can pass 32 bits: 2048 chunks of 4 MiB
        // are 8 GiB. An index takes two bytes, hence the factor in the second term.
        bytes += static_cast<uint64_t>(pool->GetVertexChunkBytes()) * pool->GetVertexChunkTotal() +
                 static_cast<uint64_t>(pool->GetIndexChunkCount()) * 2 * pool->GetIndexChunkTotal();
    }
    return bytes;
}

HeldBytes VertexBufferMgr::GetBufferBytes() {
    common::ScopedLock guard(&lock);
    HeldBytes bytes;
    for (const VertexBuffer* buffer : buffers) {
        bytes += buffer->GetHeldBytes();
    }
    for (const VertexPool* pool : pools) {
        bytes += pool->GetHeldBytes();
    }
    return bytes;
}

uint64_t VertexBufferMgr::GetHeldBytes() {
    common::ScopedLock guard(&lock);
    // The lock is already held, so plain buffers, pools and dynamic pools are summed with no
    // creation or destruction in between.
    HeldBytes bytes = GetBufferBytes();
    for (const VertexPoolDynamic* pool : dynamicPools) {
        bytes += pool->GetHeldBytes();
    }
    return bytes.Total();
}

void VertexBufferMgr::DumpStatistics(IStatisticsSink& sink) {
    common::ScopedLock guard(&lock);
    constexpr double kKiB = 1024.0;
    // Stays open until the end of the method, so that the entries for each pool and buffer nest
    // inside it.
    sink.BeginEntry("VertexInfomation");
    sink.Value("TotalSize(MB)", static_cast<double>(GetHeldBytes()) / 1048576.0);
    for (const VertexPoolDynamic* pool : dynamicPools) {
        sink.BeginEntry("DynamicVertexPool");
        sink.Value("id", pool->GetName());
        // Covers the vertex chunks only; index chunks are not in this figure.
        sink.Value("size(kB)", static_cast<double>(pool->GetVertexChunkBytes()) *
                                   static_cast<double>(pool->GetVertexChunkTotal()) / kKiB);
        sink.EndEntry();
    }
    for (VertexPool* pool : pools) {
        sink.BeginEntry("VertexPool");
        sink.Value("id", pool->GetName());
        sink.Value("stream_count", pool->GetFormat()->GetStreamCount());
        sink.Value("elm_count", pool->GetFormat()->GetElementCount());
        for (int32_t id : pool->GetVertexSegments().GetActive()) {
            const auto& records = pool->GetVertexSegments().Get(id)->streams.records;
            // Numbering restarts for each active segment, so a pool with two segments lists
            // "Stream 0" twice.
            for (size_t stream = 0; stream < records.size(); ++stream) {
                sink.BeginEntry("Stream " + std::to_string(stream));
                // This is the size recorded for the stream, not a measure of a buffer: a stream
                // filled elsewhere can show a size while it has no buffer.
                sink.Value("size(kB)", records[stream].size / kKiB);
                sink.EndEntry();
            }
        }
        sink.EndEntry();
    }
    for (const VertexBuffer* buffer : buffers) {
        sink.BeginEntry("VertexBuffer");
        sink.Value("id", buffer->GetName());
        // The index buffer counts towards the total above but not towards this figure.
        sink.Value("size(kB)", static_cast<double>(buffer->GetStreamBytes()) / kKiB);
        sink.EndEntry();
    }
    sink.EndEntry();
}

}  // namespace zubo::render
