#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/segment.h"
#include "engine/world/model/i_render_data_adapter.h"
#include "engine/world/model/sub_mesh.h"

namespace zubo::render {
class IMaterialGroupData;
}  // namespace zubo::render

namespace zubo::world {

class IMeshPicker;
class MeshData;
class MeshVertexData;
class Socket;

// Centre, half-extents and the largest half-extent.
struct BoundingVolume {
    std::array<float, 3> center{};
    std::array<float, 3> halfExtents{};
    float radius = 0.0f;
};

// The switches that decide whether a segment remaps atlas UVs and keeps processor copies of its vertex
// arrays.
struct SegmentCopyOptions {
    // Sub-mesh textures that are pieces of an atlas get their UVs moved into the piece.
    bool useTextureAtlas = false;
    bool mergeStaticModel = false;
    // Hardware or shader instancing.
    bool instancing = false;
};

// One mesh file inside a model: the sub-mesh records of that file, processor copies of its vertex
// arrays when a baked transform, a lightmap UV transform, instancing or skinning needs them (the
// vertex data's own arrays otherwise), and the socket forwarders of its mesh data. Segments come
// from a pool of 256-slot blocks (Create, Destroy); main thread.
class MeshSegment {
public:
    // The model's two-value segment setting, kept for the segment's draws.
    void SetSegmentParams(uint32_t first, uint32_t second) { segmentParams = {first, second}; }
    std::array<uint32_t, 2> GetSegmentParams() const { return segmentParams; }

    using Matrix = std::array<float, 16>;
    static constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    enum PickType : uint32_t { kPickPicker = 1, kPickBounds = 2, kPickTriangles = 3 };

    static MeshSegment* Create();
    static size_t GetLiveCount();

    MeshSegment();
    virtual ~MeshSegment();
    MeshSegment(const MeshSegment&) = delete;
    MeshSegment& operator=(const MeshSegment&) = delete;

    // Destroys the segment and returns it to its pool.
    virtual void Destroy();
    // Holds one reference of the mesh data and one of its vertex data; makes the records. False
    // when the data has no vertex data.
    virtual bool Init(MeshData* data, const SegmentCopyOptions& options);
    // The "Visible" attribute of each child of the description's "SubMesh" element.
    virtual void LoadSubMeshVisibility();
    virtual bool IsSkeletal() const { return false; }
    // Switches to other vertex data; every record is made again, visible.
    virtual void ResetMeshData(uint32_t level, MeshVertexData* data);
    virtual bool IsGpuSkinned() const { return false; }
    virtual void UpdateVertices();
    // The box of every sub-mesh's volume.
    virtual BoundingVolume GetBoundingVolume() const;
    virtual BoundingVolume GetSubMeshBoundingVolume(uint32_t index) const;
    // Whether no sub-mesh can be hit: the first record that skips hits or can be hit decides.
    virtual bool IsUnhittable() const;
    // The closest triangle hit of the ray (origin + t × extent) with t below t's value on entry,
    // narrowed on a hit; the sub-mesh's number and the triangle's within it. The bounding volumes that
    // filter the ray are mapped by the matrix when one is given and grown by the scale. A sub-mesh
    // that skips hits ends the test and drops what earlier ones hit.
    virtual bool HitTest(const Segment& ray, float& t, uint32_t& subMesh, uint32_t& triangle,
                         const Matrix* matrix = nullptr, float scale = 1.0f);
    // Any hit below t: the triangles when asked for, else the pick type decides (the picker, the
    // mesh's bounding volume, or the triangles).
    virtual bool HitTestAny(const Segment& ray, float& t, bool testTriangles);

    void ResetVertexState();
    // The material group a script gave the segment (one reference held), null for the vertex data's
    // own; the group in use is either. True when the group in use changed.
    bool SetScriptMaterialGroup(render::IMaterialGroupData* group);
    render::IMaterialGroupData* GetMaterialGroup() const;
    // The group file at the path read anew as the segment's group (the renderer's load); false, with
    // "CreateMaterialGroupData %s failed" and the group in use kept, when it does not load.
    bool LoadMaterialGroup(const char* path);
    // Back to the materials of the segment's mesh file. True when the group in use changed.
    bool UseDefaultMaterials() { return SetScriptMaterialGroup(nullptr); }
    // Every record's draw item takes the eleven-float probe lighting into its own, blended.
    void BlendLighting(const float* values);
    void SetTransform(const Matrix& matrix);
    void SetLightmapUVTransform(float scaleU, float scaleV, float offsetU, float offsetV);
    // "no such pick type: %d" for a type other than 1 to 3, which changes nothing; the picker type on
    // a mesh without picker data is kept with "Model %s does not have picker data!".
    void SetPickType(uint32_t type);
    uint32_t GetPickType() const { return pickType; }
    // The mesh's picker geometry, copied at `Init`: positions posed by skinned segments, and the
    // transform of a picker bound to a bone (identity until posed).
    IMeshPicker* GetPicker() const;
    const std::vector<float>& GetPickerPositions() const { return pickerPositions; }
    // The picker copy: three floats a vertex, three indices a triangle; false without picker data.
    bool GetPickerGeometry(const float*& positions, uint32_t& vertexCount, const uint16_t*& indices,
                           uint32_t& triangleCount) const;
    const Matrix& GetPickerTransform() const { return pickerTransform; }
    // Decides once, until the next reset, between owned copies and aliases; without options, by
    // those the segment was made with.
    void PrepareVertexArrays(const SegmentCopyOptions& options);
    void PrepareVertexArrays() { PrepareVertexArrays(copyOptions); }
    // Told when the transform or the lightmap UV transform changes; null for none.
    void SetDirtyListener(IRenderDataDirtyListener* listener) { dirtyListener = listener; }
    bool HasTransformToApply() const { return transformToApply; }
    bool HasVisibleSubMesh() const;
    void ReleaseVertexArrays();

