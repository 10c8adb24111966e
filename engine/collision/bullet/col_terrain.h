#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <memory>
#include <vector>

#include "engine/collision/bullet/col_object.h"

namespace zubo::collision {

// A static height field over its own copy of a terrain's heights, placed at the terrain's position.
class ColTerrain final : public ColObject, public IColTerrain {
public:
    // The description must be whole: at least 2 x 2 finite heights and a finite placement.
    explicit ColTerrain(const ColTerrainDesc& desc);

    IColObject* GetColObject() override { return this; }

    // Whether the description makes a height field.
    static bool IsUsable(const ColTerrainDesc& desc);

private:
    ~ColTerrain() override;

    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> shape;
};

}  // namespace zubo::collision
