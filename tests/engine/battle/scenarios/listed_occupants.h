#pragma once

#include <map>
#include <vector>

#include "engine/battle/grid_occupants.h"
#include "engine/battle/tiling.h"

namespace zubo::game::testing {

// Stand-in for the battlefield's units, buildings and gadgets: units and buildings by id, and
// gadget circles that restamp themselves on a layer when asked.
class ListedOccupants : public ILayerOccupants {
public:
    explicit ListedOccupants(Tiling& grid) : grid(grid) {}

    void VisitUnits(const std::function<void(const UnitFootprint&)>& visit) const override {
        for (const auto& [id, unit] : units) {
            visit(unit);
        }
    }
    void VisitBuildings(const std::function<void(const CircleObstacle&)>& visit) const override {
        for (const auto& [id, building] : buildings) {
            visit(building);
        }
    }
    void ReapplyGadgets(int32_t layer) override {
        ++reapplied;
        for (const CircleObstacle& gadget : gadgets) {
            grid.StampCircle(layer, gadget.centre, gadget.radius, gadget.secondKind);
        }
    }

    std::map<int32_t, UnitFootprint> units;
    std::map<int32_t, CircleObstacle> buildings;
    std::vector<CircleObstacle> gadgets;
    int reapplied = 0;

private:
    Tiling& grid;
};

}  // namespace zubo::game::testing
