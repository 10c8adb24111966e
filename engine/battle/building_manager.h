#pragma once

#include <cstdint>
#include <functional>

#include "engine/battle/building.h"
#include "engine/battle/manager_base.h"
#include "engine/battle/spatial_hash.h"

namespace zubo::game {

class StateDigest;

// The battlefield's buildings by id, stepped after the units, with a spatial hash of their own.
class BuildingManager : public ManagerBase<Building> {
public:
    static constexpr uint16_t kHashCapacity = 512;
    static constexpr uint32_t kHashBuckets = 256;
    static constexpr int32_t kHashCellSize = 1000;

    explicit BuildingManager(BattleField& field);
    ~BuildingManager() override { Clear(); }

    // False, with a log line, for an id already taken.
    bool AddBuilding(const BuildingRegistrationInfo& record);
    void Update();
    // Buildings tracking the unit drop it.
    void OnUnitRemoved(int32_t id);
    uint64_t GetMemoryUsed() const override;
    const SpatialHash& Hash() const { return hash; }
    void Digest(StateDigest& digest) const;

protected:
    // A spot keeps the building's area seen for 1500 ms. (Units pursue buildings as points, so no
    // unit holds it as a target.)
    void OnRemove(Building& building) override;

private:
    SpatialHash hash;
};

}  // namespace zubo::game
