/*
 * Reads mesh blocks from a byte buffer and appends mesh, position and rotation records to one.
 * ReadMeshBlock expects the record's kind word to be read already; it checks the block's size, has
 * ReadMesh fill the arrays and moves the shared cursor to the block's end. The writers put out the
 * kind word themselves. After a failed read the cursor may stand inside the block and the mesh may
 * be partly filled, so neither can be used further.
 */
#include "engine/collision/bullet/collision_file.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <cmath>
#include <cstring>

#include "engine/collision/bullet/mesh_data.h"
#include "engine/collision/bullet/tree_serializer.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

enum SubKind : int32_t { kMesh = 1, kChunkObject = 2, kMeshWithTree = 3 };

// Copies the value in the machine's own byte order, which has to be little-endian to match the
// format.
void AppendInt(std::vector<uint8_t>& out, int32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    out.insert(out.end(), bytes, bytes + sizeof(bytes));
}

void AppendFloat(std::vector<uint8_t>& out, float value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    out.insert(out.end(), bytes, bytes + sizeof(bytes));
}

// A count whose items of `itemSize` bytes fit in what is left; false with the log line otherwise.
bool FitsLeft(const RecordReader& reader, int32_t count, size_t itemSize) {
    // Divides what is left instead of multiplying the count, so a huge count can't overflow: with
    // 120 bytes left and 12 a vertex, 10 pass and 11 fail. The sign is tested first, because a
    // negative count would turn huge as size_t.
    if (count >= 0 && size_t(count) <= reader.Left() / itemSize)
        return true;
    common::LogError("collision file: a mesh block is cut short or its counts are invalid!");
    return false;
}

// The library's tree quantises the vertices over their bounds, which a NaN or an infinity leaves without
// meaning: such a mesh is refused whole.
bool ReadMesh(RecordReader& reader, StoredMesh& out, const char* fileName) {
    int32_t vertexCount = 0;
    if (!reader.ReadInt(vertexCount) || !FitsLeft(reader, vertexCount, 3 * sizeof(float)))
        return false;
    out.vertices.resize(size_t(vertexCount));
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        float xyz[3];
        // The result needs no test, as FitsLeft has already found room for every vertex; the
        // colour and index loops below rest on the same check.
        reader.ReadFloats(xyz, 3);
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
            common::LogError("collision file %s: vertex %zu of a mesh block is not a finite point (%g, %g, %g)!",
                             fileName, i, double(xyz[0]), double(xyz[1]), double(xyz[2]));
            return false;
        }
        out.vertices[i] = btVector3(xyz[0], xyz[1], xyz[2]);
        out.vertices[i][3] = 0;
    }
    int32_t colourCount = 0;
    if (!reader.ReadInt(colourCount) || !FitsLeft(reader, colourCount, sizeof(uint32_t)))
        return false;
    out.colours.resize(size_t(colourCount));
    for (uint32_t& colour : out.colours) {
        int32_t word = 0;
        reader.ReadInt(word);
        colour = uint32_t(word);
    }
    int32_t indexCount = 0;
    if (!reader.ReadInt(indexCount) || !FitsLeft(reader, indexCount, sizeof(int32_t)))
        return false;
    // At least one whole triangle is required: 0 and 7 indices are refused, 6 are taken.
    if (indexCount < 1 || indexCount % 3 != 0) {
        common::LogError("collision file: a mesh block holds %d indices!", indexCount);
        return false;
    }
    out.indices.resize(size_t(indexCount));
    for (int32_t& index : out.indices) {
        reader.ReadInt(index);
        // Checked here so that later users of the triangles can index the vertices directly. A
        // mesh of no vertices fails here too, since no index is below a count of 0.
        if (index < 0 || index >= vertexCount) {
            common::LogError("collision file: a mesh block names vertex %d of %d!", index, vertexCount);
            return false;
        }
    }
    return true;
}

}  // namespace

bool RecordReader::ReadInt(int32_t& out) {
    // Each read and skip tests the room before it moves the cursor, so the cursor never passes the
    // size and the subtraction in Left can't wrap.
    if (Left() < sizeof(out))
        return false;
    std::memcpy(&out, bytes + at, sizeof(out));
    at += sizeof(out);
    return true;
}

bool RecordReader::ReadFloats(float* out, size_t count) {
    // Compared by division, as count times four could overflow.
    if (count > Left() / sizeof(float))
        return false;
    std::memcpy(out, bytes + at, count * sizeof(float));
    at += count * sizeof(float);
    return true;
}

bool RecordReader::Skip(size_t count) {
    if (count > Left())
        return false;
    at += count;
    return true;
}

