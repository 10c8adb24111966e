// The nearest-first closest hit against the octree's octant walk with HitCallBack<0> on seeded meshes
// and rays: the same triangle at the very same parameter, or the same miss, including ties between
// equal and coplanar triangles, hits on shared edges and vertices, rays along the axes, far origins,
// short rays, back faces and triangles naming vertices past the count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/world/model/octree.h"
#include "engine/world/model/triangle_hits.h"

namespace zubo::world::testing {
namespace {

// A triangle mesh as flat arrays, three floats per vertex and three indices per triangle, together
// with the rays to send through it.
struct Mesh {
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<Segment> rays;

    // Returns the new vertex's index. It has to fit 16 bits, which holds here: a lattice has 1728
    // vertices and the two floors 578.
    uint16_t Vertex(float x, float y, float z) {
        positions.insert(positions.end(), {x, y, z});
        return static_cast<uint16_t>(positions.size() / 3 - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { indices.insert(indices.end(), {a, b, c}); }
    // The source points into this mesh's vectors, so the mesh must outlive it and must not grow
    // meanwhile. The vertex count goes along so that an index past it can be recognised.
    TriangleSource Source() const {
        TriangleSource source;
        source.positions = positions.data();
        source.vertexCount = static_cast<uint32_t>(positions.size() / 3);
        source.indices = indices.data();
        return source;
    }
};

// Small triangles on the corners of the cells of a jittered lattice, as picking a dense mesh meets them.
Mesh Lattice(uint32_t seed, int triangles) {
    constexpr int kSide = 12;
    Mesh mesh;
    std::mt19937 random(seed);
    // Neighbours one unit apart move by at most 0.3 each, so they stay at least about 0.4 apart
    // and the cells do not fold over.
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    for (int z = 0; z < kSide; ++z)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                mesh.Vertex(x + jitter(random), y + jitter(random), z + jitter(random));
    // Cells run from 0 to 10, so the corner one step further is at most 11, the last vertex of a
    // side.
    std::uniform_int_distribution<int> cell(0, kSide - 2);
    std::uniform_int_distribution<int> corner(0, 7);
    for (int t = 0; t < triangles; ++t) {
        const int x = cell(random), y = cell(random), z = cell(random);
        // The corners are drawn again until all three differ, so no triangle names a vertex twice.
        int picked[3] = {corner(random), 0, 0};
        do {
            picked[1] = corner(random);
        } while (picked[1] == picked[0]);
        do {
            picked[2] = corner(random);
        } while (picked[2] == picked[0] || picked[2] == picked[1]);
        uint16_t v[3];
        for (int k = 0; k < 3; ++k) {
            const int c = picked[k];
            // Bits 0, 1 and 2 of the corner step along x, y and z, and x runs fastest in the
            // vertex order. Cell (1, 2, 3) with corner 5 gives the point (2, 2, 4), which is
            // vertex (4 * 12 + 2) * 12 + 2 = 602.
            v[k] = static_cast<uint16_t>(((z + ((c >> 2) & 1)) * kSide + y + ((c >> 1) & 1)) * kSide + x + (c & 1));
        }
        mesh.Triangle(v[0], v[1], v[2]);
    }
    std::uniform_real_distribution<float> around(-6.0f, 18.0f);
    std::uniform_real_distribution<float> inside(0.0f, kSide - 1.0f);
    for (int r = 0; r < 400; ++r) {
        const Vector3 from(around(random), around(random), around(random) - 10.0f);
        const Vector3 to(inside(random), inside(random), inside(random));
        // Twice the way to a point inside the lattice, so the ray passes that point at t 0.5 and
        // goes on. A search cut to 0.35 ends before it.
        mesh.rays.push_back({from, (to - from) * 2.0f});
    }
    return mesh;
}

// Floors of a grid at whole coordinates, each square two triangles, with a second copy of every
// triangle at the same place (equal hits) and a raised floor on half of it; the rays come straight
// down onto grid points and edges, slant across, lie in a floor's plane and start far away.
Mesh Floors(uint32_t seed) {
    constexpr int kSide = 16;
    Mesh mesh;
    for (float height : {0.0f, 2.0f}) {
        // Index of this floor's first vertex: 0 for the ground and 289, or 17 * 17, for the raised
        // floor.
        const uint16_t first = static_cast<uint16_t>(mesh.positions.size() / 3);
        for (int y = 0; y <= kSide; ++y)
            for (int x = 0; x <= kSide; ++x)
                mesh.Vertex(static_cast<float>(x), static_cast<float>(y), height);
        const auto at = [&](int x, int y) { return static_cast<uint16_t>(first + y * (kSide + 1) + x); };
        // The copy loop is outermost, so equal triangles lie far apart in the index order: on the
        // ground, triangle t and triangle t + 512 coincide. Both searches must then settle the tie
        // for the same one.
        for (int copy = 0; copy < 2; ++copy)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < (height == 0.0f ? kSide : kSide / 2); ++x) {
                    // The two halves of a square share the diagonal from (x, y) to (x + 1, y + 1),
                    // so a ray on it meets both.
                    mesh.Triangle(at(x, y), at(x + 1, y), at(x + 1, y + 1));
                    mesh.Triangle(at(x, y), at(x + 1, y + 1), at(x, y + 1));
                }
    }
    // Triangles naming a vertex past the count never hit.
    mesh.indices.insert(mesh.indices.end(), {0, 1, 60000});
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> whole(0, kSide);
    std::uniform_real_distribution<float> any(-1.0f, kSide + 1.0f);
    for (int r = 0; r < 150; ++r) {
        const float x = static_cast<float>(whole(random)), y = static_cast<float>(whole(random));
        // Straight down onto a grid point, where several triangles meet. The raised floor is
        // reached at t 0.3 and the ground at 0.5, so a search cut to 0.35 can find just the raised
        // one.
        mesh.rays.push_back({{x, y, 5.0f}, {0.0f, 0.0f, -10.0f}});
        // Half a unit further along the edge between two squares. For x 16 this is past the
        // floor's rim and misses.
        mesh.rays.push_back({{x + 0.5f, y, 5.0f}, {0.0f, 0.0f, -10.0f}});
        mesh.rays.push_back({{any(random), any(random), 5.0f}, {any(random) * 0.1f, any(random) * 0.1f, -8.0f}});
        // From below, so the rays meet the other side of the triangles, which is where the culling
        // flag makes a difference.
        mesh.rays.push_back({{any(random), any(random), -3.0f}, {0.0f, 0.0f, 10.0f}});
        // Runs inside the ground's own plane, from x -2 to 18, parallel to its triangles.
        mesh.rays.push_back({{-2.0f, y, 0.0f}, {kSide + 4.0f, 0.0f, 0.0f}});
        // Starts thousands of units away and aims at a point at height 0, reached at t 1. Rounding
        // is coarse at this distance, yet both searches have to agree to the bit.
        mesh.rays.push_back(
            {{x * 900.0f - 7000.0f, y * 700.0f, 5000.0f},
             Vector3(any(random), any(random), 0.0f) - Vector3(x * 900.0f - 7000.0f, y * 700.0f, 5000.0f)});
    }
    return mesh;
}

// Builds a tree over the first triangles of the source. The tree is given a pointer to the proxy,
// so the proxy must outlive it.
std::unique_ptr<TriangleOctree> Build(const TriangleSource& source, uint32_t triangles, TriangleBBProxy& proxy) {
    math3d::BoundingBox bounds;
    bool first = true;
    for (uint32_t t = 0; t < triangles; ++t) {
        math3d::BoundingBox box;
        proxy.GetBoundingBox(box, t);
        // A triangle without a valid box must not stretch the bounds, nor count as the first one.
        if (box.valid == 0)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            // The first valid box replaces the starting bounds instead of being merged with them,
            // so their initial values play no part.
            bounds.min[axis] = first ? box.min[axis] : std::min(bounds.min[axis], box.min[axis]);
            bounds.max[axis] = first ? box.max[axis] : std::max(bounds.max[axis], box.max[axis]);
        }
        first = false;
    }
    // Minimum and maximum were written directly, so the half extents and the valid mark have to be
    // set by hand.
    bounds.halfExtents = (bounds.max - bounds.min) * 0.5f;
    bounds.valid = 1;
    auto tree = std::make_unique<TriangleOctree>(bounds, &proxy);
    for (uint32_t t = 0; t < triangles; ++t)
        tree->Insert(t);
    // Comes after the last insertion, since the layout for the nearest-first search is made here
    // and a later Insert drops it.
    tree->Rebuild(0.3f);
    return tree;
}

struct Found {
    bool hit = false;
    float t = 0.0f;
    uint32_t triangle = 0;
};

// The reference answer. The callback reports through found.t and found.triangle, which start as
// the search limit and as an index no triangle here has.
Found OctantWalk(const TriangleOctree& tree, const TriangleSource& source, const Segment& ray, float t, bool cull) {
    Found found{false, t, 0xFFFFFFFFu};
    HitCallBack<0> callback(source, ray, found.t, found.triangle, cull);
    TriangleOctree::QueryContext context{&callback, &ray, t};
    tree.RayQuery(context);
    found.hit = callback.IsHit();
    return found;
}

// Starts from the same values as OctantWalk, so the two results can be compared field by field on
// a miss as well.
Found Nearest(const TriangleOctree& tree, const TriangleSource& source, const Segment& ray, float t, bool cull) {
    Found found{false, t, 0xFFFFFFFFu};
    found.hit = ClosestTriangleHit(tree, source, ray, found.t, found.triangle, cull);
    return found;
}

// Stricter than ==: 0.0f and -0.0f differ, while equal NaN patterns match.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every ray, at the full length and a shortened one, with and without back-face culling.
int ExpectSameHits(const Mesh& mesh, const std::string& name) {
    const TriangleSource source = mesh.Source();
    TriangleBBProxy proxy(source);
    const auto triangles = static_cast<uint32_t>(mesh.indices.size() / 3);
    const std::unique_ptr<TriangleOctree> tree = Build(source, triangles, proxy);
    // Without the layout the search would fall back to the octant walk, and the comparison would
    // set the walk against itself.
    EXPECT_TRUE(tree->HasNearestLayout()) << name;
    int hits = 0;
    for (size_t r = 0; r < mesh.rays.size(); ++r) {
        for (float t : {1.0f, 0.35f}) {
            for (bool cull : {false, true}) {
                const Found walked = OctantWalk(*tree, source, mesh.rays[r], t, cull);
                const Found nearest = Nearest(*tree, source, mesh.rays[r], t, cull);
                EXPECT_EQ(nearest.hit, walked.hit) << name << " ray " << r << " t " << t << " cull " << cull;
                EXPECT_EQ(nearest.triangle, walked.triangle) << name << " ray " << r << " t " << t << " cull " << cull;
                EXPECT_TRUE(SameBits(nearest.t, walked.t))
                    << name << " ray " << r << ": " << nearest.t << " against " << walked.t;
                // Counts the hits over all combinations. The callers ask for a minimum, so a run
                // in which both searches miss everything does not pass.
                hits += walked.hit ? 1 : 0;
            }
        }
    }
    return hits;
}

TEST(ClosestTriangleHit, AgreesWithTheOctantWalkOnDenseLattices) {
    // From sparse to crowded: 20000 triangles share the 1331 cells, about 15 in each, so many
    // candidates lie close together along a ray.
    for (const auto& [seed, triangles] : {std::pair{11u, 300}, std::pair{12u, 3000}, std::pair{13u, 20000}}) {
        const int hits = ExpectSameHits(Lattice(seed, triangles), "lattice " + std::to_string(seed));
        EXPECT_GT(hits, 100) << seed;
    }
}

TEST(ClosestTriangleHit, AgreesWithTheOctantWalkOnEqualAndCoplanarFloors) {
    for (uint32_t seed : {21u, 22u}) {
        const int hits = ExpectSameHits(Floors(seed), "floors " + std::to_string(seed));
        EXPECT_GT(hits, 500) << seed;
    }
}

// Without a layout (an insertion after the rebuild, or before any) and for rays the slabs cannot
// follow, the octant walk answers.
TEST(ClosestTriangleHit, FallsBackToTheOctantWalk) {
    const Mesh mesh = Lattice(31, 500);
    const TriangleSource source = mesh.Source();
    TriangleBBProxy proxy(source);
    // Leaves out the last of the 500 triangles, so that inserting it below comes after the rebuild
    // and takes the layout away.
    std::unique_ptr<TriangleOctree> tree = Build(source, 499, proxy);
    ASSERT_TRUE(tree->HasNearestLayout());
    tree->Insert(499);
    EXPECT_FALSE(tree->HasNearestLayout());
    for (size_t r = 0; r < 50; ++r) {
        const Found walked = OctantWalk(*tree, source, mesh.rays[r], 1.0f, false);
        const Found nearest = Nearest(*tree, source, mesh.rays[r], 1.0f, false);
        EXPECT_EQ(nearest.triangle, walked.triangle) << r;
        EXPECT_TRUE(SameBits(nearest.t, walked.t)) << r;
    }
    // Brings the layout back, so that the rays below fall back because of their own values and not
    // for lack of a layout.
    tree->Rebuild(0.3f);
    EXPECT_TRUE(tree->HasNearestLayout());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // A NaN in the origin, an infinite limit and a limit of zero. The last two use an ordinary
    // ray, so the limit alone is what is unusual.
    for (const auto& [ray, t] : {std::pair{Segment{{nan, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}, 1.0f},
                                 std::pair{Segment{{0.0f, 0.0f, -5.0f}, {3.0f, 4.0f, 20.0f}}, infinity},
                                 std::pair{Segment{{0.0f, 0.0f, -5.0f}, {3.0f, 4.0f, 20.0f}}, 0.0f}}) {
        const Found walked = OctantWalk(*tree, source, ray, t, false);
        const Found nearest = Nearest(*tree, source, ray, t, false);
        EXPECT_EQ(nearest.hit, walked.hit);
        EXPECT_EQ(nearest.triangle, walked.triangle);
        EXPECT_TRUE(SameBits(nearest.t, walked.t)) << nearest.t << " against " << walked.t;
    }
}

}  // namespace
}  // namespace zubo::world::testing
