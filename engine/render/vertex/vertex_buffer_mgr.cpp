#include "engine/render/vertex/vertex_buffer_mgr.h"

#include "engine/device/zubo_device.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"

namespace zubo::render {

VertexBufferMgr& VertexBufferMgr::Instance() {
    static VertexBufferMgr manager;
    return manager;
}

void VertexBufferMgr::SetArrangerPolicy(ArrangerPolicy value) {
    common::ScopedLock guard(&lock);
    policy = value;
}

VertexFormat* VertexBufferMgr::CreateVertexFormat(const VertexFormatDesc& desc) {
    common::ScopedLock guard(&lock);
    for (const auto& format : formats) {
        if (format->Matches(desc)) {
            return format.get();
        }
    }
    formats.push_back(std::make_unique<VertexFormat>(desc));
    return formats.back().get();
}

size_t VertexBufferMgr::GetFormatCount() {
    common::ScopedLock guard(&lock);
    return formats.size();
}

VertexBuffer* VertexBufferMgr::CreateVertexBuffer(const VertexFormatDesc& desc, const std::string& name) {
    common::ScopedLock guard(&lock);
    return CreateVertexBuffer(CreateVertexFormat(desc), name);
}

VertexBuffer* VertexBufferMgr::CreateVertexBuffer(VertexFormat* format, const std::string& name) {
    common::ScopedLock guard(&lock);
    auto* buffer = new VertexBuffer(name);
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

void VertexBufferMgr::Destroy(VertexPoolDynamic* pool) {
    common::ScopedLock guard(&lock);
    if (dynamicPools.erase(pool) != 0) {
        delete pool;
    }
}

void VertexBufferMgr::BeginFrame() {
    common::ScopedLock guard(&lock);
    for (VertexPool* pool : pools) {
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
    if (device::ZuboDevice::GetInstance() == nullptr) {
        return;
    }
    for (VertexBuffer* buffer : buffers) {
        delete buffer;
    }
    for (VertexPool* pool : pools) {
        delete pool;
    }
    for (VertexPoolDynamic* pool : dynamicPools) {
        delete pool;
    }
    buffers.clear();
    pools.clear();
    dynamicPools.clear();
    formats.clear();
}

uint64_t VertexBufferMgr::GetDynamicPoolBytes() {
    common::ScopedLock guard(&lock);
    uint64_t bytes = 0;
    for (const VertexPoolDynamic* pool : dynamicPools) {
        bytes += static_cast<uint64_t>(pool->GetVertexChunkBytes()) * pool->GetVertexChunkTotal() +
                 static_cast<uint64_t>(pool->GetIndexChunkCount()) * 2 * pool->GetIndexChunkTotal();
    }
    return bytes;
}

}  // namespace zubo::render
