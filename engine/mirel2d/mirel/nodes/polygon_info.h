#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

// A triangle mesh that draws a picture without its transparent margins. It owns its vertices and
// indices unless it took over another's record.
class PolygonInfo {
public:
    PolygonInfo() = default;
    PolygonInfo(const PolygonInfo& other);
    PolygonInfo& operator=(const PolygonInfo& other);

    // Owned copies.
    void setMesh(std::vector<V3F_C4B_T2F> vertices, std::vector<uint16_t> indices);
    // Points at the record without owning it.
    void setTriangles(const TrianglesCommand::Triangles& other);
    const TrianglesCommand::Triangles& getTriangles() const { return triangles; }
    int32_t getVertCount() const { return static_cast<int32_t>(triangles.vertCount); }
    int32_t getTrianglesCount() const { return static_cast<int32_t>(triangles.indexCount / 3); }
    bool isVertsOwner() const { return vertsOwner; }
    // Bytes of the vertices and indices.
    size_t getMeshBytes() const;

    Rect rect;
    std::string filename;

private:
    void pointAtOwned();

    TrianglesCommand::Triangles triangles;
    std::vector<V3F_C4B_T2F> ownedVertices;
    std::vector<uint16_t> ownedIndices;
    bool vertsOwner = true;
};

}  // namespace mirel2d
