#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/i_pickable_model.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

class MeshData;

// A model as scenes and scripts use it: its meshes, bounds and picking, in the model's function order.
// Spaces of the bounding queries: 0 the parent's, 1 the world, 2 the model's own. Index queries answer
// an index out of range with null, false, 0 or −1. Main thread.
class IModelBase : public IVisibleObject, public IModel, public IPickableModel {
public:
    static constexpr int32_t kParentSpace = 0;
    static constexpr int32_t kWorldSpace = 1;
    static constexpr int32_t kModelSpace = 2;

    // Slots of the model's function order, by number; what later parts of the model own answers their
    // null answer until it lands.

    // 12, 44 (space and visible object).
    virtual bool IsAnimated() const = 0;
    virtual bool IsTransparent() const = 0;
    // 52, 53 (meshes).
    virtual bool AddMesh(MeshData* data) = 0;
    virtual bool AddMeshFile(const char* path) = 0;
    // 56 to 58.
    virtual int32_t GetMeshByName(const char* name) = 0;
    virtual int32_t GetSubMeshByName(const char* name) = 0;
    virtual void GetSubMeshListByName(std::vector<int32_t>& out, const char* name) = 0;
    // 61: with a physics description and no listener yet, the collision module's listener; true when
    // the model got one.
    virtual bool SetupPhysics() = 0;
    // 68 to 71 (bounds).
    virtual void GetBoundingVolume(int32_t space, math3d::BoundingBox& out) = 0;
    virtual bool GetSubMeshBoundingVolume(int32_t index, int32_t space, math3d::BoundingBox& out) = 0;
    virtual void GetBoundingBoxInSpace(Vector3& min, Vector3& max, const Matrix* extra) = 0;
    virtual void GetVertexBounding(math3d::BoundingBox& out) = 0;
    // 72 to 75 (picking). The ray runs from start to end; the sub-mesh is numbered over all segments.
    // Yes or no: the triangles of every segment when the face test is asked of triangle-picked
    // segments, else the model's box, whose entry ratio goes to `ratio`.
    virtual bool HitByRayOnFaces(const Vector3& start, const Vector3& end, float* ratio, bool faceTest,
                                 const Vector3* scale) = 0;
    virtual bool HitByRay(const Vector3& start, const Vector3& end, int32_t pickMode, int32_t* subMesh,
                          int32_t* triangle, const Vector3* scale) = 0;
    virtual void SetPickable(bool on) = 0;
    // Whether a segment has a picker body: none until segments keep their picker geometry.
    virtual bool HasPicker() const = 0;
    // 95, 96: the first segment's pick type (bounds without segments); set on every segment.
    virtual uint32_t GetPickType() const = 0;
    virtual void SetPickType(uint32_t type) = 0;
    // 99 to 103, 106 (segments and sub-meshes).
    virtual uint32_t GetSubMeshCount() const = 0;
    virtual uint32_t GetSegmentCount() const = 0;
    virtual const char* GetSegmentFilename(int32_t index) = 0;
    virtual const char* GetSubMeshName(int32_t index) const = 0;
    virtual int32_t GetSubMeshIndex(const char* name) const = 0;
    virtual bool GetSubMeshVisible(int32_t index) const = 0;
    // 112: the first segment's mesh data has a physics description.
    virtual bool HasPhysics() const = 0;
    // 230.
    virtual MeshData* GetResObject(int32_t index) const = 0;
    // 239 to 242: the navigation model type (0 geometry, 1 area, 2 none) and area type the navigation
    // builder reads while the node's navigation flag is set.
    virtual uint32_t GetDetourType() const = 0;
    virtual void SetDetourType(uint32_t type) = 0;
    virtual uint32_t GetDetourArea() const = 0;
    virtual void SetDetourArea(uint32_t area) = 0;
    // 247 to 250: triangle t of sub-mesh i: corner normals, first corner's colour, corner UVs, world
    // positions.
    virtual bool GetTriangleNormal(int32_t subMesh, uint32_t triangle, Vector3 out[3]) = 0;
    virtual bool GetTriangleColor(int32_t subMesh, uint32_t triangle, uint32_t& out) = 0;
    virtual bool GetTriangleUv(int32_t subMesh, uint32_t triangle, float out[6]) = 0;
    virtual bool GetTrianglePos(int32_t subMesh, uint32_t triangle, Vector3 out[3]) = 0;
    // 267, 273.
    virtual uint32_t GetVertexCount() const = 0;
    virtual uint32_t GetIndexCount() const = 0;
    // 294, 295, 316 to 318, 327, 328, 334, 335 (identity and flags).
    virtual void SetScriptCreated(bool on) = 0;
    virtual bool IsScriptCreated() const = 0;
    virtual uint32_t GetUniqueId() const = 0;
    virtual void SetOccludeId(int32_t id) = 0;
    virtual int32_t GetOccludeId() const = 0;
    virtual uint32_t GetFlag() const = 0;
    virtual void SetFlag(uint32_t flag) = 0;
    virtual void SetOptionWord(uint32_t word) = 0;
    virtual uint32_t GetOptionWord() const = 0;
    // 338: the model keeps its own visibility.
    virtual void SetKeepPrivateVisible(bool on) = 0;
    // 341, 342: the volume of what sounds on the model; kept until sockets hand it on.
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;
    // 398, 399, 412 to 416, 422 (meshes, continued).
    virtual bool AddMeshData(MeshData* data, bool first) = 0;
    virtual bool LoadMeshFile(const char* path) = 0;
    virtual bool CanAddMeshData(MeshData* data) = 0;
    virtual void Reset() = 0;
    virtual math3d::BoundingBox GetLocalBoundingBox() const = 0;
    virtual math3d::BoundingBox GetSubMeshBoundingBox(int32_t index) const = 0;
    // The entry ratio along the ray when it crosses the model's box.
    virtual bool HitBoundingBox(const Vector3& start, const Vector3& end, float* ratio) = 0;
    virtual bool SetupNewSegment() = 0;

    // Outside the slot list.
    // The vertices and triangles of all segments.
    virtual void GetGeometryInfo(uint32_t& vertexCount, uint32_t& triangleCount) const = 0;
    // A model of the same mesh files with this one's sub-mesh visibility; null without meshes or when
    // the factory refuses.
    virtual IModelBase* Clone(bool loadBoundObjects) = 0;

protected:
    ~IModelBase() override = default;
};

}  // namespace zubo::world
