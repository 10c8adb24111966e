#include "engine/mirel2d/mirel/ui/sliced_polygon_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/polygon_info.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d::ui {
namespace {

#include "sliced_mesh_expectations.inc"

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

using Vertices = std::vector<V3F_C4B_T2F>;

V3F_C4B_T2F At(float x, float y) {
    V3F_C4B_T2F v;
    v.vertices = Vec3(x, y, 0);
    v.colors = Color4B(10, 20, 30, 255);
    v.texCoords = Tex2F{x / 100, y / 100};
    return v;
}

double Area(const TrianglesCommand::Triangles& mesh) {
    double area = 0;
    for (size_t i = 0; i + 2 < mesh.indexCount; i += 3) {
        const Vec3& a = mesh.verts[mesh.indices[i]].vertices;
        const Vec3& b = mesh.verts[mesh.indices[i + 1]].vertices;
        const Vec3& c = mesh.verts[mesh.indices[i + 2]].vertices;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

class MirelSlicedMeshTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    // A polygon sprite of the image rectangle carrying the triangles (three vertices each).
    Sprite* polygonSprite(const Rect& image, const Vertices& triangles) {
        Texture2D* texture = scope.makeTexture(37, 256, 256);
        Sprite* sprite = Sprite::createWithTexture(texture, image);
        std::vector<uint16_t> indices;
        for (size_t i = 0; i < triangles.size(); ++i) {
            indices.push_back(static_cast<uint16_t>(i));
        }
        PolygonInfo mesh;
        mesh.setMesh(triangles, indices);
        mesh.filename = "mesh.png";
        mesh.rect = image;
        sprite->setPolygonMesh(mesh);
        return sprite;
    }
    // Clipped to the piece, in image coordinates.
    static void clip(const Rect& image, const Rect& piece, const Vertices& triangles) {
        ASSERT_TRUE(clipTrianglesToRect(image, piece, triangles, &vertices, &indices));
    }

    DrawingScope scope;
    static inline Vertices vertices;
    static inline std::vector<uint16_t> indices;
};

// Each piece's triangles cover what Shapely finds of the mesh inside the piece, and lie inside it.
TEST_F(MirelSlicedMeshTest, PiecesCoverTheMeshInsideThemAsShapely) {
    for (const SlicedMesh& mesh : kSlicedMeshes) {
        const Rect image(mesh.image[0], mesh.image[1], mesh.image[2], mesh.image[3]);
        Vertices triangles;
        for (size_t i = 0; i + 3 < mesh.triangles.size(); i += 4) {
            V3F_C4B_T2F v = At(mesh.triangles[i], mesh.triangles[i + 1]);
            v.texCoords = Tex2F{mesh.triangles[i + 2], mesh.triangles[i + 3]};
            triangles.push_back(v);
        }
        Sprite* whole = polygonSprite(image, triangles);
        // The cut of the pieces: the centre piece's rectangle relative to the image.
        const SlicedPiece& centre = mesh.pieces[4];
        const Rect insets(centre.rect[0] - image.origin.x, centre.rect[1] - image.origin.y, centre.rect[2],
                          centre.rect[3]);
        Scale9Sprite* sprite = Scale9Sprite::create();
        sprite->init(whole, image, insets);
        for (size_t i = 0; i < mesh.pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const SlicedPiece& expected = mesh.pieces[i];
            Sprite* piece = sprite->getPiece(static_cast<Scale9Sprite::Piece>(i));
            ASSERT_NE(piece, nullptr);
            const Rect rect(expected.rect[0], expected.rect[1], expected.rect[2], expected.rect[3]);
            const Rect& cut = piece->getTextureRect();
            ASSERT_NEAR(cut.origin.x, rect.origin.x, 1e-4);
            ASSERT_NEAR(cut.origin.y, rect.origin.y, 1e-4);
            ASSERT_NEAR(cut.size.width, rect.size.width, 1e-4);
            ASSERT_NEAR(cut.size.height, rect.size.height, 1e-4);
            const PolygonInfo& share = piece->getPolygonMesh();
            ASSERT_GT(share.getVertCount(), 0);
            EXPECT_EQ(share.filename, "mesh.png");
            EXPECT_EQ(share.rect, cut);
            const double perimeter = 2.0 * (rect.size.width + rect.size.height);
            EXPECT_NEAR(Area(share.getTriangles()), expected.area, 0.05 * perimeter + 1e-3);
            const TrianglesCommand::Triangles& t = share.getTriangles();
            for (size_t v = 0; v < t.vertCount; ++v) {
                EXPECT_GE(t.verts[v].vertices.x, -0.1f);
                EXPECT_LE(t.verts[v].vertices.x, rect.size.width + 0.1f);
                EXPECT_GE(t.verts[v].vertices.y, -0.1f);
                EXPECT_LE(t.verts[v].vertices.y, rect.size.height + 0.1f);
            }
        }
    }
}

TEST_F(MirelSlicedMeshTest, TheCasesOfOneTriangle) {
    const Rect image(0, 0, 100, 100);
    // Texture rectangle (40, 0, 60, 100): x from 40, the whole height.
    const Rect right(40, 0, 60, 100);
    // Entirely inside: unchanged.
    clip(image, right, {At(50, 10), At(90, 10), At(70, 80)});
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(vertices[1].vertices, Vec3(90, 10, 0));
    // Outside: nothing.
    clip(image, right, {At(0, 10), At(30, 10), At(10, 80)});
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
    // One vertex inside: one triangle, its cut points on the edges at x = 40 with the colour and
    // texture coordinates of the edge.
    clip(image, right, {At(20, 0), At(60, 0), At(20, 40)});
    ASSERT_EQ(indices.size(), 3u);
    for (const V3F_C4B_T2F& v : vertices) {
        EXPECT_GE(v.vertices.x, 40.0f - 1e-4f);
        EXPECT_NEAR(v.texCoords.u, v.vertices.x / 100, 1e-6);
    }
    // Two vertices inside: two triangles.
    clip(image, right, {At(20, 0), At(60, 0), At(60, 40)});
    EXPECT_EQ(indices.size(), 6u);
    EXPECT_EQ(vertices.size(), 4u) << "the shared cut point is welded";
}

TEST_F(MirelSlicedMeshTest, NearVerticesWeldAndSplitTrianglesJoinAgain) {
    const Rect image(0, 0, 100, 100);
    // Two triangles sharing an edge whose ends differ by less than the tolerance.
    clip(image, image, {At(10, 10), At(50, 10), At(10, 50), At(50, 10.03f), At(50, 50), At(10.02f, 50)});
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(indices.size(), 6u);
    // A triangle halved along a line from a corner: the halves form one triangle again.
    clip(image, image, {At(10, 10), At(50, 10), At(30, 50), At(50, 10), At(90, 10), At(30, 50)});
    EXPECT_EQ(indices.size(), 3u);
    EXPECT_EQ(vertices.size(), 3u);
}

// A vertex just outside, within the band the crossing test allows, still puts the cut point on
// its edge, never beyond it.
TEST_F(MirelSlicedMeshTest, CutPointsStayOnTheirEdges) {
    const Rect image(0, 0, 100, 100);
    const Rect right(40, 0, 60, 100);
    clip(image, right, {At(39.96f, 0), At(20, 30), At(80, 30)});
    for (const V3F_C4B_T2F& v : vertices) {
        EXPECT_GE(v.vertices.y, 0.0f);
        EXPECT_LE(v.vertices.y, 30.0f);
        EXPECT_GE(v.vertices.x, 20.0f);
    }
}

TEST_F(MirelSlicedMeshTest, APieceOutsideTheMeshGetsThePlaceholder) {
    const Rect image(0, 0, 90, 60);
    // One triangle in the bottom-left corner only (y grows up in the mesh).
    Sprite* whole = polygonSprite(image, {At(1, 1), At(20, 1), At(1, 15)});
    Scale9Sprite* sprite = Scale9Sprite::create();
    sprite->init(whole, image, Rect::ZERO);
    const PolygonInfo& corner = sprite->getPiece(Scale9Sprite::BOTTOM_LEFT)->getPolygonMesh();
    EXPECT_EQ(corner.getTrianglesCount(), 1);
    const PolygonInfo& top = sprite->getPiece(Scale9Sprite::TOP_RIGHT)->getPolygonMesh();
    ASSERT_EQ(top.getVertCount(), 1);
    EXPECT_EQ(top.getTriangles().indexCount, 3u);
    EXPECT_EQ(top.getTriangles().verts[0].vertices, Vec3(0, 0, 0));
    EXPECT_EQ(top.getTriangles().verts[0].colors, Color4B(255, 255, 255, 255));
    // A plain image gives plain quads.
    Scale9Sprite* plain = Scale9Sprite::create();
    plain->init(Sprite::createWithTexture(scope.makeTexture(37, 90, 60)), Rect::ZERO, Rect::ZERO);
    EXPECT_EQ(plain->getPiece(Scale9Sprite::CENTRE)->getPolygonMesh().getVertCount(), 0);
}

// 16-bit indices reach 65,536 vertices: a grid of that many, cut just inside its border, needs
// more for the cut points, and the piece keeps its quad.
TEST_F(MirelSlicedMeshTest, APieceBeyondSixteenBitIndicesKeepsItsQuad) {
    constexpr int kSide = 256;
    Vertices grid;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            grid.push_back(At(static_cast<float>(column) * 0.25f, static_cast<float>(row) * 0.25f));
        }
    }
    std::vector<uint16_t> cells;
    Vertices triangles;
    for (int row = 0; row + 1 < kSide; ++row) {
        for (int column = 0; column + 1 < kSide; ++column) {
            const int corner = row * kSide + column;
            for (int index : {corner, corner + 1, corner + kSide + 1, corner, corner + kSide + 1, corner + kSide}) {
                cells.push_back(static_cast<uint16_t>(index));
                triangles.push_back(grid[static_cast<size_t>(index)]);
            }
        }
    }
    const Rect image(0, 0, 64, 64);
    const Rect inside(0.1f, 0.1f, 63.5f, 63.5f);
    EXPECT_FALSE(clipTrianglesToRect(image, inside, triangles, &vertices, &indices));
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());

    CapturedMirelLog log;
    Sprite* whole = Sprite::createWithTexture(scope.makeTexture(37, 64, 64), image);
    PolygonInfo mesh;
    mesh.setMesh(grid, cells);
    whole->setPolygonMesh(mesh);
    Scale9Sprite* sprite = Scale9Sprite::create();
    sprite->init(whole, image, inside);
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::CENTRE)->getPolygonMesh().getVertCount(), 0);
    EXPECT_TRUE(log.Contains("needs more than 65535 vertices"));
    EXPECT_GT(sprite->getPiece(Scale9Sprite::RIGHT)->getPolygonMesh().getVertCount(), 1);
}

}  // namespace
}  // namespace mirel2d::ui
