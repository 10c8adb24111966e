#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/collision/interface/i_col_object.h"

namespace zubo::collision {

// Packed float positions are read as arrays of 3-vectors.
static_assert(sizeof(Vector3) == 3 * sizeof(float));

// Triangles in the physics frame with a colour each, and the library's tree shape over them once built.
// Counted apart from the objects that use it, from 1 (the maker's reference). Open for triangles until
// built.
class MeshData final : public IColMeshData {
public:
    explicit MeshData(bool flipNormals = false) : flipNormals(flipNormals) {}

    void Release() override;
    void AddRef() override;
    bool IsBuilt() const override { return shape != nullptr; }

    void Reserve(uint32_t vertexCount, uint32_t triangleCount);
    // Appends the vertices (through the matrix when given, then into the physics frame) and the
    // triangles with their winding reversed. With colours (per vertex), a triangle whose first vertex's
    // colour shares a bit with the colour to remove is left out, and the others keep that colour's low
    // 24 bits; without, each takes defaultColour. A triangle naming a vertex beyond the count is left out
    // and counted. False without vertices or indices, or (adding nothing) when a vertex is not finite.
    bool AddTriangles(const Vector3* vertices, const uint32_t* colours, const uint16_t* indices, uint32_t vertexCount,
                      uint32_t triangleCount, const Matrix* matrix, uint32_t defaultColour);
    // Takes triangles as a collision file stores them: vertices in the physics frame, indices in stored
    // order (each below the vertex count), one colour a triangle. False once triangles were added.
    bool AdoptStored(std::vector<btVector3> storedVertices, std::vector<int32_t> storedIndices,
                     std::vector<uint32_t> triangleColours);
    // The vertex normals and the tree shape with the default margin; false without triangles or when built.
    bool Build();

    // Where a collision file placed the data: the registry key of the file's path, and the last position
    // and rotation records read after it.
    struct FileRecord {
        uint32_t key = 0;
        Vector3 position;
        std::optional<math3d::Matrix3> rotation;
    };
    // Entered in the registry under the key, which it leaves as the data goes.
    void SetFileRecord(const FileRecord& record);
    const std::optional<FileRecord>& GetFileRecord() const { return fileRecord; }
    void SetRecordedPosition(const Vector3& position);
    void SetRecordedRotation(const math3d::Matrix3& rotation);

    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(indices.size() / 3); }
    uint32_t GetVertexCount() const { return static_cast<uint32_t>(vertices.size()); }
    // Physics frame.
    const btVector3& GetVertex(uint32_t index) const { return vertices[index]; }
    // Stored order: the third, second and first index as given.
    const int32_t* GetTriangle(uint32_t index) const { return &indices[index * 3]; }
    // The normalised sum of the face normals around each vertex, once built.
    const std::vector<btVector3>& GetVertexNormals() const { return normals; }
    // One a triangle.
    const std::vector<uint32_t>& GetTriangleColours() const { return colours; }
    // Out of range warns and answers 0.
    uint32_t GetTriangleColour(uint32_t index) const;
    // Triangles left out for naming a vertex beyond their call's count.
    uint32_t GetDroppedTriangleCount() const { return droppedTriangles; }
    btBvhTriangleMeshShape* GetShape() const { return shape.get(); }
    int32_t GetMemorySize() const;

private:
    ~MeshData() override;
    void ComputeVertexNormals();

    std::vector<btVector3> vertices;
    std::vector<int32_t> indices;
    std::vector<uint32_t> colours;
    std::vector<btVector3> normals;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::atomic<int32_t> references{1};
    uint32_t droppedTriangles = 0;
    bool flipNormals;
    std::optional<FileRecord> fileRecord;
};

}  // namespace zubo::collision
