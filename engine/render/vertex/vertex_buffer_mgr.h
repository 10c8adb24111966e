#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/vertex/block_arrangers.h"
#include "engine/render/vertex/vertex_buffer_base.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/utils/critical_section.h"

namespace zubo::render {

class IStatisticsSink;
class VertexBuffer;
class VertexPool;
class VertexPoolDynamic;

// Creates, shares and tracks the process's vertex formats, buffers and pools, and runs their frame
// passes.
class VertexBufferMgr {
public:
    static VertexBufferMgr& Instance();

    // The arrangement policy of pools made from now on (the renderer's start-up options).
    void SetArrangerPolicy(ArrangerPolicy value);
    ArrangerPolicy GetArrangerPolicy() const { return policy; }

    VertexFormat* CreateVertexFormat(const VertexFormatDesc& desc);
    VertexBuffer* CreateVertexBuffer(const VertexFormatDesc& desc, const std::string& name);
    VertexBuffer* CreateVertexBuffer(VertexFormat* format, const std::string& name);
    VertexPool* CreateVertexPool(const VertexFormatDesc& desc, uint32_t primitiveType, uint32_t verticesPerSegment,
                                 uint32_t primitivesPerSegment, const std::string& name);
    VertexPool* CreateVertexPool(VertexFormat* format, uint32_t primitiveType, uint32_t verticesPerSegment,
                                 uint32_t primitivesPerSegment, const std::string& name);
    VertexPoolDynamic* CreateVertexPoolDynamic(uint32_t vertexChunkBytes, uint32_t indexChunkCount,
                                               const std::string& name);
    void Destroy(VertexBuffer* buffer);
    // A pool the manager no longer holds (ReleaseAll let it go) is left alone.
    void Destroy(VertexPool* pool);
    // Whether the pool is one of the manager's still; any thread.
    bool Holds(const VertexPool* pool);
    void Destroy(VertexPoolDynamic* pool);

    // Frame start: pools whose stream 0 is filled elsewhere place their vertices afresh; dynamic pools
    // map their chunks.
    void BeginFrame();
    // Before the render steps: pools upload, dynamic pools unmap.
    void Flush();
    // Pools free, compact and re-create missing device storage.
    void Update();
    // Destroys everything while a device exists.
    void ReleaseAll();
    uint64_t GetDynamicPoolBytes();
    // Device bytes the plain buffers and the pools hold now, dynamic pools left out.
    HeldBytes GetBufferBytes();
    // Device bytes the buffers, pools and dynamic pools hold now.
    uint64_t GetHeldBytes();
    // "VertexInfomation" with the total held, then an entry per dynamic pool, pool and plain buffer.
    void DumpStatistics(IStatisticsSink& sink);

    size_t GetFormatCount();

private:
    common::CriticalSection lock;
    ArrangerPolicy policy = ArrangerPolicy::Classified;
    std::vector<std::unique_ptr<VertexFormat>> formats;
    std::set<VertexBuffer*> buffers;
    std::set<VertexPool*> pools;
    std::set<VertexPoolDynamic*> dynamicPools;
};

}  // namespace zubo::render