bool ReadMeshBlock(RecordReader& reader, StoredMesh& out, const char* fileName) {
    // The size counts the bytes after the sub-kind word.
    int32_t size = 0;
    // The extra 4 is the sub-kind word, which the size leaves out: a size of 100 needs 104 bytes.
    if (!reader.ReadInt(size) || size < 0 || size_t(size) + 4 > reader.Left()) {
        common::LogError("collision file: a mesh block is cut short or its counts are invalid!");
        return false;
    }
    // Counted in bytes left, not as an offset: with 200 bytes left and a size of 100 the block
    // ends when 96 are left.
    const size_t blockEnd = reader.Left() - size_t(size) - 4;
    bool read = false;
    // One pass at most: the body either returns or has read a mesh, so a second mesh in the same
    // block is skipped with the rest.
    while (!read && reader.Left() > blockEnd) {
        int32_t subKind = 0;
        if (!reader.ReadInt(subKind)) {
            common::LogError("collision file: a mesh block is cut short or its counts are invalid!");
            return false;
        }
        if (subKind == kChunkObject) {
            common::LogError("file too old! we don't support loading collision chunk object anymore!");
            return false;
        }
        if (subKind != kMesh && subKind != kMeshWithTree) {
            common::LogError("we only support loading collision mesh object!");
            return false;
        }
        if (!ReadMesh(reader, out, fileName))
            return false;
        if (subKind == kMeshWithTree) {
            // Stored trees are in the serializer's chunk layout, which no in-place reader takes: the tree is
            // built again from the triangles.
            int32_t treeSize = 0;
            // An item size of 1 makes this a plain range test, which also refuses a negative size
            // before the cast.
            if (!reader.ReadInt(treeSize) || !FitsLeft(reader, treeSize, 1) || !reader.Skip(size_t(treeSize)))
                return false;
        }
        read = true;
    }
    // ReadMesh checks its counts against the whole buffer and not against this block, so a mesh
    // can run on into the next record; fewer bytes left than blockEnd shows that it did.
    if (!read || reader.Left() < blockEnd) {
        common::LogError("collision file: a mesh block is cut short or its counts are invalid!");
        return false;
    }
    // What a block holds beyond its mesh is not read.
    return reader.Skip(reader.Left() - blockEnd);
}

bool WriteMeshRecord(const MeshData& data, std::vector<uint8_t>& out) {
    btBvhTriangleMeshShape* shape = data.GetShape();
    // Leaves before the first append, so out is unchanged on failure.
    if (shape == nullptr)
        return false;
    const std::vector<uint8_t> tree = SerializeTree(*shape);
    const auto treeSize = int32_t(tree.size());
    const auto vertexCount = int32_t(data.GetVertexCount());
    const auto& colours = data.GetTriangleColours();
    const auto indexCount = int32_t(data.GetTriangleCount() * 3);
    AppendInt(out, int32_t(CollisionRecord::kMeshObject));
    // The 16 bytes are the four count words: vertices, colours, indices and tree size. With 4
    // vertices, 2 colours, 6 indices and a tree of 100 bytes the size is 16 + 100 + 4 * (12 + 2 +
    // 6) = 196. A field added to the block must be added here as well, or readers will miss the
    // next record.
    AppendInt(out, 16 + treeSize + 4 * (3 * vertexCount + int32_t(colours.size()) + indexCount));
    AppendInt(out, kMeshWithTree);
    AppendInt(out, vertexCount);
    for (uint32_t i = 0; i < data.GetVertexCount(); ++i) {
        const btVector3& vertex = data.GetVertex(i);
        AppendFloat(out, vertex.x());
        AppendFloat(out, vertex.y());
        AppendFloat(out, vertex.z());
    }
    AppendInt(out, int32_t(colours.size()));
    for (uint32_t colour : colours)
        AppendInt(out, int32_t(colour));
    AppendInt(out, indexCount);
    for (uint32_t t = 0; t < data.GetTriangleCount(); ++t) {
        const int32_t* corners = data.GetTriangle(t);
        for (int c = 0; c < 3; ++c)
            AppendInt(out, corners[c]);
    }
    // The tree goes last, with its size in front, so that ReadMeshBlock can step over it unread.
    AppendInt(out, treeSize);
    out.insert(out.end(), tree.begin(), tree.end());
    return true;
}

// Belongs to the mesh record written before it, so it must follow that record. It takes 16 bytes:
// the kind and three floats.
void WritePositionRecord(const Vector3& position, std::vector<uint8_t>& out) {
    AppendInt(out, int32_t(CollisionRecord::kPosition));
    AppendFloat(out, position.x);
    AppendFloat(out, position.y);
    AppendFloat(out, position.z);
}

void WriteRotationRecord(const Matrix& rotation, std::vector<uint8_t>& out) {
    AppendInt(out, int32_t(CollisionRecord::kRotation));
    // Written row by row, 16 floats after the kind word, 68 bytes in all.
    for (const auto& row : rotation.m) {
        for (float value : row)
            AppendFloat(out, value);
    }
}

}  // namespace zubo::collision
