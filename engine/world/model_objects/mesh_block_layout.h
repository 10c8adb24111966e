#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/device/vertex_declaration.h"
#include "engine/utils/critical_section.h"

namespace zubo::render {
class IVertexPool;
class VertexPool;
struct VertexFormatDesc;
}  // namespace zubo::render

namespace zubo::world {

class IRenderDataAdapter;
class MeshVertexData;
struct SubMeshRange;

// Where layouts take their pools: the model factory, one pool per vertex format. Main thread.
class IModelVertexPools {
public:
    virtual render::IVertexPool* GetVertexPool(const render::VertexFormatDesc& desc, bool instanced) = 0;
    // Grows each time the pools handed out go together (the factory cleared, or the renderer let them go at
    // its shut-down): a pool taken at another count is gone, and so are its blocks.
    virtual uint32_t GetVertexPoolGeneration() = 0;

protected:
    ~IModelVertexPools() = default;
};

// One vertex format of model geometry and the pool blocks of its sub-mesh entries. Key bytes:
// [0] primary streams, [1] and [2] 1, [3] colours, [4] UV sets, [5] tangents, [6] skinned,
// [7] instance index.
class MeshBlockLayout {
public:
    using Key = std::array<uint8_t, 8>;
    // Instances per block keep a block at or under this many vertices.
    static constexpr uint32_t kMaxBlockVertices = 30000;

    MeshBlockLayout(const Key& key, IModelVertexPools& pools);
    // Frees every block.
    ~MeshBlockLayout();
    MeshBlockLayout(const MeshBlockLayout&) = delete;
    MeshBlockLayout& operator=(const MeshBlockLayout&) = delete;

    // Half floats for normals, tangents, UV sets other than the second and the instance index when
    // the device reads them; full floats for skinned normals and tangents.
    static device::VertexDeclaration MakeDeclaration(const Key& key, bool halfFloats);

    // The format's pool from the model factory, made when there is none.
    render::IVertexPool* AcquirePool(bool instanced);
    // Frees every block and takes the pool again; a new generation.
    void Rebuild(bool instanced);
    // The entries of the adapter's sub-meshes follow those already registered; answers the first.
    uint32_t Register(IRenderDataAdapter& adapter);
    // The entry's block, allocated for vertices and triangles times the instances requested; −1 with
    // "Model Block Alloc Error!" when the pool has no room.
    int32_t AllocBlock(uint32_t entry, uint32_t classLow, uint32_t classHigh, IRenderDataAdapter* adapter = nullptr,
                       const SubMeshRange* range = nullptr);
    void FreeBlock(uint32_t entry);
    void FreeAllBlocks();
    void AddRef() { ++references; }
    // True when the last reference went.
    bool Release() { return --references == 0; }

    const Key& GetKey() const { return key; }
    bool IsComplete() const { return complete; }
    // Null once the pool went.
    render::IVertexPool* GetPool() const { return HoldsLivePool() ? pool : nullptr; }
    // What draw items name as their geometry source: the pool as the renderer draws it, or 0.
    uintptr_t GetDrawSource() const { return drawSource; }
    int32_t GetBlock(uint32_t entry) const { return entry < blocks.size() ? blocks[entry] : -1; }
    uint32_t GetEntryCount() const { return entryCount; }
    int32_t GetReferenceCount() const { return references; }
    uint32_t GetInstancesInUse() const { return instancesInUse; }
    uint32_t GetInstancesRequested() const { return instancesRequested; }
    void SetInstancesRequested(uint32_t count) { instancesRequested = count; }
    uint32_t GetGeneration() const { return generation; }

private:
    bool HoldsLivePool() const { return pool != nullptr && pools.GetVertexPoolGeneration() == poolGeneration; }
    // A pool that went took the blocks with it: nothing is freed into it.
    void ForgetGonePool();

    Key key;
    bool complete;
    std::vector<IRenderDataAdapter*> adapters;
    uint32_t entryCount = 0;
    std::vector<const SubMeshRange*> ranges;
    std::vector<uint32_t> entryAdapters;
    IModelVertexPools& pools;
    render::IVertexPool* pool = nullptr;
    uint32_t poolGeneration = 0;
    uintptr_t drawSource = 0;
    std::vector<int32_t> blocks;
    int32_t references = 1;
    uint32_t instancesInUse = 1;
    uint32_t instancesRequested = 1;
    uint32_t generation = 0;
};

// The shared layouts, one per vertex data that models draw with shader instancing in mind.
class MeshBlockLayoutRegistry {
public:
    static MeshBlockLayoutRegistry& Instance();

    // The data's layout with one more reference, or a new one made by make() and registered.
    template <typename Make>
    MeshBlockLayout* Acquire(const MeshVertexData* data, Make&& make) {
        common::ScopedLock guard(&lock);
        auto found = layouts.find(data);
        if (found != layouts.end()) {
            found->second->AddRef();
            return found->second;
        }
        return layouts[data] = make();
    }
    // Drops one reference; the last one deletes the layout and its entry.
    void Release(const MeshVertexData* data);
    // Null when the data has no shared layout.
    MeshBlockLayout* Find(const MeshVertexData* data);
    size_t GetCount();

private:
    common::CriticalSection lock;
    std::map<const MeshVertexData*, MeshBlockLayout*> layouts;
};

}  // namespace zubo::world
