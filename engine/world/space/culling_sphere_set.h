#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/frustum.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/i_node_scene.h"

namespace zubo::world {

class IQuery;
class ISpaceObject;

// The bounding spheres of a scene's culled objects, kept densely in blocks of 1024 so that a frame's
// test runs over contiguous memory without touching the objects. Two lists: list 0 for objects whose
// node lacks scene flag 0x200000, list 1 for the others; each starts with one empty block, which is never
// freed. Removal moves the last entry of the list into the hole (order is not kept) and updates the moved
// object's node back pointer. Owned by its scene. Main thread.
class CullingSphereSet {
public:
    static constexpr uint32_t kBlockEntries = 1024;
    static constexpr int32_t kListOneNodeFlag = 0x200000;
    static constexpr uint32_t kFirstList = 1 << 0;
    static constexpr uint32_t kSecondList = 1 << 1;
    static constexpr uint32_t kBothLists = kFirstList | kSecondList;

    CullingSphereSet();
    ~CullingSphereSet();
    CullingSphereSet(const CullingSphereSet&) = delete;
    CullingSphereSet& operator=(const CullingSphereSet&) = delete;

    // The object's entry, its node's back pointer set to it; the sphere is the node's to fill. Null for a null
    // object, one without a node, and one that takes no part in culling (lights, which every view offers
    // without a test).
    SpatialEntry* Add(ISpaceObject* object);
    // The three failures are logged and change nothing.
    void Remove(SpatialEntry* entry);

    // Marks each entry of the lists kept or culled.
    void TestFrustum(const math3d::Frustum& frustum, uint32_t lists);
    // Culled when on x, y or z |centre - box centre| > radius + half extent.
    void TestBox(const Vector3& center, const Vector3& halfExtents, uint32_t lists);
    // Visit for kept entries and OnCulled for culled ones, in list, block and entry order.
    void Deliver(IQuery& query, uint32_t lists) const;

    size_t GetBlockCount(uint32_t list) const { return lists[list].size(); }
    uint32_t GetEntryCount(uint32_t list) const;
    const SpatialEntry& GetEntry(uint32_t list, uint32_t index) const;

private:
    struct Block {
        SpatialEntry* entries;
        uint32_t count;
    };

    static SpatialEntry* NewBlock();
    static void FreeBlock(SpatialEntry* entries);
    template <typename Test>
    void Mark(uint32_t chosen, Test test);

    std::vector<Block> lists[2];
};

}  // namespace zubo::world
