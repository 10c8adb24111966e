/*
 * Builds the two kinds of deformable mesh that show a grabbed texture: one with vertices shared
 * between neighbouring tiles, and one whose tiles are separate quads that can move apart.
 * Initialising the grid calls calculateVertexPoints, which lays out a flat mesh, keeps a copy as
 * the original positions and creates the device buffers. Effects then read originals and write
 * current positions, and blit draws the current ones. Calling reuse makes the deformed shape the
 * starting point of the next effect.
 */
#include "engine/mirel2d/mirel/nodes/grid3d.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {

namespace {

// Indices are uint16_t, so the highest vertex number that can be addressed is 65535.
constexpr int64_t kMostIndexedVertices = 65536;

// The GL view's scale on each axis, 1 without a view.
Vec2 viewScale() {
    const GLView* view = Director::getInstance()->getOpenGLView();
    return view != nullptr ? Vec2(view->getScaleX(), view->getScaleY()) : Vec2(1.0f, 1.0f);
}

}  // namespace

Grid3D* Grid3D::create(const Size& gridSize, const Size& size) {
    return autoreleasedIfInitialised(new (std::nothrow) Grid3D(),
                                     [&](Grid3D* grid) { return grid->initWithSize(gridSize, size); });
}

Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) {
    return autoreleasedIfInitialised(new (std::nothrow) Grid3D(),
                                     [&](Grid3D* grid) { return grid->initWithSize(gridSize, rect); });
}

// Counts vertices, one more than tiles on each axis: 255 x 255 tiles give 256 * 256 = 65536 and
// fit, while 256 x 255 give 65792 and are refused.
bool Grid3D::fitsIndices(int64_t across, int64_t up) const { return (across + 1) * (up + 1) <= kMostIndexedVertices; }

// Fractions are dropped, and x == columns() or y == rows() is still valid because those are the
// far edges of the mesh. With two rows, vertex (1, 1) is record 1 * 3 + 1 = 4.
int64_t Grid3D::recordOf(const Vec2& position) const {
    const auto x = static_cast<int64_t>(position.x);
    const auto y = static_cast<int64_t>(position.y);
    if (!(position.x >= 0.0f) || !(position.y >= 0.0f) || x > columns() || y > rows()) {
        return -1;
    }
    return x * (rows() + 1) + y;
}

// Outside the mesh the result is a default Vec3, so a caller cannot tell that case from a real
// vertex with the same value.
Vec3 Grid3D::getVertex(const Vec2& position) const {
    const int64_t at = recordOf(position);
    if (at < 0) {
        return Vec3();
    }
    const GridVertex& record = vertexData[static_cast<size_t>(at)];
    return Vec3(record.x, record.y, record.z);
}

Vec3 Grid3D::getOriginalVertex(const Vec2& position) const {
    const int64_t at = recordOf(position);
    return at < 0 ? Vec3() : originalVertices[static_cast<size_t>(at)];
}

// Changes the position only; texture coordinates and the original position stay, and the move
// shows at the next blit. Positions outside the mesh are ignored.
void Grid3D::setVertex(const Vec2& position, const Vec3& vertex) {
    const int64_t at = recordOf(position);
    if (at >= 0) {
        GridVertex& record = vertexData[static_cast<size_t>(at)];
        record.x = vertex.x;
        record.y = vertex.y;
        record.z = vertex.z;
    }
}

