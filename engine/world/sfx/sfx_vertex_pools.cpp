/*
 * Creates the shared vertex pools on demand, hands out blocks of them and fills in the 16-bit
 * indices of quads and shaped particles. A block request maps its kind to a pool, allocates there
 * and can write the index pattern at once, leaving the vertices to the caller. The pool and format
 * arrays are filled and cleared together, so a pool index is valid for both. The index helpers at
 * the end work on a buffer the caller supplies and touch no pool.
 */
#include "engine/world/sfx/sfx_vertex_pools.h"

#include <algorithm>
#include <memory>

#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"

namespace zubo::world {
namespace {

using namespace device;

constexpr uint32_t kTriangleList = 3;

struct PoolKind {
    const char* name;
    // After position, normal and the first colour: a second colour, and the UV sets.
    bool secondColor;
    uint32_t uvSets;
};

// Pool 0 takes the device's standard layout; the others are built alike.
constexpr PoolKind kKinds[SfxVertexPools::kPoolCount] = {
    {"SfxVertexPool-m_vert_pool", false, 1},
    {"SfxVertexPool-m_vert_pool_2_uv", true, 2},
    {"SfxVertexPool-m_vert_format_1_uv_soft", false, 3},
    {"SfxVertexPool-m_vert_pool_2_uv_soft", true, 4},
    {"SfxVertexPool-m_vert_format_effect", false, 3},
};

// Position, normal and first colour take 12 + 12 + 4 = 28 bytes, a second colour 4 more and each
// UV set 8. Pool 3 thus comes to 28 + 4 + 4 * 8 = 64 bytes, and a change to the table changes the
// stride the pool is sized with.
std::shared_ptr<const VertexLayout> LayoutOf(uint32_t pool) {
    if (pool == 0)
        return GetPredefinedLayout(PredefinedLayout::PositionNormalColorTexture);
    const PoolKind& kind = kKinds[pool];
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageNormal, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageColor0, kComponentUByte, 4, 0, true, true);
    if (kind.secondColor)
        declaration.AddElement(kUsageColor1, kComponentUByte, 4, 0, true, true);
    for (uint32_t uv = 0; uv < kind.uvSets; ++uv)
        declaration.AddElement(kUsageTexCoord0 + uv, kComponentFloat, 2, 0, false, false);
    return std::make_shared<const VertexLayout>(declaration);
}

// Expects the four corners in order around the quad; its two triangles share the edge between the
// second and the fourth. With base 0 the second quad (q = 1) writes 4, 5, 7, 7, 5, 6 at places 6
// to 11 after the first index.
void WriteQuads(uint16_t* indices, uint32_t baseVertex, int32_t firstIndex, int32_t count) {
    for (int32_t q = 0; q < count; ++q) {
        const auto b = static_cast<uint16_t>(baseVertex + 4 * static_cast<uint32_t>(q));
        uint16_t* out = indices + firstIndex + 6 * q;
        out[0] = b;
        out[1] = static_cast<uint16_t>(b + 1);
        out[2] = static_cast<uint16_t>(b + 3);
        out[3] = static_cast<uint16_t>(b + 3);
        out[4] = static_cast<uint16_t>(b + 1);
        out[5] = static_cast<uint16_t>(b + 2);
    }
}

}  // namespace

SfxVertexPools& SfxVertexPools::Instance() {
    static SfxVertexPools pools;
    return pools;
}

bool SfxVertexPools::Make() {
    // The first slot stands for the whole set, which makes repeated calls cheap; Release empties
    // it, so the next call builds the pools again.
    if (pools[0] != nullptr)
        return true;
    render::VertexBufferMgr& manager = render::VertexBufferMgr::Instance();
    for (uint32_t i = 0; i < kPoolCount; ++i) {
        // Indexed: the quads draw with their index ranges.
        formats[i] = manager.CreateVertexFormat({LayoutOf(i), nullptr, 1});
        // A format that could not be made gives a stride of 0 instead of a null access. Otherwise
        // pool 0, for example, gets 36 * 8192 = 294912 bytes and 8192 / 4 * 6 = 12288 indices.
        const uint32_t stride = formats[i] != nullptr ? formats[i]->GetStreamStride(0) : 0;
        // Two triangles, six indices, for every four vertices.
        pools[i] = manager.CreateVertexPoolDynamic(stride * kVerticesPerPool, kVerticesPerPool / 4 * 6, kKinds[i].name);
    }
    return true;
}

