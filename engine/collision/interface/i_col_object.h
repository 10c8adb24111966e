#pragma once

#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::collision {

class ISceneCol;

// One rigid body of the physics, in engine coordinates. Counted: creation hands out one reference,
// a scene world holds one while the object is in it.
class IColObject {
public:
    virtual void AddRef() = 0;
    // The last reference destroys the object.
    virtual void Release() = 0;
    // Setting a placement wakes the body.
    virtual void SetPosition(const Vector3& position) = 0;
    virtual Vector3 GetPosition() const = 0;
    virtual void SetRotationMatrix(const math3d::Matrix3& rotation) = 0;
    virtual math3d::Matrix3 GetRotationMatrix() const = 0;
    // The rotation of the upper 3 x 3 and the position of the translation row.
    virtual void SetTransform(const Matrix& transform) = 0;
    // Kept with the object and carried by its broadphase proxy while it is in a world.
    virtual void SetMask(uint16_t mask) = 0;
    virtual uint16_t GetMask() const = 0;
    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetGroup() const = 0;
    // 0 plain object or terrain body, 1 triangle mesh, 4 ragdoll part.
    virtual int32_t GetType() const = 0;
    // The margin of the object's shape (shared by every object made from the same mesh data).
    virtual void SetMargin(float margin) = 0;
    // Null while the object is in no world.
    virtual ISceneCol* GetScene() const = 0;
    // The local matrix by which the body follows a model or one of its bones; identity at first.
    virtual Matrix GetBoneMatrix() const = 0;
    virtual void SetBoneMatrix(const Matrix& matrix) = 0;

protected:
    virtual ~IColObject() = default;
};

// Triangle data of one or more mesh objects, counted apart from them.
class IColMeshData {
public:
    // Below zero logs "Invalid reference count!"; at zero the data goes.
    virtual void Release() = 0;
    virtual void AddRef() = 0;
    // Whether the triangle shape has been built.
    virtual bool IsBuilt() const = 0;

protected:
    virtual ~IColMeshData() = default;
};

// A mesh object: triangles whose colours the queries can filter.
class IColMesh {
public:
    virtual IColObject* GetColObject() = 0;
    // A positive mass gives the shape's inertia, zero or less makes the body static.
    virtual void SetMass(float mass) = 0;
    // An estimate in bytes of the object with its mesh data.
    virtual int32_t GetMemorySize() const = 0;

protected:
    virtual ~IColMesh() = default;
};

// A static height field over a terrain.
class IColTerrain {
public:
    virtual IColObject* GetColObject() = 0;

protected:
    virtual ~IColTerrain() = default;
};

// The height field a terrain chunk hands over: width x length heights, row by row along z.
struct ColTerrainDesc {
    int32_t width = 0;
    int32_t length = 0;
    const float* heights = nullptr;
    float heightScale = 1.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    // Any value but 0 flips the quads' diagonals.
    float flipQuadEdges = 0.0f;
    bool diamondSubdivision = false;
    // The terrain's hole flags, one a sample; the body collides over holes too.
    const uint8_t* holes = nullptr;
    float scaling[3] = {1.0f, 1.0f, 1.0f};
    // Engine coordinates.
    float position[3] = {};
};

}  // namespace zubo::collision
