#pragma once

#include <string>

#include "engine/battle/i_object.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

// A grid over the battle map that can describe the cell under a position.
class MapBase : public IObject {
public:
    virtual std::string DescribeCell(const Vector2& position) const = 0;
};

}  // namespace zubo::game
