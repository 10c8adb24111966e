#pragma once

// The collision file: records of a 4-byte kind (1 a mesh object block, 3 the preceding object's position,
// 4 its rotation as a 4 x 4 matrix), little-endian. A block is its size (the bytes after its sub-kind
// word), then sub-kinds: 1 a mesh (vertices in the physics frame, a colour a triangle, indices in stored
// order), 3 a mesh followed by the library's serialised tree. Every count is checked against the bytes
// left before anything is allocated.
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::collision {

class MeshData;

enum class CollisionRecord : int32_t { kMeshObject = 1, kPosition = 3, kRotation = 4 };

// Reads little-endian words off a buffer; a read past its end fails and leaves the cursor.
class RecordReader {
public:
    RecordReader(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}

    bool AtEnd() const { return at >= size; }
    size_t Left() const { return size - at; }
    bool ReadInt(int32_t& out);
    bool ReadFloats(float* out, size_t count);
    bool Skip(size_t count);

private:
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;
};

struct StoredMesh {
    std::vector<btVector3> vertices;
    std::vector<uint32_t> colours;
    std::vector<int32_t> indices;
};

// One mesh object block at the reader; false with its log line for a block that is cut, names a vertex
// beyond its count, holds a vertex that is not finite (the line names the file) or holds no mesh of a
// kind read. A tree after the mesh is skipped: the mesh's tree is
// built again from the triangles.
bool ReadMeshBlock(RecordReader& reader, StoredMesh& out, const char* fileName);

// Appends one mesh object record (kind and block, sub-kind 3 with the serialised tree); false when the
// data has no shape.
bool WriteMeshRecord(const MeshData& data, std::vector<uint8_t>& out);
void WritePositionRecord(const Vector3& position, std::vector<uint8_t>& out);
void WriteRotationRecord(const Matrix& rotation, std::vector<uint8_t>& out);

}  // namespace zubo::collision
