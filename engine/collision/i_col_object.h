#pragma once

#include "engine/math3d/matrix4.h"

namespace zubo::collision {

// A collision object of the collision module as a model holds it: counted, placed by a transform, and
// following what carries it through its local matrix.
class IColObject {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual void SetLocalMatrix(const Matrix& local) = 0;
    virtual const Matrix& GetLocalMatrix() const = 0;
    // The position and rotation of the matrix.
    virtual void SetTransform(const Matrix& world) = 0;

protected:
    ~IColObject() = default;
};

// A scene's collision world as the models in it use it. Main thread.
class ISceneCol {
public:
    // The world holds its own reference while the object is in it.
    virtual void AddObject(IColObject* object) = 0;
    virtual void RemoveObject(IColObject* object) = 0;
    // Wakes an object of the world to simulate again.
    virtual void EnableObject(IColObject* object) = 0;

protected:
    ~ISceneCol() = default;
};

}  // namespace zubo::collision