render::VertexPoolDynamic* SfxVertexPools::GetVertexBlock(int32_t vertexCount, int32_t triangleCount, void** vertices,
                                                          int32_t* block, int32_t requestKind, bool fillIndices) {
    // Set before the first exit, so the caller finds a negative id whenever null comes back.
    if (block != nullptr)
        *block = -1;
    if (requestKind < 0 || requestKind >= kRequestKinds || vertexCount < 0 || triangleCount < 0)
        return nullptr;
    Make();
    // Kinds 0 and 1 share the first pool and differ only in the indices written below; kind 2
    // takes pool 1, and so on up to kind 5 with pool 4.
    const uint32_t pool = requestKind == 0 ? 0 : static_cast<uint32_t>(requestKind - 1);
    render::VertexPoolDynamic* target = pools[pool];
    if (target == nullptr)
        return nullptr;
    const int32_t id = target->Allocate(static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(triangleCount),
                                        formats[pool], kTriangleList);
    if (id < 0)
        return nullptr;
    if (block != nullptr)
        *block = id;
    if (vertices != nullptr)
        target->GetVertexPointer(id, 0, vertices);
    void* indexPointer = nullptr;
    target->GetIndexPointer(id, &indexPointer);
    auto* indices = static_cast<uint16_t*>(indexPointer);
    // The indices written here count from the block's own first vertex, not from the start of the
    // pool.
    if (fillIndices && indices != nullptr) {
        if (requestKind == 0) {
            // The block holds three indices a triangle, however many vertices were asked for.
            const int32_t count = std::min<int64_t>(vertexCount, int64_t{3} * triangleCount);
            for (int32_t i = 0; i < count; ++i)
                indices[i] = static_cast<uint16_t>(i);
        } else {
            // A quad is two triangles, so 6 triangles give 3 quads with 18 indices, which refer to
            // 12 vertices.
            WriteQuads(indices, 0, 0, triangleCount / 2);
        }
    }
    return target;
}

// Blocks and pointers handed out earlier belong to the old pools and must not be used after this.
// The formats are only forgotten here, with no release call of their own.
void SfxVertexPools::Release() {
    for (uint32_t i = 0; i < kPoolCount; ++i) {
        if (pools[i] != nullptr)
            pools[i]->Release();
        pools[i] = nullptr;
        formats[i] = nullptr;
    }
}

void WriteQuadIndices(uint16_t* indices, uint32_t baseVertex, int32_t firstIndex, const ParticleShape* shape,
                      int32_t count) {
    if (shape == nullptr) {
        WriteQuads(indices, baseVertex, firstIndex, count);
        return;
    }
    uint16_t* out = indices + firstIndex;
    for (int32_t i = 0; i < count; ++i) {
        // Instances lie one after another in the vertices: with 5 vertices a shape and base 100,
        // index 3 of instance 2 becomes 10 + 3 + 100 = 113. The output needs room for count times
        // the shape's index count.
        const auto first = static_cast<uint16_t>(static_cast<uint32_t>(i) * shape->vertexCount);
        for (uint16_t s : shape->indices)
            *out++ = static_cast<uint16_t>(first + s + baseVertex);
    }
}

// Triangles per instance; multiplied by the instance count, this and the vertex count below give
// the size of the block that the indices above refer to.
int32_t GetShapeTriangleCount(const ParticleShape* shape) {
    return shape != nullptr ? static_cast<int32_t>(shape->indices.size() / 3) : 2;
}

int32_t GetShapeVertexCount(const ParticleShape* shape) { return shape != nullptr ? shape->vertexCount : 4; }

}  // namespace zubo::world