    MeshData* GetMeshData() const { return meshData; }
    MeshVertexData* GetVertexData() const { return vertexData; }
    uint32_t GetLevel() const { return level; }
    uint32_t GetSubMeshCount() const { return recordCount; }
    // Null out of range.
    SubMesh* GetSubMesh(uint32_t index) const;
    bool IsSubMeshEmpty(uint32_t index) const;
    // Without a matrix, the box of the positions the segment draws (the pose of a segment skinned on the
    // processor); with one, the span of every non-empty sub-mesh's box mapped by it (TransformBounds).
    // False, the corners untouched, when there is nothing to bound.
    bool ComputeBoundingBox(const zubo::Matrix* matrix, Vector3& min, Vector3& max) const;
    // The positions the segment draws, three floats a vertex.
    void CopyPositions(std::vector<float>& out) const;
    uint32_t GetVertexCount() const;
    uint32_t GetTriangleCount() const;

    // The arrays the segment draws: copies when owned, the vertex data's otherwise.
    const float* GetPositions() const { return positions; }
    const float* GetNormals() const { return normals; }
    const float* GetTangents() const { return tangents; }
    const float* GetUvs(uint32_t layer) const { return layer < 4 ? uvs[layer] : nullptr; }
    const uint16_t* GetIndices() const { return indices; }
    bool OwnsCopies() const { return !ownPositions.empty(); }
    bool AreCopiesUpToDate() const { return copiesUpToDate; }
    bool IsDirty() const { return dirty; }
    void ClearDirty() { dirty = false; }
    bool GetPrimaryStreams() const { return primaryStreams; }
    void SetPrimaryStreams(bool on) { primaryStreams = on; }

    // Sockets of the mesh data; a socket index out of range gives 0, −1 or null.
    uint32_t GetSocketCount() const;
    int32_t FindSocket(const char* name) const;
    Socket* GetSocket(uint16_t index) const;

protected:
    void MakeRecords(bool visibleFromData);
    void TakeArrays();
    void DropRecords();
    // Once per vertex data: the first UV set of every sub-mesh whose "Tex0" is a piece of an atlas
    // is kept 4 texels inside the piece and mapped into it.
    void RemapAtlasUvs();
    // The copies take the vertex data's arrays as they are.
    void CopySourceArrays();

    MeshData* meshData = nullptr;
    MeshVertexData* vertexData = nullptr;
    std::unique_ptr<SubMesh[]> records;
    uint32_t recordCount = 0;
    // Drawn arrays: the copies below or the vertex data's own.
    const float* positions = nullptr;
    const float* normals = nullptr;
    const float* tangents = nullptr;
    std::array<const float*, 4> uvs{};
    const uint16_t* indices = nullptr;
    std::vector<float> ownPositions;
    std::vector<float> ownNormals;
    std::vector<float> ownTangents;
    std::vector<float> lightmapUvs;
    std::vector<float> pickerPositions;
    std::vector<uint16_t> pickerIndices;
    Matrix pickerTransform = kIdentity;
    bool dirty = true;
    bool copiesUpToDate = false;

private:
    bool RayTest(const Segment& ray, float& t, uint32_t& subMesh, uint32_t& triangle, bool testTriangles, bool closest,
                 const Matrix* matrix, float scale);
    bool TestSubMesh(uint32_t index, const Segment& ray, float& t, uint32_t& triangle, bool closest);
    // The picker's triangles (no culling, the first hit ends it), or a bone-bound picker's own test.
    bool TestPicker(const Segment& ray, float& t);
    void BakeCopies();
    bool WriteLightmapUvs();

    IRenderDataDirtyListener* dirtyListener = nullptr;
    render::IMaterialGroupData* scriptMaterialGroup = nullptr;
    SegmentCopyOptions copyOptions;
    uint32_t pickType = kPickBounds;
    uint32_t largestVertexCount = 0;
    uint32_t largestIndexCount = 0;
    uint32_t level = 0;
    Matrix transform{};
    std::array<float, 2> lightmapScale{1.0f, 1.0f};
    std::array<float, 2> lightmapOffset{};
    bool primaryStreams = true;
    bool useTextureAtlas = false;
    bool initialised = false;
    bool transformToApply = false;
    bool lightmapToApply = false;
    bool arraysPrepared = false;
    std::array<uint32_t, 2> segmentParams{};
};

}  // namespace zubo::world
