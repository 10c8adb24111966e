/*
 * Gathers triangles in the physics frame and turns them into a Bullet tree shape. Triangles come
 * through AddTriangles, which may be called repeatedly, or through AdoptStored, which takes a
 * whole stored set; Build then computes the normals and makes the shape. The shape reads the
 * vertex and index vectors in place, so they must not grow or move after Build. Lifetime follows
 * the reference count, and data with a file record leaves the file registry as it is destroyed.
 */
#include "engine/collision/bullet/mesh_data.h"

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include <cmath>

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/mesh_file_registry.h"
#include "engine/collision/bullet/module_values.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

constexpr uint32_t kColourBits = 0x00FFFFFFu;
// Below this squared length a normal has no direction.
constexpr btScalar kTinyLength2 = btScalar(1e-24);

// The limit applies to the squared length, so it stands for a length of 1e-12. The zero normal of
// a triangle without area stays zero instead of being divided by zero.
void NormaliseOrLeave(btVector3& v) {
    const btScalar length2 = v.length2();
    if (length2 > kTinyLength2)
        v /= btSqrt(length2);
}

}  // namespace

// The registry holds plain pointers, so the entry has to go before the memory does.
MeshData::~MeshData() {
    if (fileRecord.has_value())
        MeshFileRegistry::Instance().Remove(fileRecord->key, this);
}

void MeshData::Release() {
    // fetch_sub answers the count before the call, hence the extra -1. The acquire-release order
    // lets the thread that deletes see what others wrote before dropping their references.
    const int32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left < 0) {
        common::LogError("Invalid reference count!");
        return;
    }
    if (left == 0)
        delete this;
}

// Relaxed is enough because the caller must already hold a reference that keeps the data alive.
void MeshData::AddRef() { references.fetch_add(1, std::memory_order_relaxed); }

// The counts are added to what is already held, so it can be called before each batch.
void MeshData::Reserve(uint32_t vertexCount, uint32_t triangleCount) {
    vertices.reserve(vertices.size() + vertexCount);
    indices.reserve(indices.size() + size_t{triangleCount} * 3);
    colours.reserve(colours.size() + triangleCount);
}

bool MeshData::AddTriangles(const Vector3* source, const uint32_t* vertexColours, const uint16_t* sourceIndices,
                            uint32_t vertexCount, uint32_t triangleCount, const Matrix* matrix,
                            uint32_t defaultColour) {
    if (source == nullptr || sourceIndices == nullptr || vertexCount == 0 || triangleCount == 0)
        return false;
    // Source indices start at 0 in each call; base shifts them past the vertices already held.
    const auto base = static_cast<int32_t>(vertices.size());
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const btVector3 vertex = ToPhysics(matrix != nullptr ? source[i] * *matrix : source[i]);
        // The tree quantises the vertices over their bounds, which a NaN or an infinity leaves without meaning.
        if (!std::isfinite(vertex.x()) || !std::isfinite(vertex.y()) || !std::isfinite(vertex.z())) {
            // Triangles are appended only after all vertices have passed, so cutting back to base
            // undoes the whole call.
            vertices.resize(size_t(base));
            return false;
        }
        vertices.push_back(vertex);
    }
    // Read once, so one call filters all its triangles by the same value even if another thread
    // changes it.
    const uint32_t removed = GetColourToRemove();
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint16_t* corner = sourceIndices + size_t{t} * 3;
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount) {
            ++droppedTriangles;
            continue;
        }
        uint32_t colour = defaultColour;
        if (vertexColours != nullptr) {
            // The test uses all 32 bits, before the top 8 are masked off. With 0x10 to remove, a
            // first corner of 0x30 drops the triangle; one of 0xFF000020 keeps it with colour
            // 0x20.
            if ((vertexColours[corner[0]] & removed) != 0)
                continue;
            colour = vertexColours[corner[0]] & kColourBits;
        }
        // Mirroring z turns the winding round, and the reversed order restores it. With 4 vertices
        // already held, corners 0, 1, 2 are stored as 6, 5, 4.
        indices.push_back(base + corner[2]);
        indices.push_back(base + corner[1]);
        indices.push_back(base + corner[0]);
        colours.push_back(colour);
    }
    // True even when every triangle was left out; Build then fails if no other call added any.
    return true;
}

