#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

class ILodGroups;
class IModel;
class IModelSceneServices;
class ISceneContentHost;
class ISfxSceneServices;
class ISpaceObject;
class IVisibleObject;
class SpaceNode;

// A node's bounding sphere in its scene's culling-sphere set, owned by the set; the node keeps a pointer
// to it, which the set moves when it moves the entry.
struct SpatialEntry {
    Vector3 center;
    float radius = 0.0f;
    ISpaceObject* object = nullptr;
    // The last test's answer: 1 kept, 0 culled.
    uint8_t visible = 1;
    // 1 in the set's first list, 0 in its second.
    uint8_t firstList = 1;
    // The object's type, kept so that a walk over the kept entries need not ask the object.
    int32_t kind = 0;
};

// What a node asks of the scene its tree belongs to. Main thread.
class INodeScene {
public:
    // Queues the node in the list of changed nodes of its depth unless it is queued already.
    virtual void QueueChangedNode(SpaceNode* node) = 0;
    // Takes the node out of those lists; nothing when it is not queued.
    virtual void RemoveChangedNode(SpaceNode* node) = 0;
    // Takes in the object of a node that entered the scene; false when the object's kind refused it.
    virtual bool AddSceneObject(ISpaceObject* object) = 0;
    // Lets the object of a node that leaves the scene go; false when the scene does not hold it.
    virtual bool DropSceneObject(ISpaceObject* object) = 0;
    // The nodes that move by themselves: a node is kept once, and taken out by swapping the last in.
    virtual void AddAutoMovingNode(SpaceNode* node) = 0;
    virtual void RemoveAutoMovingNode(SpaceNode* node) = 0;
    // The nodes that play a track, one list per depth.
    virtual void AddTrackedNode(SpaceNode* node) = 0;
    virtual void RemoveTrackedNode(SpaceNode* node) = 0;
    // The model of that name in the scene; null without one.
    virtual IModel* FindModel(const char* name) = 0;
    // The entry of the visible part of a node's object (null when the object is not drawn).
    virtual SpatialEntry* CreateSpatialEntry(SpaceNode* node, IVisibleObject* object) = 0;
    virtual void RemoveSpatialEntry(SpatialEntry* entry) = 0;
    // Drops the object from the scene's object group of that number; false when there is no such group.
    virtual bool RemoveFromObjectGroup(uint32_t group, ISpaceObject* object) = 0;
    // What models entering and leaving ask of the scene; null while the scene has none of it.
    virtual IModelSceneServices* GetModelSceneServices() { return nullptr; }
    // The scene's level-of-detail manager; null while the scene has none.
    virtual ILodGroups* GetLodGroups() const { return nullptr; }
    // What effects ask of the scene; null while the scene has none of it.
    virtual ISfxSceneServices* GetSfxSceneServices() { return nullptr; }
    // Where streamed content keeps its point clouds, groups, vegetation and collision; null without it.
    virtual ISceneContentHost* GetContentHost() { return nullptr; }

protected:
    ~INodeScene() = default;
};

}  // namespace zubo::world
