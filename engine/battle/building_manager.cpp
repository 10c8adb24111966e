/*
 * Owns the lifetime of buildings and keeps the id map and the spatial hash in step. AddBuilding
 * enters a building into both, and OnRemove takes it out of the hash and leaves a temporary sight
 * spot behind. Update steps the buildings, and OnUnitRemoved clears their pointers to a departing
 * unit. Digest feeds the state of the map and the hash into a checksum.
 */
#include "engine/battle/building_manager.h"

#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

constexpr uint32_t kRemovalSpotMs = 1500;

}  // namespace

BuildingManager::BuildingManager(BattleField& owner)
    : ManagerBase<Building>(owner), hash("BuildingManager", kHashCapacity, kHashBuckets, kHashCellSize) {}

bool BuildingManager::AddBuilding(const BuildingRegistrationInfo& record) {
    // Checked before construction because the Building constructor already stamps the grid and
    // shoves units out.
    if (objects.contains(record.id)) {
        BattleLog(kBattleLogRejected, "id = %d already exist", record.id);
        return false;
    }
    auto building = std::make_unique<Building>(record, field);
    // Has to come before the emplace, which moves the pointer away and leaves the local one null.
    hash.InsertIntoHash(*building, building->Radius());
    objects.emplace(record.id, std::move(building));
    return true;
}

void BuildingManager::Update() {
    for (const auto& [id, building] : objects) {
        building->Update();
    }
}

// Must run while the unit still exists, since the id is read through the tracking pointer.
void BuildingManager::OnUnitRemoved(int32_t id) {
    for (const auto& [buildingId, building] : objects) {
        if (building->Target() != nullptr && building->Target()->Id() == id) {
            building->ClearTarget();
        }
    }
}

void BuildingManager::OnRemove(Building& building) {
    // Uses the radius given at insertion, so the radius must not change while the building is in
    // the hash.
    hash.RemoveFromHash(building, building.Radius());
    if (FieldOfVision* vision = field.Vision()) {
        // The spot takes the range that matches the current time of day.
        const float range = field.Daylight() ? building.SightDay() : building.SightNight();
        vision->AddSightSpot(building.Position(), range, building.Faction(),
                             (building.FlagWord() & kUnitTrueSight) != 0,
                             (building.FlagWord() & kUnitUnobstructedSight) != 0, false, false, kRemovalSpotMs, 0);
        vision->MarkChanged();
    }
}

uint64_t BuildingManager::GetMemoryUsed() const { return hash.GetMemoryUsed() + 100 * objects.size() + 20; }

void BuildingManager::Digest(StateDigest& digest) const {
    digest.AddU32(static_cast<uint32_t>(objects.size()));
    for (const auto& [id, building] : objects) {
        digest.AddI32(id);
        for (const float value : {building->Position().x, building->Position().y, building->Orientation(),
                                  building->DesiredOrientation(), building->TurnRate(), building->Radius()}) {
            digest.AddFloat(value);
        }
        digest.AddI32(building->TurnState());
        // -1 stands for no target.
        digest.AddI32(building->Target() != nullptr ? building->Target()->Id() : -1);
        digest.AddU32(building->FlagWord());
        digest.AddI32(building->Faction());
    }
    hash.Digest(digest);
}

}  // namespace zubo::game
