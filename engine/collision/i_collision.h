#pragma once

namespace zubo::world {
class SceneNode;
}

namespace zubo::collision {

// The collision module ("ICollision_1_9") as the frame loop drives it.
class ICollision {
public:
    virtual ~ICollision() = default;
    virtual void FrameBegin() = 0;
    virtual void Step(float deltaSeconds) = 0;
    virtual void AfterStep() = 0;
    // Steps every collision world in list order.
    virtual void UpdatePerFrame() = 0;
    // Wakes the physics worker when a step is due; answers whether it did.
    virtual bool SignalPhysicsWorker() = 0;
    // The collision data of a scene file's node, loaded for it while the file is read (on a loader thread).
    virtual void LoadSceneNodeCollision(world::SceneNode& node) = 0;
};

}  // namespace zubo::collision
