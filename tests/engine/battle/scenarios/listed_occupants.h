#pragma once

#include <map>
#include <vector>

#include "engine/battle/grid_occupants.h"
#include "engine/battle/tiling.h"

namespace zubo::testing {

// Stand-in for the battlefield's units, buildings and gadgets: units and buildings by id, and
// gadget circles that restamp themselves on a layer when asked.
class ListedOccupants : public game::ILayerOccupants {
public:
    explicit ListedOccupants(game::Tiling& grid) : grid(grid) {}

    void VisitUnits(const std::function<void(const game::UnitFootprint&)>& visit) const override {
        for (const auto& [id, unit] : units) {
            visit(unit);
        }
    }
    void VisitBuildings(const std::function<void(const game::CircleObstacle&)>& visit) const override {
        for (const auto& [id, building] : buildings) {
            visit(building);
        }
    }
    void ReapplyGadgets(int32_t layer) override {
        ++reapplied;
        for (const game::CircleObstacle& gadget : gadgets) {
            grid.StampCircle(layer, gadget.centre, gadget.radius, gadget.secondKind);
        }
    }

    std::map<int32_t, game::UnitFootprint> units;
    std::map<int32_t, game::CircleObstacle> buildings;
    std::vector<game::CircleObstacle> gadgets;
    int reapplied = 0;

private:
    game::Tiling& grid;
};

}  // namespace zubo::testing
