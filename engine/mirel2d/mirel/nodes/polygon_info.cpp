/*
 * Keeps a triangle mesh behind one record of pointers and counts, which points either into the
 * object's own vectors or at arrays somebody else must keep alive.
 */
#include "engine/mirel2d/mirel/nodes/polygon_info.h"

#include <utility>

namespace mirel2d {

PolygonInfo::PolygonInfo(const PolygonInfo& other) { *this = other; }

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other) {
    if (this != &other) {
        rect = other.rect;
        filename = other.filename;
        const TrianglesCommand::Triangles& source = other.triangles;
        // A borrowed mesh is copied in full here, so the copy owns its arrays even when the source
        // did not.
        ownedVertices.assign(source.verts, source.verts + source.vertCount);
        ownedIndices.assign(source.indices, source.indices + source.indexCount);
        pointAtOwned();
    }
    return *this;
}

void PolygonInfo::setMesh(std::vector<V3F_C4B_T2F> vertices, std::vector<uint16_t> indices) {
    ownedVertices = std::move(vertices);
    ownedIndices = std::move(indices);
    pointAtOwned();
}

void PolygonInfo::setTriangles(const TrianglesCommand::Triangles& other) {
    ownedVertices.clear();
    ownedIndices.clear();
    triangles = other;
    vertsOwner = false;
}

size_t PolygonInfo::getMeshBytes() const {
    return triangles.vertCount * sizeof(V3F_C4B_T2F) + triangles.indexCount * sizeof(uint16_t);
}

void PolygonInfo::pointAtOwned() {
    // The record holds raw pointers into the vectors, so this has to run after each change to
    // them.
    triangles = TrianglesCommand::Triangles{ownedVertices.data(), ownedIndices.data(), ownedVertices.size(),
                                            ownedIndices.size()};
    vertsOwner = true;
}

}  // namespace mirel2d
