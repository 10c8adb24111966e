/*
 * Keeps the pool blocks for a set of sub-mesh entries that share one vertex format, and a locked
 * registry that shares such layouts between users of the same vertex data. Register adds the
 * entries, AllocBlock later takes the pool and a block for an entry, and Rebuild drops both so
 * that blocks can be allocated anew. Pools can vanish as a group, so the pool's generation is
 * compared before it is reused or freed into.
 */
#include "engine/world/model_objects/mesh_block_layout.h"

#include <algorithm>
#include <memory>

#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/block_data_provider.h"
#include "engine/world/model/i_render_data_adapter.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {
namespace {

using namespace device;

// Without a device the answer is false, which gives the full float format.
bool DeviceReadsHalfFloats() {
    ZuboDevice* device = ZuboDevice::GetInstance();
    return device != nullptr && device->GetCaps().FurtherFlag(kCapHalfFloatVertices);
}

}  // namespace

MeshBlockLayout::MeshBlockLayout(const Key& key, IModelVertexPools& pools)
    : key(key), complete(key[0] != 0 && key[1] != 0 && key[2] != 0), pools(pools) {}

MeshBlockLayout::~MeshBlockLayout() { FreeAllBlocks(); }

// Position, normal and tangent stay in stream 0; the rest moves to stream 1 when the format is
// skinned or one of the first three key bytes is zero. With key {1,1,1,1,2,1,0,0} and half floats,
// everything is in stream 0, normals, tangents and the first UV set are half, and the second UV
// set is full float. Setting byte 6 makes normals and tangents full float and puts colours and UVs
// in stream 1.
VertexDeclaration MeshBlockLayout::MakeDeclaration(const Key& key, bool halfFloats) {
    const uint32_t t = halfFloats ? kComponentHalf : kComponentFloat;
    const uint32_t n = key[6] != 0 ? kComponentFloat : t;
    const bool complete = key[0] != 0 && key[1] != 0 && key[2] != 0;
    const uint32_t s = key[6] != 0 || !complete ? 1 : 0;
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, true);
    declaration.AddElement(kUsageNormal, n, 3, 0, false, true);
    if (key[5] != 0) {
        declaration.AddElement(kUsageTangent, n, 3, 0, false, true);
    }
    if (key[3] != 0) {
        declaration.AddElement(kUsageColor0, kComponentUByte, 4, s, true, true);
    }
    for (uint32_t set = 0; set < std::min<uint32_t>(key[4], 4); ++set) {
        // The second set holds lightmap coordinates, which need the full precision.
        declaration.AddElement(kUsageTexCoord0 + set, set == 1 ? kComponentFloat : t, 2, s, false, true);
    }
    if (key[6] != 0) {
        declaration.AddElement(kUsageBlendWeight, kComponentFloat, 4, s, false, true);
        declaration.AddElement(kUsageBlendIndices, kComponentUByte, 4, s, false, true);
    }
    // The instance index takes texture coordinate 7, which cannot collide with the UV sets because
    // those stop at 3.
    if (key[7] != 0) {
        declaration.AddElement(kUsageTexCoord0 + 7, t, 1, s, false, true);
    }
    return declaration;
}

void MeshBlockLayout::ForgetGonePool() {
    if (pool != nullptr && !HoldsLivePool()) {
        pool = nullptr;
        drawSource = 0;
        std::fill(blocks.begin(), blocks.end(), -1);
    }
}

// The instanced argument matters only when no live pool is held; otherwise the present pool is
// returned whatever it says. Use Rebuild to switch.
render::IVertexPool* MeshBlockLayout::AcquirePool(bool instanced) {
    ForgetGonePool();
    if (pool == nullptr) {
        auto layout = std::make_shared<const VertexLayout>(MakeDeclaration(key, DeviceReadsHalfFloats()));
        pool = pools.GetVertexPool({layout, nullptr, 1}, instanced);
        poolGeneration = pools.GetVertexPoolGeneration();
        auto* drawn = dynamic_cast<render::VertexPool*>(pool);
        drawSource = reinterpret_cast<uintptr_t>(drawn);
    }
    return pool;
}

