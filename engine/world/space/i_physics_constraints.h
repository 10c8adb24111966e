#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::world {

// The constraints of a scene's physics world that hold a physical object at a placement. Main thread.
class IPhysicsConstraints {
public:
    // The new constraint's id; negative when none could be made.
    virtual int32_t CreateConstraint(const Matrix& placement) = 0;
    virtual void MoveConstraint(int32_t id, const Matrix& placement) = 0;
    virtual void RemoveConstraint(int32_t id) = 0;

protected:
    ~IPhysicsConstraints() = default;
};

}  // namespace zubo::world
