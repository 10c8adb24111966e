/*
 * Checks a chunk's spatial queries: the triangle tree, rays, heights, water and box casts.
 * Expected results come from small flat chunks worked out by hand, from the fixture's tables, and
 * from Bullet's ray cast over the same triangles. The tree works in the chunk's local coordinates,
 * while the chunk's own queries take world coordinates. The fixture chunk lies away from the
 * world's origin, so mixing up the two gives wrong answers.
 */
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "chunk_fixtures.inc"
#include "engine/terrain/chunk_grid.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/triangle_bvh.h"
#include "tests/engine/terrain/named_textures.h"

namespace zubo::terrain {
namespace {

using testing::NamedTextureScope;

// The fixture's chunk, placed at column 1, row 2.
std::unique_ptr<ChunkLod> LoadFixtureChunk() {
    // The scope covers the load and ends with this function, so the returned chunk outlives it.
    NamedTextureScope textures;
    auto data = std::make_unique<ChunkData>(1, 2);
    EXPECT_TRUE(data->LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, false));
    return std::make_unique<ChunkLod>(1, 2, std::move(data));
}

class LeafList final : public TriangleBVH::BVHNodeCallback {
public:
    // Returning true keeps the search going, so the list gets each leaf the query reports.
    bool ProcessNode(const TriangleBVH::Node* node) override {
        triangles.push_back(node->triangle);
        return true;
    }
    std::vector<uint32_t> triangles;
};

TEST(TriangleBVHTest, OneCellMakesARootAndTwoLeaves) {
    ChunkData chunk(0, 0);
    chunk.InitFlat(1, 2.0f, 0, 0, 4, "");
    const TriangleBVH& tree = chunk.GetTree();
    ASSERT_EQ(tree.GetNodeCount(), 3);
    // An inner node's escape is the size of its subtree, itself included, so index plus escape is
    // the first node outside it. Here that is 0 + 3. A leaf has -1 instead.
    EXPECT_EQ(tree.GetNode(0).escape, 3);
    EXPECT_EQ(tree.GetNode(1).escape, -1);
    EXPECT_EQ(tree.GetNode(2).escape, -1);
    math3d::BoundingBox box;
    ASSERT_TRUE(tree.GetBox(box));
    // One cell: b / 2 is 0, so the grid runs from 0 to the cell size.
    EXPECT_EQ(box.min, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(box.max, (Vector3{2.0f, 0.0f, 2.0f}));
}

TEST(TriangleBVHTest, EveryInnerNodeSpansItsSubtreeAndHoldsItsLeaves) {
    const std::unique_ptr<ChunkLod> chunk = LoadFixtureChunk();
    const TriangleBVH& tree = chunk->GetData().GetTree();
    const int32_t count = tree.GetNodeCount();
    // A binary tree with n leaves has 2n - 1 nodes. Two triangles per cell make 32 leaves and 63
    // nodes for a grid of 4.
    ASSERT_EQ(count, 2 * 2 * kFixtureGrid * kFixtureGrid - 1);
    std::vector<bool> seen(static_cast<size_t>(2 * kFixtureGrid * kFixtureGrid));
    for (int32_t i = 0; i < count; ++i) {
        const TriangleBVH::Node& node = tree.GetNode(i);
        if (node.escape < 0) {
            seen[node.triangle] = true;
            continue;
        }
        // An assertion stops the test here, because the loop below reads nodes up to this index.
        ASSERT_LE(i + node.escape, count);
        // A subtree is the unbroken run from i + 1 to i + escape - 1. The bounds are compared
        // without tolerance, since a box even slightly too small could make a query skip a child.
        for (int32_t j = i + 1; j < i + node.escape; ++j) {
            const math3d::BoundingBox& inner = tree.GetNode(j).box;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(node.box.min[axis], inner.min[axis]);
                EXPECT_GE(node.box.max[axis], inner.max[axis]);
            }
        }
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
}

TEST(TriangleBVHTest, ABoxTouchingALeafOnAFaceReportsIt) {
    ChunkData chunk(0, 0);
    chunk.InitFlat(2, 1.0f, 0, 0, 4, "");
    // The grid spans -1 to 1; a box whose minimum x is the grid's maximum touches the cells of column 1.
    math3d::BoundingBox box = math3d::BoundingBox::FromCenter({1.5f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.1f});
    LeafList leaves;
    chunk.GetTree().Query(leaves, box);
    EXPECT_FALSE(leaves.triangles.empty());
    // Moved by 0.1, the box starts at x = 1.1 and misses the grid.
    box = math3d::BoundingBox::FromCenter({1.6f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.1f});
    LeafList none;
    chunk.GetTree().Query(none, box);
    EXPECT_TRUE(none.triangles.empty());
}

TEST(ChunkRayTest, AxisRaysSegmentsFromBelowAndSegmentsEndingOnTheSurface) {
    // The chunk below takes ownership, so this pointer is not deleted here.
    ChunkData* data = new ChunkData(0, 0);
    data->InitFlat(4, 1.0f, 0, 0, 4, "");
    ChunkLod chunk(0, 0, std::unique_ptr<ChunkData>(data));
    struct Case {
        const char* what;
        Vector3 start;
        Vector3 segment;
        bool hit;
        float fraction;
    };
    // The surface is flat at y = 0. From y = 2 a drop of 4 meets it at 2 / 4 = 0.5, while a drop
    // of 2 meets it at exactly 1, which counts as a miss. A segment from below misses too, since
    // only the upper side can be hit. The slanting one falls 2 from y = 1 and so meets the surface
    // at 0.5.
    const Case cases[] = {
        {"straight down", {0.3f, 2.0f, 0.6f}, {0.0f, -4.0f, 0.0f}, true, 0.5f},
        {"straight down, too short", {0.3f, 2.0f, 0.6f}, {0.0f, -1.5f, 0.0f}, false, 0.0f},
        {"ending on the surface", {0.3f, 2.0f, 0.6f}, {0.0f, -2.0f, 0.0f}, false, 0.0f},
        {"from below", {0.3f, -2.0f, 0.6f}, {0.0f, 4.0f, 0.0f}, false, 0.0f},
        {"along x above", {-3.0f, 1.0f, 0.5f}, {6.0f, 0.0f, 0.0f}, false, 0.0f},
        {"slanting", {-1.0f, 1.0f, -1.0f}, {2.0f, -2.0f, 2.0f}, true, 0.5f},
        {"outside the chunk", {5.0f, 1.0f, 5.0f}, {0.0f, -2.0f, 0.0f}, false, 0.0f},
    };
    for (const Case& c : cases) {
        // Neither -1 nor the 99 below can pass the checks, so a hit has to write both outputs.
        // Hits are found despite the -1, so fraction is not read as an upper limit.
        float fraction = -1.0f;
        Vector3 normal;
        uint32_t triangle = 99;
        EXPECT_EQ(chunk.HitByRay(c.start, c.segment, fraction, &normal, &triangle), c.hit) << c.what;
        if (c.hit) {
            EXPECT_FLOAT_EQ(fraction, c.fraction) << c.what;
            EXPECT_FLOAT_EQ(normal.y, 1.0f) << c.what;
            // A grid of 4 by 4 cells has 32 triangles, numbered 0 to 31.
            EXPECT_LT(triangle, 32u) << c.what;
        }
    }
}

// Bullet's own traversal of its triangle-mesh shape over the same triangles.
class NearestBulletHit final : public btTriangleRaycastCallback {
public:
    NearestBulletHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    // The returned value becomes Bullet's new limit, so returning fraction cuts the ray at the
    // nearest hit so far. With no hit, nearest stays 1.
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override {
        nearest = std::min(nearest, fraction);
        return fraction;
    }
    float nearest = 1.0f;
};

// The segments start above the surface because Bullet's callback reports both sides of a triangle
// by default, while HitByRay misses from below.
TEST(ChunkRayTest, FractionsEqualBulletsForSegmentsStartingAbove) {
    const std::unique_ptr<ChunkLod> chunk = LoadFixtureChunk();
    const ChunkData& data = chunk->GetData();
    std::vector<uint16_t> indices;
    BuildGridIndices(data.GetGridSize(), nullptr, indices);
    // Bullet reads these indices as 32-bit integers, so the 16-bit ones are widened.
    std::vector<int> bulletIndices(indices.begin(), indices.end());
    const std::vector<float>& positions = data.GetPositions();
    // The mesh keeps pointers to both arrays and does not copy them, so they must outlive the
    // shape. Counts are in triangles and vertices, strides in bytes.
    btTriangleIndexVertexArray mesh(static_cast<int>(indices.size() / 3), bulletIndices.data(), 3 * sizeof(int),
                                    static_cast<int>(positions.size() / 3), const_cast<float*>(positions.data()),
                                    3 * sizeof(float));
    btBvhTriangleMeshShape shape(&mesh, true);

    // The fixed seed repeats the same segments on each run with one standard library. The braces
    // below also fix the order of the draws, left to right.
    std::mt19937 random(108);
    std::uniform_real_distribution<float> across(-5.0f, 5.0f);
    std::uniform_real_distribution<float> drop(-12.0f, -1.0f);
    const Vector3 origin = chunk->GetOrigin();
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        const Vector3 localStart{across(random), 6.0f, across(random)};
        const Vector3 segment{across(random) * 0.5f, drop(random), across(random) * 0.5f};
        const Vector3 localEnd = localStart + segment;
        // The shape holds local positions, so Bullet gets the local segment, while HitByRay gets
        // the start shifted by the origin. The tolerance of 1e-5 leaves room for the rounding.
        NearestBulletHit bullet({localStart.x, localStart.y, localStart.z}, {localEnd.x, localEnd.y, localEnd.z});
        shape.performRaycast(&bullet, {localStart.x, localStart.y, localStart.z}, {localEnd.x, localEnd.y, localEnd.z});
        float fraction = 1.0f;
        const bool hit = chunk->HitByRay(localStart + origin, segment, fraction, nullptr, nullptr);
        ASSERT_EQ(hit, bullet.nearest < 1.0f) << i;
        if (hit) {
            ++hits;
            EXPECT_NEAR(fraction, bullet.nearest, 1e-5f) << i;
        }
    }
    // Without this count the test would also pass if both sides missed every time.
    EXPECT_GT(hits, 100);
}

TEST(ChunkHeightTest, HeightsAndNormalsLieOnNumpysPlanes) {
    const std::unique_ptr<ChunkLod> chunk = LoadFixtureChunk();
    for (const SurfacePoint& point : kSurfacePoints) {
        const float xz[2] = {point.x, point.z};
        float height = 0.0f;
        float normal[3] = {};
        float attribute = 0.0f;
        ASSERT_TRUE(chunk->GetHeight(xz, &height, normal, &attribute)) << point.x << ", " << point.z;
        EXPECT_NEAR(height, point.height, 1e-4f) << point.x << ", " << point.z;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(normal[axis], point.normal[axis], 1e-5f);
    }
}

TEST(ChunkHeightTest, PointsOutsideTheChunkHaveNoHeightAndCornersGiveVertexA) {
    const std::unique_ptr<ChunkLod> chunk = LoadFixtureChunk();
    const float size = kFixtureGrid * kFixtureCell;
    const Vector3 origin = chunk->GetOrigin();
    // The first probe is 0.01 before the near x edge, the second a whole cell and 0.01 past the
    // far z edge. Nothing is asserted about the strip in between.
    const float outside[][2] = {{origin.x - size / 2 - 0.01f, origin.z},
                                {origin.x, origin.z + size / 2 + kFixtureCell + 0.01f},
                                {origin.x + size, origin.z}};
    for (const auto& xz : outside)
        EXPECT_FALSE(chunk->GetHeight(xz, nullptr, nullptr, nullptr)) << xz[0] << ", " << xz[1];
    // The near corner is vertex 0, whose attribute comes back as its bits.
    const float corner[2] = {origin.x - size / 2, origin.z - size / 2};
    float height = 0.0f;
    float attribute = 0.0f;
    ASSERT_TRUE(chunk->GetHeight(corner, &height, nullptr, &attribute));
    EXPECT_NEAR(height, kFixtureHeights[0], 1e-4f);
    uint32_t bits = 0;
    // The attribute is an integer carried in a float. Copying the bytes recovers its bits, where a
    // numeric conversion would change them.
    std::memcpy(&bits, &attribute, sizeof(bits));
    EXPECT_EQ(bits, kFixtureAttributes[0]);
}

TEST(ChunkWaterTest, WaterCellsDryCellsAndNearlyLevelRays) {
    const std::unique_ptr<ChunkLod> chunk = LoadFixtureChunk();
    const Vector3 origin = chunk->GetOrigin();
    const float size = kFixtureGrid * kFixtureCell;
    // The grid is centred on the origin, so cell (0, 0) begins half the size before it. The half
    // cell added keeps the point clear of the cell's borders.
    auto cellCentre = [&](int col, int row) {
        return std::array<float, 2>{origin.x - size / 2 + (col + 0.5f) * kFixtureCell,
                                    origin.z - size / 2 + (row + 0.5f) * kFixtureCell};
    };
    float level = 0.0f;
    EXPECT_TRUE(chunk->GetWaterHeight(cellCentre(0, 0).data(), &level));
    EXPECT_EQ(level, 1.25f);
    EXPECT_FALSE(chunk->GetWaterHeight(cellCentre(2, 1).data(), &level)) << "the mask keeps cell (2, 1) dry";
    const auto wet = cellCentre(3, 3);
    // Three floats of start, then three of segment. From 3.25 down by 4, the ray meets the water
    // at 1.25 after 2 / 4 = 0.5.
    const float down[6] = {wet[0], 3.25f, wet[1], 0.0f, -4.0f, 0.0f};
    float fraction = 0.0f;
    ASSERT_TRUE(chunk->HitWater(down, &fraction));
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    // This ray starts 0.01 above the water and falls 0.00005, so it would need 200 times its
    // length to get there.
    const float level_ray[6] = {wet[0], 1.26f, wet[1], 0.0f, -0.00005f, 0.0f};
    EXPECT_FALSE(chunk->HitWater(level_ray, &fraction));
}

class CollectTriangles final : public ITerrain::IntersectCallback {
public:
    // The nine floats are three corners of x, y and z, copied so that the list does not depend on
    // the caller's buffer. The limit is tested after the push, so a limit of 1 keeps one triangle
    // and then stops the search.
    bool OnTriangle(const float points[9], const uint32_t attributes[3]) override {
        triangles.emplace_back(points, points + 9);
        firstAttributes.push_back(attributes[0]);
        return triangles.size() < limit;
    }
    std::vector<std::vector<float>> triangles;
    std::vector<uint32_t> firstAttributes;
    size_t limit = 1000;
};

TEST(ChunkBoxTest, TrianglesInAWorldBoxComeBackInWorldCoordinates) {
    const std::unique_ptr<ChunkLod> chunk = LoadFixtureChunk();
    const Vector3 origin = chunk->GetOrigin();
    CollectTriangles all;
    chunk->AABBCast(math3d::BoundingBox::FromCenter(origin, {100.0f, 100.0f, 100.0f}), all);
    ASSERT_EQ(all.triangles.size(), static_cast<size_t>(2 * kFixtureGrid * kFixtureGrid));
    for (const std::vector<float>& points : all.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            // A corner may lie exactly on the chunk's edge, so equality passes. Corners left in
            // local coordinates would fail, because the origin is not zero.
            EXPECT_LE(std::fabs(points[3 * corner] - origin.x), kFixtureGrid * kFixtureCell / 2);
            EXPECT_LE(std::fabs(points[3 * corner + 2] - origin.z), kFixtureGrid * kFixtureCell / 2);
        }
    }
    CollectTriangles first;
    first.limit = 1;
    chunk->AABBCast(math3d::BoundingBox::FromCenter(origin, {100.0f, 100.0f, 100.0f}), first);
    EXPECT_EQ(first.triangles.size(), 1u) << "false stops the search";
    CollectTriangles far;
    // The box lies around the world's origin, away from the chunk. Read as local coordinates it
    // would cover the chunk's middle and find triangles.
    chunk->AABBCast(math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {1.0f, 100.0f, 1.0f}), far);
    EXPECT_TRUE(far.triangles.empty());
}

}  // namespace
}  // namespace zubo::terrain
