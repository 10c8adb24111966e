#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class ObjectGroup;
class PointCloudSet;
class VegetationData;

// A collision body of streamed content, made by the collision service; its scene node owns it.
class ICollisionBody {
public:
    virtual void SetPosition(const Vector3& position) = 0;
    virtual void SetWorldMatrix(const Matrix& matrix) = 0;
    virtual void Release() = 0;

protected:
    ~ICollisionBody() = default;
};

// The collision world of a scene, installed by the collision service.
class ICollisionWorld {
public:
    virtual void AddBody(ICollisionBody* body) = 0;
    virtual void RemoveBody(ICollisionBody* body) = 0;

protected:
    ~ICollisionWorld() = default;
};

// What streamed content keeps in the scene it joins: its point clouds, object groups, vegetation and
// collision bodies. Main thread.
class ISceneContentHost {
public:
    virtual PointCloudSet& GetPointCloudSet() = 0;
    // Null above the last group.
    virtual ObjectGroup* GetObjectGroupAt(uint32_t index) const = 0;
    // With create, a new group when none has the name (null when every slot is taken).
    virtual ObjectGroup* GetObjectGroup(const char* name, bool create) = 0;
    virtual void AddVegetationData(VegetationData* data) = 0;
    virtual void RemoveVegetationData(VegetationData* data) = 0;
    // Null while no collision service installed one.
    virtual ICollisionWorld* GetCollisionWorld() = 0;

protected:
    ~ISceneContentHost() = default;
};

}  // namespace zubo::world
