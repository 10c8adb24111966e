#pragma once

#include <LinearMath/btMotionState.h>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {
class IModelBase;
}

namespace zubo::collision {

// The motion state that ties a body to its model's own transform (the bone-255 case of a bone motion
// state): the library reads the model node's world pose and writes back the simulated one, which is kept
// for the model to take on the main thread.
class ModelMotionState final : public btMotionState {
public:
    explicit ModelMotionState(world::IModelBase* model) : model(model) {}

    // The node's world pose in the physics frame; identity without a node.
    void getWorldTransform(btTransform& out) const override;
    void setWorldTransform(const btTransform& transform) override;

    // The last simulated pose, engine frame.
    const Vector3& GetLastPosition() const { return lastPosition; }
    const math3d::Matrix3& GetLastRotation() const { return lastRotation; }
    // Whether the library wrote a pose since the state was made.
    bool HasSimulatedPose() const { return simulated; }

private:
    world::IModelBase* model;
    Vector3 lastPosition{0.0f, 0.0f, 0.0f};
    math3d::Matrix3 lastRotation;
    bool simulated = false;
};

}  // namespace zubo::collision
