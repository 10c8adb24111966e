#pragma once

#include <cstdint>
#include <string>

#include "engine/python/py_callback.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {

// Straight at constant speed to a fixed point. The distance is the path's length until arrival, when it
// becomes 0; a mover whose distance is within the near tolerance of 0 is not moving.
class SpaceNode::AutoMoving {
public:
    virtual ~AutoMoving() = default;
    // The point the node is stepped to from `from` after dtMs milliseconds; true on arrival.
    virtual bool Step(SpaceNode& node, const Vector3& from, double dtMs, Vector3& to);
    // Where the mover heads now.
    virtual Vector3 GetDestination(SpaceNode& node) { return destination; }

    Vector3 destination;
    Vector3 direction;
    float distance = 0.0f;
    float travelled = 0.0f;
    float speed = 0.0f;
    double lastStepTime = 0.0;
    // The arrival callback, with the user data kept as its owner.
    python::PyCallback reach;
    // Set while the arrival event waits in the game's queue.
    bool callbackPosted = false;
    bool faceMovement = true;
};

// Towards a target along a path bent by two side offsets that shrink with progress, speeding up by the
// acceleration every millisecond; arrives within the stop distance or on passing the target. The
// direction holds the initial heading and the distance the current distance to the target.
class SpaceNode::AutoTracing : public SpaceNode::AutoMoving {
public:
    bool Step(SpaceNode& node, const Vector3& from, double dtMs, Vector3& to) override;
    Vector3 GetDestination(SpaceNode& node) override;
    // The target's position; `lost` when it cannot be found any more.
    virtual Vector3 GetTarget(SpaceNode& node, bool& lost) = 0;

    float horizontalRate = 0.0f;
    float verticalRate = 0.0f;
    float acceleration = 0.0f;
    float horizontalOffset = 0.0f;
    float verticalOffset = 0.0f;
    bool initialised = false;
    Vector3 horizontalAxis;
    Vector3 verticalAxis;
    float stopDistance = 5.0f;
};

class SpaceNode::AutoTracingPos final : public SpaceNode::AutoTracing {
public:
    Vector3 GetTarget(SpaceNode& node, bool& lost) override;

    Vector3 target;
};

class SpaceNode::AutoTracingTail final : public SpaceNode::AutoTracing {
public:
    Vector3 GetTarget(SpaceNode& node, bool& lost) override;

    std::string modelName = "invalid target";
    uint16_t index = 0;
    uint16_t aimType = 0;
};

}  // namespace zubo::world
