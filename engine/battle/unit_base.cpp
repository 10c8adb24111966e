/*
 * Exports an object's placement as raw bits and limits factions and converts sight ranges for
 * movable ones.
 */
#include "engine/battle/unit_base.h"

#include <algorithm>
#include <bit>

namespace zubo::game {

// Bit patterns compare exactly: 0.0 and -0.0 differ, though equal as floats.
std::array<uint32_t, 4> UnitBase::GetPlacement() const {
    return {std::bit_cast<uint32_t>(position.x), std::bit_cast<uint32_t>(position.y), std::bit_cast<uint32_t>(radius),
            std::bit_cast<uint32_t>(orientation)};
}

MovableUnit::MovableUnit(int32_t id, BattleField& battlefield, int32_t faction)
    : UnitBase(id, battlefield), faction(std::min(faction, 3)) {}

// Only the upper end is limited; negatives pass unchanged.
void MovableUnit::SetFaction(int32_t value) { faction = std::min(value, 3); }

void MovableUnit::SetSightRange(int32_t day, int32_t night) {
    sightDay = static_cast<float>(day);
    sightNight = static_cast<float>(night);
}

}  // namespace zubo::game
