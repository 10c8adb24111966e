// The collision system's makers of collision objects and mesh data. Safe on loader workers.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>
#include <memory>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/col_terrain.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/module_values.h"

namespace zubo::collision {
namespace {

// Zero passes; negative values, NaN and infinities do not. CreateCylinder turns zero away on its
// own.
bool IsSize(float value) { return std::isfinite(value) && value >= 0.0f; }

bool IsPoint(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A rigid body of its own shape; only spheres keep the library's margin.
ColObject* MakeBody(std::unique_ptr<btCollisionShape> shape, float mass, bool defaultMargin) {
    // Bullet takes a sphere's radius as its margin, so CreateSphere passes false here and the
    // other makers pass true.
    if (defaultMargin)
        shape->setMargin(GetShapeMargin());
    // A mass of 0 keeps the inertia at zero, which is how Bullet describes a body that does not
    // move.
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f)
        shape->calculateLocalInertia(mass, inertia);
    // The body takes over the shape, so the two live and die together.
    return new ColObject(std::move(shape), mass, inertia);
}

}  // namespace

// Like the other makers here, returns null for values it can't use, before anything is allocated;
// otherwise the object already carries the default group and filter.
IColObject* ColSystem::CreateSphere(float radius, float mass) {
    if (!IsSize(radius) || !std::isfinite(mass))
        return nullptr;
    return WithDefaults(MakeBody(std::make_unique<btSphereShape>(radius), mass, false));
}

IColObject* ColSystem::CreateCylinder(float halfHeight, float radius, float mass) {
    if (!IsSize(halfHeight) || !IsSize(radius) || halfHeight == 0.0f || radius == 0.0f || !std::isfinite(mass))
        return nullptr;
    // Bullet wants half extents around the y axis: a half height of 5 and a radius of 2 give (2,
    // 5, 2), a cylinder 10 tall and 4 wide.
    auto shape = std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius));
    return WithDefaults(MakeBody(std::move(shape), mass, true));
}

IColObject* ColSystem::CreateBox(float halfX, float halfY, float halfZ, float mass) {
    if (!IsSize(halfX) || !IsSize(halfY) || !IsSize(halfZ) || !std::isfinite(mass))
        return nullptr;
    return WithDefaults(MakeBody(std::make_unique<btBoxShape>(btVector3(halfX, halfY, halfZ)), mass, true));
}

IColObject* ColSystem::CreateCapsule(float radius, float height, float mass) {
    if (!IsSize(radius) || !IsSize(height) || !std::isfinite(mass))
        return nullptr;
    // Bullet counts the height between the centres of the two end spheres: radius 1 and height 4
    // make a capsule 6 tall along y.
    return WithDefaults(MakeBody(std::make_unique<btCapsuleShape>(radius, height), mass, true));
}

IColObject* ColSystem::CreateConvexHull(const Vector3* points, int32_t count, float mass) {
    if (points == nullptr || count <= 0 || !std::isfinite(mass))
        return nullptr;
    auto shape = std::make_unique<btConvexHullShape>();
    for (int32_t i = 0; i < count; ++i) {
        // One point that is not finite gives up the whole hull; the unique pointer frees the
        // points added so far.
        if (!IsPoint(points[i]))
            return nullptr;
        shape->addPoint(ToPhysics(points[i]), true);
    }
    return WithDefaults(MakeBody(std::move(shape), mass, true));
}

IColObject* ColSystem::CreateMeshObject(float mass, IColMeshData* data) {
    auto* mesh = dynamic_cast<MeshData*>(data);
    // The cast gives null both for null data and for mesh data of another class, so one test
    // refuses both.
    if (mesh == nullptr || !std::isfinite(mass))
        return nullptr;
    return WithDefaults(new ColMesh(mass, mesh, true));
}

IColMesh* ColSystem::CreateColMesh(float mass) {
    if (!std::isfinite(mass))
        return nullptr;
    // Starts with empty mesh data. The caller adds the triangles and then calls Build, as
    // CreateModelMeshes does.
    return WithDefaults(new ColMesh(mass, new MeshData, false));
}

IColObject* ColSystem::CreateColTerrain(const ColTerrainDesc& desc) {
    // Tested before construction, because the terrain's constructor copies the heights and builds
    // the shape without checks of its own.
    if (!ColTerrain::IsUsable(desc))
        return nullptr;
    return WithDefaults(new ColTerrain(desc));
}

IColMeshData* ColSystem::CreateMeshData(const Vector3* vertices, int32_t vertexCount, const uint16_t* indices,
                                        int32_t indexCount, const uint32_t* colours, bool flipNormals) {
    if (vertices == nullptr || indices == nullptr || vertexCount <= 0 || indexCount < 3)
        return nullptr;
    auto* data = new MeshData(flipNormals);
    // Indices beyond the last full triangle are dropped: 7 indices give 2 triangles.
    data->AddTriangles(vertices, colours, indices, uint32_t(vertexCount), uint32_t(indexCount / 3), nullptr,
                       GetDefaultTriangleColour());
    // The caller gets built data or null; data that fails to build is released here.
    if (!data->Build()) {
        data->Release();
        return nullptr;
    }
    return data;
}

}  // namespace zubo::collision
