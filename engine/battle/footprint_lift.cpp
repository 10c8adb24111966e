/*
 * Unstamps a unit from one grid layer and later stamps the same saved copy back.
 */
#include "engine/battle/footprint_lift.h"

#include "engine/battle/tiling.h"

namespace zubo::game {

FootprintLift::FootprintLift(Tiling& grid, const UnitFootprint& unit, int32_t layer)
    : grid(grid), unit(unit), layer(layer == -1 ? unit.radiusClass : layer) {
    grid.SelectLayer(this->layer);
    grid.UnstampUnit(unit);
}

FootprintLift::~FootprintLift() {
    // Selects the layer again, since another one may have been selected meanwhile.
    grid.SelectLayer(layer);
    grid.StampUnit(unit);
}

}  // namespace zubo::game
