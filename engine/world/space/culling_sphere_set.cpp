/*
 * Stores the bounding spheres of space objects in two lists of fixed-size blocks, so that a
 * culling test can sweep them in memory order. Add hands out an entry and links it to the object's
 * node; a test then marks entries visible or not, and Deliver passes the blocks to a query. Within
 * a list every block but the last is kept full, which removal and indexing rely on.
 */
#include "engine/world/space/culling_sphere_set.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <new>

#include <emmintrin.h>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_query.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

constexpr std::align_val_t kBlockAlignment{16};

}  // namespace

CullingSphereSet::CullingSphereSet() {
    // Each list starts with one block, and Remove never frees that first one, so a list is never
    // empty.
    for (std::vector<Block>& list : lists)
        list.push_back({NewBlock(), 0});
}

CullingSphereSet::~CullingSphereSet() {
    for (std::vector<Block>& list : lists) {
        for (Block& block : list)
            FreeBlock(block.entries);
    }
}

// Returns raw memory; an entry's life begins with the placement new in Add. FreeBlock runs no
// destructors, so SpatialEntry must not come to need one.
SpatialEntry* CullingSphereSet::NewBlock() {
    void* bytes = ::operator new(sizeof(SpatialEntry) * kBlockEntries, kBlockAlignment);
    return static_cast<SpatialEntry*>(bytes);
}

// The alignment has to match the one used to allocate.
void CullingSphereSet::FreeBlock(SpatialEntry* entries) { ::operator delete(entries, kBlockAlignment); }

// Gives null for a null object, one without a node, and lights. The sphere's centre and radius are
// not set here.
SpatialEntry* CullingSphereSet::Add(ISpaceObject* object) {
    ISpaceNode* node = object != nullptr ? object->GetSpaceNode() : nullptr;
    if (node == nullptr || object->GetType() == kLightObject)
        return nullptr;
    const bool first = (node->GetSceneFlag() & kListOneNodeFlag) == 0;
    std::vector<Block>& list = lists[first ? 0 : 1];
    Block* block = nullptr;
    for (Block& candidate : list) {
        if (candidate.count != kBlockEntries) {
            block = &candidate;
            break;
        }
    }
    if (block == nullptr) {
        // Growing the list moves only the block records; the entries stay where they are, so
        // pointers held by nodes remain valid.
        list.push_back({NewBlock(), 0});
        block = &list.back();
    }
    SpatialEntry* entry = new (&block->entries[block->count]) SpatialEntry;
    entry->object = object;
    entry->firstList = first ? 1 : 0;
    entry->kind = object->GetType();
    // The cast is unchecked: the node has to be a SpaceNode.
    static_cast<SpaceNode*>(node)->SetSpatialEntry(entry);
    ++block->count;
    return entry;
}

// Fills the gap with the list's last entry, so the order changes and another object's entry may
// move. Code that keeps an entry pointer across a removal must fetch it from the node again. The
// entry has to belong to this set; that is not checked.
void CullingSphereSet::Remove(SpatialEntry* entry) {
    if (entry == nullptr) {
        common::LogError("Fatal Error: failed to remove culling sphere! node is null");
        return;
    }
    std::vector<Block>& list = lists[entry->firstList != 0 ? 0 : 1];
    if (list.empty()) {
        common::LogError("Fatal Error: failed to remove culling sphere! block is null");
        return;
    }
    // Finds the block with the last entry: the first one not full, or the final block if all are
    // full.
    size_t tail = 0;
    while (tail + 1 < list.size() && list[tail].count == kBlockEntries)
        ++tail;
    if (list[tail].count == 0) {
        if (tail == 0) {
            common::LogError("Fatal Error: failed to remove culling sphere! block is empty");
            return;
        }
        --tail;
    }
    Block& block = list[tail];
    SpatialEntry& last = block.entries[block.count - 1];
    if (&last != entry) {
        *entry = last;
        // The entry now describes the moved object, whose node would otherwise still point at the
        // vacated slot, which a later Add reuses or the block's release frees.
        if (auto* moved = static_cast<SpaceNode*>(entry->object->GetSpaceNode()))
            moved->SetSpatialEntry(entry);
    }
    --block.count;
    if (block.count == 0 && tail != 0) {
        FreeBlock(block.entries);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(tail));
    }
}

// Bit 0 of the mask selects the first list and bit 1 the second, so 3 selects both. Entries of a
// list not selected keep the mark of an earlier test.
template <typename Test>
void CullingSphereSet::Mark(uint32_t chosen, Test test) {
    for (uint32_t l = 0; l < 2; ++l) {
        if ((chosen & (1u << l)) == 0)
            continue;
        for (Block& block : lists[l]) {
            for (uint32_t i = 0; i < block.count; ++i) {
                SpatialEntry& entry = block.entries[i];
                entry.visible = test(entry) ? 1 : 0;
            }
        }
    }
}

