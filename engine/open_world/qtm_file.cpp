/*
 * Converts patch meshes between bytes and QtmMesh, field by field, in an order that the reader and
 * the writer must keep the same. ReadQtmFile compares the part, vertex and index counts with the
 * bytes remaining before it resizes a list. It fills the mesh as it goes, so the result is
 * meaningful only when it returns true.
 */
#include "engine/open_world/qtm_file.h"

#include <bit>

#include "engine/utils/byte_cursor.h"

namespace zubo::world {
namespace {

bool ReadQtmFloats(common::ByteCursor& in, float* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!in.ReadF32LE(out[i]))
            return false;
    }
    return true;
}

// The bit pattern is written unchanged, so a float that is read and written back keeps its exact
// bits, negative zero included.
void PutQtmFloats(common::ByteWriter& out, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        out.PutU32LE(std::bit_cast<uint32_t>(values[i]));
}

template <typename Vertex>
bool ReadQtmVertices(common::ByteCursor& in, uint32_t count, std::vector<Vertex>& out) {
    // The product is taken in 64 bits, since a large 32-bit count times 20 or 28 would wrap and
    // pass the test. sizeof can stand for the file's vertex size because the header asserts that
    // both structs have no padding.
    if (uint64_t{count} * sizeof(Vertex) > in.Remaining())
        return false;
    out.resize(count);
    for (Vertex& vertex : out) {
        if (!ReadQtmFloats(in, vertex.position.data(), vertex.position.size()) ||
            !ReadQtmFloats(in, vertex.uv.data(), vertex.uv.size()))
            return false;
    }
    return true;
}

template <typename Vertex>
void PutQtmVertices(common::ByteWriter& out, const std::vector<Vertex>& vertices) {
    for (const Vertex& vertex : vertices) {
        PutQtmFloats(out, vertex.position.data(), vertex.position.size());
        PutQtmFloats(out, vertex.uv.data(), vertex.uv.size());
    }
}

}  // namespace

bool ReadQtmFile(const uint8_t* bytes, size_t size, QtmLayer layer, QtmMesh& out) {
    out = QtmMesh();
    common::ByteCursor in(bytes, size);
    QtmHeader& header = out.header;
    // Two skipped bytes follow the version: 2 + 2 + four counts of 4 + three floats of 4 makes the
    // 32-byte header.
    if (!in.ReadU16LE(header.version) || !in.Skip(2) || !in.ReadU32LE(header.vertexCount) ||
        !in.ReadU32LE(header.indexCount) || !in.ReadU32LE(header.vertexSize) || !in.ReadU32LE(header.partCount) ||
        !ReadQtmFloats(in, header.lightScale.data(), 3))
        return false;
    if (uint64_t{header.partCount} * kQtmPartBytes > in.Remaining())
        return false;
    out.parts.resize(header.partCount);
    for (QtmPart& part : out.parts) {
        if (!in.Skip(2) || !in.ReadU16LE(part.id) || !in.ReadU32LE(part.firstIndex) || !in.ReadU32LE(part.indexCount) ||
            !ReadQtmFloats(in, part.centre.data(), 3) || !ReadQtmFloats(in, part.halfExtents.data(), 3))
            return false;
    }
    // The vertex size chooses which list is filled. When neither branch runs, as with size 28 in
    // an opaque file, no bytes are consumed and vertexCount still holds the file's number, so
    // later code should go by the list sizes.
    if (header.vertexSize == sizeof(VERTEX_POS_UV)) {
        if (!ReadQtmVertices(in, header.vertexCount, out.vertices))
            return false;
    } else if (header.vertexSize == sizeof(VERTEX_POS_2UV) && layer == QtmLayer::kAlpha) {
        if (!ReadQtmVertices(in, header.vertexCount, out.vertices2))
            return false;
    }
    if (uint64_t{header.indexCount} * 2 > in.Remaining())
        return false;
    out.indices.resize(header.indexCount);
    for (uint16_t& index : out.indices) {
        if (!in.ReadU16LE(index))
            return false;
    }
    return true;
}

// Counts come from the header, not from the lists, so a caller that edits a list must update the
// header too. Bytes the reader skips are written as zero.
std::vector<uint8_t> WriteQtmFile(const QtmMesh& mesh) {
    std::vector<uint8_t> bytes;
    common::ByteWriter out(bytes);
    const QtmHeader& header = mesh.header;
    out.PutU16LE(header.version);
    out.PutU16LE(0);
    out.PutU32LE(header.vertexCount);
    out.PutU32LE(header.indexCount);
    out.PutU32LE(header.vertexSize);
    out.PutU32LE(header.partCount);
    PutQtmFloats(out, header.lightScale.data(), 3);
    for (const QtmPart& part : mesh.parts) {
        out.PutU16LE(0);
        out.PutU16LE(part.id);
        out.PutU32LE(part.firstIndex);
        out.PutU32LE(part.indexCount);
        PutQtmFloats(out, part.centre.data(), 3);
        PutQtmFloats(out, part.halfExtents.data(), 3);
    }
    // A mesh from ReadQtmFile has at most one of these lists filled, so the other call writes
    // nothing.
    PutQtmVertices(out, mesh.vertices);
    PutQtmVertices(out, mesh.vertices2);
    for (uint16_t index : mesh.indices)
        out.PutU16LE(index);
    return bytes;
}

}  // namespace zubo::world
