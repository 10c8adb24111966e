#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

class ISpaceObject;
class IVisibleObject;
class SpaceNode;

// A node's bounding sphere in its scene's spatial index, owned by the scene.
struct SpatialEntry {
    Vector3 center;
    float radius = 0.0f;
};

// What a node asks of the scene its tree belongs to. Main thread.
class INodeScene {
public:
    // Queues the node in the list of changed nodes of its depth unless it is queued already.
    virtual void QueueChangedNode(SpaceNode* node) = 0;
    // Takes the node out of those lists; nothing when it is not queued.
    virtual void RemoveChangedNode(SpaceNode* node) = 0;
    virtual void AddObject(ISpaceObject* object) = 0;
    // False when the scene does not hold the object.
    virtual bool RemoveObject(ISpaceObject* object) = 0;
    // The entry of the visible part of a node's object (null when the object is not drawn).
    virtual SpatialEntry* CreateSpatialEntry(SpaceNode* node, IVisibleObject* object) = 0;
    virtual void RemoveSpatialEntry(SpatialEntry* entry) = 0;
    // Drops the object from the scene's object group of that number; false when there is no such group.
    virtual bool RemoveFromObjectGroup(uint32_t group, ISpaceObject* object) = 0;

protected:
    ~INodeScene() = default;
};

}  // namespace zubo::world
