#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class ObjectGroup;
class PointCloudSet;
class VegetationData;

// A collision body made by the collision service, counted: of streamed content, whose scene node owns
// it, or of a model, which holds a reference to its own and to each bound to it.
class ICollisionBody {
public:
    virtual void SetPosition(const Vector3& position) = 0;
    // The position and rotation of the matrix.
    virtual void SetWorldMatrix(const Matrix& matrix) = 0;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // The matrix by which a body follows the model or bone that carries it.
    virtual void SetLocalMatrix(const Matrix& local) = 0;
    virtual const Matrix& GetLocalMatrix() const = 0;

protected:
    ~ICollisionBody() = default;
};

// The collision world of a scene, installed by the collision service.
class ICollisionWorld {
public:
    virtual void AddBody(ICollisionBody* body) = 0;
    virtual void RemoveBody(ICollisionBody* body) = 0;
    // Wakes a body of the world to simulate again.
    virtual void EnableBody(ICollisionBody* body) = 0;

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