bool MeshData::AdoptStored(std::vector<btVector3> storedVertices, std::vector<int32_t> storedIndices,
                           std::vector<uint32_t> triangleColours) {
    if (!indices.empty() || shape != nullptr)
        return false;
    vertices = std::move(storedVertices);
    indices = std::move(storedIndices);
    colours = std::move(triangleColours);
    // Must follow the move of the indices, which give the triangle count. Nine indices with two
    // colours get a third colour of 0; surplus colours are cut.
    colours.resize(GetTriangleCount(), 0u);
    return true;
}

// Takes the data out under its old key only; entering it under the new one is a separate call to
// the registry's Enter, which has to come afterwards if the key stays the same.
void MeshData::SetFileRecord(const FileRecord& record) {
    if (fileRecord.has_value())
        MeshFileRegistry::Instance().Remove(fileRecord->key, this);
    fileRecord = record;
}

void MeshData::SetRecordedPosition(const Vector3& position) {
    if (fileRecord.has_value())
        fileRecord->position = position;
}

void MeshData::SetRecordedRotation(const math3d::Matrix3& rotation) {
    if (fileRecord.has_value())
        fileRecord->rotation = rotation;
}

bool MeshData::Build() {
    if (indices.empty() || shape != nullptr)
        return false;
    ComputeVertexNormals();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(GetTriangleCount());
    // Bullet keeps these pointers and copies nothing.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int32_t);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    // The stride steps over the fourth, unused float of each btVector3.
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    meshInterface->addIndexedMesh(part, PHY_INTEGER);
    // The two flags ask for quantised bounds and for the tree to be built at once. The margin is
    // taken now, so a later SetShapeMargin does not reach this shape.
    shape = std::make_unique<btBvhTriangleMeshShape>(meshInterface.get(), true, true);
    shape->setMargin(GetShapeMargin());
    return true;
}

// Each face normal is normalised before it is summed, so large and small triangles weigh the same
// at a vertex. flipNormals turns only these normals, not the stored winding.
void MeshData::ComputeVertexNormals() {
    normals.assign(vertices.size(), btVector3(0, 0, 0));
    const btScalar sign = flipNormals ? btScalar(-1) : btScalar(1);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int32_t a = indices[t];
        const int32_t b = indices[t + 1];
        const int32_t c = indices[t + 2];
        btVector3 face = (vertices[b] - vertices[a]).cross(vertices[c] - vertices[a]);
        NormaliseOrLeave(face);
        face *= sign;
        // A corner named twice takes the face once.
        normals[a] += face;
        if (b != a)
            normals[b] += face;
        if (c != a && c != b)
            normals[c] += face;
    }
    // A vertex that no triangle uses, or whose faces cancel out, keeps a normal of about zero.
    for (btVector3& normal : normals)
        NormaliseOrLeave(normal);
}

uint32_t MeshData::GetTriangleColour(uint32_t index) const {
    if (index >= colours.size()) {
        common::LogWarning("Get triangle color overflow, total %d. Requese idx %d",
                           static_cast<int32_t>(colours.size()), static_cast<int32_t>(index));
        return 0;
    }
    return colours[index];
}

// Counts vector capacities rather than sizes, so reserved but unused room is included.
int32_t MeshData::GetMemorySize() const {
    size_t bytes = sizeof(MeshData) + vertices.capacity() * sizeof(btVector3) + indices.capacity() * sizeof(int32_t) +
                   colours.capacity() * sizeof(uint32_t) + normals.capacity() * sizeof(btVector3);
    if (meshInterface != nullptr)
        bytes += sizeof(btTriangleIndexVertexArray);
    if (shape != nullptr && shape->getOptimizedBvh() != nullptr) {
        btOptimizedBvh& tree = *shape->getOptimizedBvh();
        bytes += sizeof(btBvhTriangleMeshShape) + sizeof(btOptimizedBvh) +
                 size_t(tree.getQuantizedNodeArray().capacity()) * sizeof(btQuantizedBvhNode) +
                 size_t(tree.getSubtreeInfoArray().capacity()) * sizeof(btBvhSubtreeInfo);
    }
    return static_cast<int32_t>(bytes);
}

}  // namespace zubo::collision
