/*
 * Owns the trees by id and keeps a spatial hash in step with them, so that proximity queries go
 * through the hash instead of the whole collection. Adding puts a tree into the collection and
 * then the hash, and the removal hook takes it out of the hash again.
 */
#include "engine/battle/tree_manager.h"

#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"

namespace zubo::game {
namespace {

constexpr uint64_t kTreeManagerOwnBytes = 20;
constexpr uint64_t kTreeBytes = 60;

}  // namespace

TreeManager::TreeManager(BattleField& owner)
    : ManagerBase<Tree>(owner), hash("TreeManager", kHashCapacity, kHashBuckets, kHashCellSize) {}

bool TreeManager::AddTree(const TreeRegistrationInfo& record) {
    // Checked before a Tree is built, because its constructor already stamps the grid and shoves
    // units; a duplicate id must leave no such trace.
    if (objects.contains(record.id)) {
        BattleLog(kBattleLogRejected, "id = %d already exist", record.id);
        return false;
    }
    Tree& tree = *objects.emplace(record.id, std::make_unique<Tree>(record, field)).first->second;
    // Trees never move: entered once, at their own cell.
    hash.InsertIntoHash(tree, 0.0f);
    return true;
}

// Uses the same zero radius as the insertion, so the removal addresses the same single cell.
void TreeManager::OnRemove(Tree& tree) { hash.RemoveFromHash(tree, 0.0f); }

bool TreeManager::HasTreeAround(const Vector2& point, float radius) const { return hash.AnyWithin(point, radius); }

int32_t TreeManager::NumTreesAround(const Vector2& point, float radius) const {
    return hash.CountWithin(point, radius);
}

bool TreeManager::AggregateTrees(const Vector2& point, float radius, std::vector<int32_t>& out) const {
    if (!field.Grid()->IsInsideInner(point)) {
        BattleLog(kBattleLogRejected, "AggregateTrees out of Map Boundary! %s", PointText(point).c_str());
        return false;
    }
    std::vector<ISpatialObject*> found;
    // The filter takes the tree's own radius into account, unlike the two queries above that pass
    // only the point and radius. Finding no tree still returns true, and out keeps whatever it
    // held before.
    hash.Collect(
        point, radius,
        [&](const ISpatialObject& tree) { return IsWithinCircle(tree.Position(), tree.Radius(), point, radius); },
        found, kAggregateLimit);
    for (const ISpatialObject* tree : found) {
        out.push_back(tree->Id());
    }
    return true;
}

uint64_t TreeManager::GetMemoryUsed() const {
    // Counts fixed sizes per tree, not real allocations: two trees add 120 bytes, plus 20 for the
    // manager.
    return hash.GetMemoryUsed() + kTreeBytes * objects.size() + kTreeManagerOwnBytes;
}

void TreeManager::Digest(StateDigest& digest) const {
    digest.AddU32(static_cast<uint32_t>(objects.size()));
    for (const auto& [id, tree] : objects) {
        tree->Digest(digest);
    }
    hash.Digest(digest);
}

}  // namespace zubo::game