void Grid3D::calculateVertexPoints() {
    const int32_t w = columns();
    const int32_t h = rows();
    const Vec2 scale = viewScale();
    // The texture is measured in pixels and the mesh in points, so its size is divided by the view
    // scale: 1920 pixels at scale 2 span 960 points, and a corner 480 points in gets u = 0.5.
    const float width = static_cast<float>(texture->getPixelsWide()) / scale.x;
    const float height = static_cast<float>(texture->getPixelsHigh()) / scale.y;
    const float imageHeight = texture->getContentSizeInPixels().height / scale.y;
    const size_t count = static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1);
    vertices.assign(count, Vec3());
    texCoordinates.assign(count, Vec2());
    vertexData.assign(count, GridVertex{});
    indices.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 6, 0);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            const float x1 = static_cast<float>(x) * step.x + gridRect.origin.x;
            const float x2 = x1 + step.x;
            const float y1 = static_cast<float>(y) * step.y + gridRect.origin.y;
            const float y2 = y1 + step.y;
            // Corners run counter-clockwise from bottom-left, matching the front face set in
            // drawMesh, so both triangles of a tile are culled alike. In a 2 x 2 grid, tile (0, 1)
            // has a = 1, b = 4, c = 5 and d = 2.
            const auto a = static_cast<uint16_t>(x * (h + 1) + y);
            const auto b = static_cast<uint16_t>((x + 1) * (h + 1) + y);
            const auto c = static_cast<uint16_t>((x + 1) * (h + 1) + y + 1);
            const auto d = static_cast<uint16_t>(x * (h + 1) + y + 1);
            // Index groups go row by row although vertices go column by column: tile (0, 1) of a 2
            // x 2 grid is number 2 and fills indices 12 to 17.
            const size_t tile = static_cast<size_t>(w) * static_cast<size_t>(y) + static_cast<size_t>(x);
            const uint16_t six[6] = {a, b, d, b, c, d};
            std::copy(six, six + 6, indices.begin() + static_cast<ptrdiff_t>(tile * 6));
            // Texture positions leave out the rectangle's origin, because the texture holds just
            // the rectangle and not the whole window.
            const float tx1 = static_cast<float>(x) * step.x;
            const float ty1 = static_cast<float>(y) * step.y;
            const struct {
                uint16_t index;
                Vec3 position;
                float tx;
                float ty;
            } corners[4] = {{a, Vec3(x1, y1, 0), tx1, ty1},
                            {b, Vec3(x2, y1, 0), tx1 + step.x, ty1},
                            {c, Vec3(x2, y2, 0), tx1 + step.x, ty1 + step.y},
                            {d, Vec3(x1, y2, 0), tx1, ty1 + step.y}};
            // Neighbouring tiles share corners, so an inner vertex is written by four tiles and
            // the last write stays.
            for (const auto& corner : corners) {
                const float u = corner.tx / width;
                // Flipping counts down from the content height but still divides by the full
                // texture height. With content 100 high in a texture of 128, the bottom edge gets
                // 100 / 128 = 0.78125 and the top edge 0.
                const float v = (textureFlipped ? imageHeight - corner.ty : corner.ty) / height;
                vertices[corner.index] = corner.position;
                texCoordinates[corner.index] = Vec2(u, v);
                vertexData[corner.index] = {corner.position.x, corner.position.y, corner.position.z, u, v};
            }
        }
    }
    // The copy must be taken while the mesh is still flat, since effects compute each frame from
    // it.
    originalVertices = vertices;
    makeBuffers(vertexData, indices);
}

// Any value other than 1 or 2 becomes 0, which tells drawMesh to leave the raster state alone.
void Grid3D::blit() { drawMesh(vertexData, indices, cullFace == 1 || cullFace == 2 ? cullFace : 0); }

// Each call uses up one pending reuse and takes the current positions as originals; with none
// pending, the originals stay.
void Grid3D::reuse() {
    if (reuseGrid > 0) {
        for (size_t i = 0; i < vertexData.size(); ++i) {
            originalVertices[i] = Vec3(vertexData[i].x, vertexData[i].y, vertexData[i].z);
        }
        --reuseGrid;
    }
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, const Size& size) {
    return autoreleasedIfInitialised(new (std::nothrow) TiledGrid3D(),
                                     [&](TiledGrid3D* grid) { return grid->initWithSize(gridSize, size); });
}

// Tiles share no corners, so each costs four vertices: 128 x 128 tiles reach exactly 65536.
bool TiledGrid3D::fitsIndices(int64_t across, int64_t up) const { return across * up * 4 <= kMostIndexedVertices; }

// Here x and y name a tile, so columns() and rows() themselves are already outside, unlike in
// Grid3D. With three rows, tile (1, 2) starts at (1 * 3 + 2) * 4 = 20.
int64_t TiledGrid3D::cornerOf(const Vec2& position) const {
    const auto x = static_cast<int64_t>(position.x);
    const auto y = static_cast<int64_t>(position.y);
    if (!(position.x >= 0.0f) || !(position.y >= 0.0f) || x >= columns() || y >= rows()) {
        return -1;
    }
    return (x * rows() + y) * 4;
}

