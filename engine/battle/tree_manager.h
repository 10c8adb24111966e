#pragma once

#include <cstdint>
#include <vector>

#include "engine/battle/manager_base.h"
#include "engine/battle/registration_records.h"
#include "engine/battle/spatial_hash.h"
#include "engine/battle/tree.h"

namespace zubo::game {

class StateDigest;

// The battlefield's trees by id, each entered into the manager's own spatial hash at its own
// cell. Created by the first tree; lives as long as the battlefield.
class TreeManager : public ManagerBase<Tree> {
public:
    static constexpr uint16_t kHashCapacity = 8172;
    static constexpr uint32_t kHashBuckets = 256;
    static constexpr int32_t kHashCellSize = 500;
    static constexpr int32_t kAggregateLimit = 256;

    explicit TreeManager(BattleField& field);

    // False, with a log line, for an id already taken.
    bool AddTree(const TreeRegistrationInfo& record);
    // Trees strictly closer than radius to the point.
    bool HasTreeAround(const Vector2& point, float radius) const;
    int32_t NumTreesAround(const Vector2& point, float radius) const;
    // Appends the ids of at most 256 trees whose circle reaches the query circle, in the order
    // the hash meets them; false, with a log line, for a point outside the grid's inner area.
    bool AggregateTrees(const Vector2& point, float radius, std::vector<int32_t>& out) const;

    uint64_t GetMemoryUsed() const override;
    const SpatialHash& Hash() const { return hash; }
    void Digest(StateDigest& digest) const;

protected:
    void OnRemove(Tree& tree) override;

private:
    SpatialHash hash;
};

}  // namespace zubo::game