// Blocks are freed while the old pool is still known. Afterwards each entry is at -1 and needs
// AllocBlock again; the raised generation lets users notice that the block ids they kept are out
// of date.
void MeshBlockLayout::Rebuild(bool instanced) {
    FreeAllBlocks();
    pool = nullptr;
    drawSource = 0;
    AcquirePool(instanced);
    ++generation;
}

// With 3 entries registered, an adapter of 2 sub-meshes gets entries 3 and 4, and 3 is returned.
// Pointers to the adapter and into its range table are kept, so both must stay in place as long as
// the layout uses them.
uint32_t MeshBlockLayout::Register(IRenderDataAdapter& adapter) {
    const uint32_t first = entryCount;
    const uint32_t count = adapter.GetSubMeshCount();
    const SubMeshRange* table = adapter.GetSubMeshRanges();
    for (uint32_t i = 0; i < count; ++i) {
        ranges.push_back(table + i);
        entryAdapters.push_back(static_cast<uint32_t>(adapters.size()));
        blocks.push_back(-1);
    }
    adapters.push_back(&adapter);
    entryCount += count;
    return first;
}

int32_t MeshBlockLayout::AllocBlock(uint32_t entry, uint32_t classLow, uint32_t classHigh, IRenderDataAdapter* adapter,
                                    const SubMeshRange* range) {
    if (entry >= entryCount) {
        return -1;
    }
    if (blocks[entry] != -1) {
        return blocks[entry];
    }
    IRenderDataAdapter& source = adapter != nullptr ? *adapter : *adapters[entryAdapters[entry]];
    const SubMeshRange& part = range != nullptr ? *range : *ranges[entry];
    // Pools are taken here, on the main thread, not where models are made on loader threads.
    AcquirePool(false);
    // A requested instance count takes effect only when a block is allocated. With 4 instances, a
    // part of 100 vertices and 300 indices asks for 400 vertices and 400 triangles.
    instancesInUse = instancesRequested;
    const int32_t id = pool != nullptr
                           ? pool->AllocBlock(part.vertexCount * instancesInUse, part.indexCount / 3 * instancesInUse)
                           : -1;
    if (id == -1) {
        common::LogError("Model Block Alloc Error!");
        return -1;
    }
    pool->SetBlockRepeat(id, instancesInUse);
    pool->SetBlockClass(id, classLow, classHigh);
    pool->Commit(id, 3);
    blocks[entry] = id;
    pool->SetDataProvider(id, std::make_unique<BlockDataProvider>(source, part, entry));
    return id;
}

// Once a vanished pool is forgotten, an entry that still has a block implies a live pool, so the
// pointer needs no test of its own. Freeing an entry twice or one out of range does nothing.
void MeshBlockLayout::FreeBlock(uint32_t entry) {
    ForgetGonePool();
    if (entry < blocks.size() && blocks[entry] != -1) {
        pool->FreeBlock(blocks[entry]);
        blocks[entry] = -1;
    }
}

void MeshBlockLayout::FreeAllBlocks() {
    for (uint32_t entry = 0; entry < blocks.size(); ++entry) {
        FreeBlock(entry);
    }
}

MeshBlockLayoutRegistry& MeshBlockLayoutRegistry::Instance() {
    static MeshBlockLayoutRegistry registry;
    return registry;
}

void MeshBlockLayoutRegistry::Release(const MeshVertexData* data) {
    MeshBlockLayout* last = nullptr;
    {
        common::ScopedLock guard(&lock);
        auto found = layouts.find(data);
        if (found == layouts.end() || !found->second->Release()) {
            return;
        }
        last = found->second;
        layouts.erase(found);
    }
    // Deleted after the lock is left, so other threads do not wait while the blocks are freed. The
    // entry is already gone from the map, so an Acquire in between makes a new layout.
    delete last;
}

// No reference is added, so the pointer is good only while some other holder keeps the layout
// alive.
MeshBlockLayout* MeshBlockLayoutRegistry::Find(const MeshVertexData* data) {
    common::ScopedLock guard(&lock);
    auto found = layouts.find(data);
    return found != layouts.end() ? found->second : nullptr;
}

size_t MeshBlockLayoutRegistry::GetCount() {
    common::ScopedLock guard(&lock);
    return layouts.size();
}

}  // namespace zubo::world