Quad3 TiledGrid3D::getTile(const Vec2& position) const {
    const int64_t at = cornerOf(position);
    if (at < 0) {
        return {};
    }
    const Vec3* corner = &vertices[static_cast<size_t>(at)];
    return {corner[0], corner[1], corner[2], corner[3]};
}

Quad3 TiledGrid3D::getOriginalTile(const Vec2& position) const {
    const int64_t at = cornerOf(position);
    if (at < 0) {
        return {};
    }
    const Vec3* corner = &originalVertices[static_cast<size_t>(at)];
    return {corner[0], corner[1], corner[2], corner[3]};
}

// Writes the corners in the order calculateVertexPoints lays them out; a different order would
// twist the tile. The change reaches the upload records at the next blit.
void TiledGrid3D::setTile(const Vec2& position, const Quad3& quad) {
    const int64_t at = cornerOf(position);
    if (at >= 0) {
        Vec3* corner = &vertices[static_cast<size_t>(at)];
        corner[0] = quad.bl;
        corner[1] = quad.br;
        corner[2] = quad.tl;
        corner[3] = quad.tr;
    }
}

void TiledGrid3D::calculateVertexPoints() {
    const int32_t w = columns();
    const int32_t h = rows();
    const auto width = static_cast<float>(texture->getPixelsWide());
    const auto height = static_cast<float>(texture->getPixelsHigh());
    const float imageHeight = texture->getContentSizeInPixels().height;
    const size_t tiles = static_cast<size_t>(w) * static_cast<size_t>(h);
    vertices.clear();
    texCoordinates.clear();
    indices.clear();
    vertices.reserve(tiles * 4);
    texCoordinates.reserve(tiles * 4);
    indices.reserve(tiles * 6);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            const float x1 = step.x * static_cast<float>(x) + gridRect.origin.x;
            const float x2 = x1 + step.x;
            float y1 = step.y * static_cast<float>(y) + gridRect.origin.y;
            float y2 = y1 + step.y;
            vertices.insert(vertices.end(), {Vec3(x1, y1, 0), Vec3(x2, y1, 0), Vec3(x1, y2, 0), Vec3(x2, y2, 0)});
            // The positions have already been stored, so the flip affects the texture coordinates
            // alone.
            if (textureFlipped) {
                y1 = imageHeight - y1;
                y2 = imageHeight - y2;
            }
            texCoordinates.insert(texCoordinates.end(), {Vec2(x1 / width, y1 / height), Vec2(x2 / width, y1 / height),
                                                         Vec2(x1 / width, y2 / height), Vec2(x2 / width, y2 / height)});
            // Six indices have been added per finished tile, so the size gives the next tile's
            // first vertex: 12 / 6 * 4 = 8 for the third tile.
            const auto first = static_cast<uint16_t>(indices.size() / 6 * 4);
            // The two triangles wind in opposite directions, so blit has to draw with cull mode 0
            // or half of each tile could vanish.
            const uint16_t six[6] = {first,
                                     static_cast<uint16_t>(first + 1),
                                     static_cast<uint16_t>(first + 2),
                                     static_cast<uint16_t>(first + 1),
                                     static_cast<uint16_t>(first + 2),
                                     static_cast<uint16_t>(first + 3)};
            indices.insert(indices.end(), six, six + 6);
        }
    }
    originalVertices = vertices;
    // Blank records are enough here, as makeBuffers needs their size and blit fills in every one
    // before drawing.
    records.assign(vertices.size(), GridVertex{});
    makeBuffers(records, indices);
}

void TiledGrid3D::blit() {
    for (size_t i = 0; i < vertices.size(); ++i) {
        records[i] = {vertices[i].x, vertices[i].y, vertices[i].z, texCoordinates[i].x, texCoordinates[i].y};
    }
    drawMesh(records, indices, 0);
}

void TiledGrid3D::reuse() {
    if (reuseGrid > 0) {
        originalVertices = vertices;
        --reuseGrid;
    }
}

}  // namespace mirel2d
