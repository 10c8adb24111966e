#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/nodes/grid_base.h"

namespace mirel2d {

// A connected mesh of (columns + 1) x (rows + 1) vertices; vertex (x, y) is record
// x * (rows + 1) + y. The effects write positions straight into the records the blit uploads.
class Grid3D : public GridBase {
public:
    // Null for a grid of more than 65,536 vertices.
    static Grid3D* create(const Size& gridSize, const Size& size);
    static Grid3D* create(const Size& gridSize, const Rect& rect);

    Vec3 getVertex(const Vec2& position) const;
    Vec3 getOriginalVertex(const Vec2& position) const;
    void setVertex(const Vec2& position, const Vec3& vertex);
    uint32_t getCullFace() const { return cullFace; }
    void setCullFace(uint32_t value) { cullFace = value; }
    // Set by the page turns; nothing reads it.
    void setPageTurnMark(bool value) { pageTurnMark = value; }
    bool getPageTurnMark() const { return pageTurnMark; }
    const std::vector<GridVertex>& getVertexData() const { return vertexData; }
    const std::vector<uint16_t>& getIndices() const { return indices; }
    // change(x, y, vertex) for every vertex in record order, given the original position and leaving
    // the new one: the effects' per-frame walk, straight over the records.
    template <class Change>
    void changeEachVertex(Change change) {
        const size_t count = std::min(vertexData.size(), originalVertices.size());
        size_t at = 0;
        for (int32_t x = 0; x <= columns(); ++x) {
            for (int32_t y = 0; y <= rows() && at < count; ++y, ++at) {
                Vec3 vertex = originalVertices[at];
                change(x, y, vertex);
                vertexData[at].x = vertex.x;
                vertexData[at].y = vertex.y;
                vertexData[at].z = vertex.z;
            }
        }
    }

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

protected:
    Grid3D() = default;
    bool fitsIndices(int64_t columns, int64_t rows) const override;

private:
    // The record of the position, or -1 outside the mesh.
    int64_t recordOf(const Vec2& position) const;

    uint32_t cullFace = 0;
    std::vector<GridVertex> vertexData;
    std::vector<Vec2> texCoordinates;
    std::vector<Vec3> vertices;
    std::vector<Vec3> originalVertices;
    std::vector<uint16_t> indices;
    bool pageTurnMark = false;
};

// Corners of one tile: bottom-left, bottom-right, top-left, top-right.
struct Quad3 {
    Vec3 bl, br, tl, tr;
};

// Separate quads, four vertices a tile; tile (x, y) is number x * rows + y. Drawn through the
// device layer as the connected mesh is.
class TiledGrid3D : public GridBase {
public:
    // Null for a grid of more than 16,384 tiles.
    static TiledGrid3D* create(const Size& gridSize, const Size& size);

    Quad3 getTile(const Vec2& position) const;
    Quad3 getOriginalTile(const Vec2& position) const;
    void setTile(const Vec2& position, const Quad3& quad);
    const std::vector<uint16_t>& getIndices() const { return indices; }

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

protected:
    TiledGrid3D() = default;
    bool fitsIndices(int64_t columns, int64_t rows) const override;

private:
    // The first corner of the tile, or -1 outside the grid.
    int64_t cornerOf(const Vec2& position) const;

    std::vector<Vec2> texCoordinates;
    std::vector<Vec3> vertices;
    std::vector<Vec3> originalVertices;
    std::vector<uint16_t> indices;
    std::vector<GridVertex> records;
};

}  // namespace mirel2d
