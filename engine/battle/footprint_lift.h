#pragma once

#include <cstdint>

#include "engine/battle/grid_occupants.h"

namespace zubo::game {

class Tiling;

// Lifts a unit's footprint off one layer for a scope, so that the unit's own path search and
// placement tests do not see it block itself; the footprint returns when the scope ends.
class FootprintLift {
public:
    // layer -1: the unit's radius class.
    FootprintLift(Tiling& grid, const UnitFootprint& unit, int32_t layer = -1);
    ~FootprintLift();
    FootprintLift(const FootprintLift&) = delete;
    FootprintLift& operator=(const FootprintLift&) = delete;

private:
    Tiling& grid;
    UnitFootprint unit;
    int32_t layer;
};

}  // namespace zubo::game