void CullingSphereSet::TestFrustum(const math3d::Frustum& frustum, uint32_t chosen) {
    // Frustum::CullsSphere's test, four planes to a register: the same products and sums in the same
    // order, so each answer is the one plane-by-plane arithmetic gives. The second register's two spare
    // lanes are not read.
    static_assert(offsetof(SpatialEntry, radius) == 3 * sizeof(float), "centre and radius load as four floats");
    alignas(16) std::array<float, 8> nx{}, ny{}, nz{}, nd{};
    for (int i = 0; i < 8; ++i) {
        // The two spare lanes repeat the last plane.
        const math3d::Plane& plane = frustum.planes[i < 6 ? i : 5];
        nx[i] = plane.normal.x;
        ny[i] = plane.normal.y;
        nz[i] = plane.normal.z;
        nd[i] = plane.d;
    }
    const __m128 x0 = _mm_load_ps(&nx[0]), x1 = _mm_load_ps(&nx[4]);
    const __m128 y0 = _mm_load_ps(&ny[0]), y1 = _mm_load_ps(&ny[4]);
    const __m128 z0 = _mm_load_ps(&nz[0]), z1 = _mm_load_ps(&nz[4]);
    const __m128 d0 = _mm_load_ps(&nd[0]), d1 = _mm_load_ps(&nd[4]);
    const __m128 sign = _mm_set1_ps(-0.0f);
    Mark(chosen, [&](const SpatialEntry& entry) {
        // Loads x, y, z and radius together, so the radius has to stay directly behind the centre.
        const __m128 sphere = _mm_loadu_ps(&entry.center.x);
        const __m128 cx = _mm_shuffle_ps(sphere, sphere, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 cy = _mm_shuffle_ps(sphere, sphere, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 cz = _mm_shuffle_ps(sphere, sphere, _MM_SHUFFLE(2, 2, 2, 2));
        // Flipping the sign bit gives the negated radius, the lowest distance that still passes.
        const __m128 least = _mm_xor_ps(_mm_shuffle_ps(sphere, sphere, _MM_SHUFFLE(3, 3, 3, 3)), sign);
        const auto distance = [&](__m128 x, __m128 y, __m128 z, __m128 d) {
            return _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, cx), _mm_mul_ps(y, cy)), _mm_mul_ps(z, cz)), d);
        };
        // For normal (1,0,0), d 10 and radius 3, a centre at x 8 gives -2, which is at least -3
        // and passes; x 6 gives -4 and fails. A sphere just touching the plane passes.
        const int first = _mm_movemask_ps(_mm_cmpge_ps(distance(x0, y0, z0, d0), least));
        const int second = _mm_movemask_ps(_mm_cmpge_ps(distance(x1, y1, z1, d1), least));
        return first == 0xF && (second & 0x3) == 0x3;
    });
}

// Compares the sphere's own bounding box with the given one, so a sphere near a corner can pass
// without touching it.
void CullingSphereSet::TestBox(const Vector3& center, const Vector3& halfExtents, uint32_t chosen) {
    Mark(chosen, [&](const SpatialEntry& entry) {
        return std::fabs(entry.center.x - center.x) <= entry.radius + halfExtents.x &&
               std::fabs(entry.center.y - center.y) <= entry.radius + halfExtents.y &&
               std::fabs(entry.center.z - center.z) <= entry.radius + halfExtents.z;
    });
}

// Hands over whole blocks, hidden entries included, so the test for this query has to run first
// and the query has to look at the marks.
void CullingSphereSet::Deliver(IQuery& query, uint32_t chosen) const {
    for (uint32_t l = 0; l < 2; ++l) {
        if ((chosen & (1u << l)) == 0)
            continue;
        for (const Block& block : lists[l])
            query.TakeEntries(block.entries, block.count);
    }
}

uint32_t CullingSphereSet::GetEntryCount(uint32_t list) const {
    uint32_t total = 0;
    for (const Block& block : lists[list])
        total += block.count;
    return total;
}

// Depends on full blocks before the last: index kBlockEntries + 2 is entry 2 of block 1. The index
// must be below the list's entry count.
const SpatialEntry& CullingSphereSet::GetEntry(uint32_t list, uint32_t index) const {
    return lists[list][index / kBlockEntries].entries[index % kBlockEntries];
}

}  // namespace zubo::world
