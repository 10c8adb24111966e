#include "engine/world/space/culling_sphere_set.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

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
    for (std::vector<Block>& list : lists)
        list.push_back({NewBlock(), 0});
}

CullingSphereSet::~CullingSphereSet() {
    for (std::vector<Block>& list : lists) {
        for (Block& block : list)
            FreeBlock(block.entries);
    }
}

SpatialEntry* CullingSphereSet::NewBlock() {
    void* bytes = ::operator new(sizeof(SpatialEntry) * kBlockEntries, kBlockAlignment);
    return static_cast<SpatialEntry*>(bytes);
}

void CullingSphereSet::FreeBlock(SpatialEntry* entries) { ::operator delete(entries, kBlockAlignment); }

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
        list.push_back({NewBlock(), 0});
        block = &list.back();
    }
    SpatialEntry* entry = new (&block->entries[block->count]) SpatialEntry;
    entry->object = object;
    entry->firstList = first ? 1 : 0;
    entry->kind = object->GetType();
    static_cast<SpaceNode*>(node)->SetSpatialEntry(entry);
    ++block->count;
    return entry;
}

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
        if (auto* moved = static_cast<SpaceNode*>(entry->object->GetSpaceNode()))
            moved->SetSpatialEntry(entry);
    }
    --block.count;
    if (block.count == 0 && tail != 0) {
        FreeBlock(block.entries);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(tail));
    }
}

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
    // Frustum::CullsSphere's test, with the planes held in place of a call per sphere: a copy, since the
    // byte each test writes could be one of theirs for all the compiler knows.
    std::array<math3d::Plane, 6> planes;
    std::copy_n(frustum.planes, 6, planes.begin());
    Mark(chosen, [&planes](const SpatialEntry& entry) {
        bool kept = true;
        for (int i = 0; i < 6; ++i)
            kept &= planes[i].SignedDistance(entry.center) >= -entry.radius;
        return kept;
    });
}

void CullingSphereSet::TestBox(const Vector3& center, const Vector3& halfExtents, uint32_t chosen) {
    Mark(chosen, [&](const SpatialEntry& entry) {
        return std::fabs(entry.center.x - center.x) <= entry.radius + halfExtents.x &&
               std::fabs(entry.center.y - center.y) <= entry.radius + halfExtents.y &&
               std::fabs(entry.center.z - center.z) <= entry.radius + halfExtents.z;
    });
}

void CullingSphereSet::Deliver(IQuery& query, uint32_t chosen) const {
    for (uint32_t l = 0; l < 2; ++l) {
        if ((chosen & (1u << l)) == 0)
            continue;
        for (const Block& block : lists[l]) {
            for (uint32_t i = 0; i < block.count; ++i) {
                const SpatialEntry& entry = block.entries[i];
                if (entry.visible != 0)
                    query.VisitKind(entry.object, entry.kind);
                else
                    query.OnCulled(entry.object);
            }
        }
    }
}

uint32_t CullingSphereSet::GetEntryCount(uint32_t list) const {
    uint32_t total = 0;
    for (const Block& block : lists[list])
        total += block.count;
    return total;
}

const SpatialEntry& CullingSphereSet::GetEntry(uint32_t list, uint32_t index) const {
    return lists[list][index / kBlockEntries].entries[index % kBlockEntries];
}

}  // namespace zubo::world
