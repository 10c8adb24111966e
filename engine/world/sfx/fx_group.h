#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// The group effect as its emitters read it: their placements, the group's random generator and its
// own velocity. The group owns its members. Main thread.
class FxGroup {
public:
    // The placement of the member at the index; null outside the entry list.
    const math3d::Transform* GetEntry(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < entries.size() ? &entries[static_cast<size_t>(index)]
                                                                         : nullptr;
    }

    std::vector<math3d::Transform> entries;
    math3d::Random random;
    Vector3 velocityOffset;
};

}  // namespace zubo::world
