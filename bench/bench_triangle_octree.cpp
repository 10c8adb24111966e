// The sub-mesh triangle octree: its build and its closest-hit queries on 10,000 and 1,000,000
// triangles, against Bullet's btBvhTriangleMeshShape (libbullet-dev) and Embree's scene
// (libembree-dev) on the same triangles and rays (the model tests' peers).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/world/model/octree.h"
#include "engine/world/model/triangle_hits.h"
#include "tests/engine/world/model/triangle_peers.h"

namespace {

using zubo::Segment;
using zubo::Vector3;
using zubo::world::ClosestTriangleHit;
using zubo::world::TriangleBBProxy;
using zubo::world::TriangleOctree;
using zubo::world::TriangleSource;
using zubo::world::testing::BulletTriangles;
using zubo::world::testing::EmbreeTriangles;

// 40 cubed is 64,000 vertices, which a 16-bit index can still number. A side of 41 would give
// 68,921, and the cast to uint16_t would wrap.
constexpr int kSide = 40;
constexpr int kRays = 1000;

// Small triangles over the cells of a 40 x 40 x 40 lattice (16-bit indices), each on three corners
// of one random cell; rays from around the lattice through it.
struct Mesh {
    explicit Mesh(int triangles) {
        // The fixed seed makes repeated runs of one build time the same triangles and rays.
        std::mt19937 random(20261219);
        // Neighbours stand 1 apart, so a shift of up to 0.3 each leaves them at least 0.4 apart
        // and no two corners of a cell can meet.
        std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
        // x runs fastest, then y, then z. The index formula further down relies on this order, so
        // the two must change together.
        for (int z = 0; z < kSide; ++z)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    positions.insert(positions.end(), {x + jitter(random), y + jitter(random), z + jitter(random)});
        // Cells stop at 38 because a corner may add 1, and 39 is the last lattice position on an
        // axis.
        std::uniform_int_distribution<int> cell(0, kSide - 2);
        std::uniform_int_distribution<int> corner(0, 7);
        for (int t = 0; t < triangles; ++t) {
            const int x = cell(random), y = cell(random), z = cell(random);
            int picked[3] = {corner(random), 0, 0};
            // Corners are drawn again until all three differ, so no triangle uses a vertex twice.
            do {
                picked[1] = corner(random);
            } while (picked[1] == picked[0]);
            do {
                picked[2] = corner(random);
            } while (picked[2] == picked[0] || picked[2] == picked[1]);
            for (int c : picked) {
                // The three bits of c choose the near or far side in x, y and z. Corner 5 of cell
                // (1, 2, 3) is vertex (2, 2, 4), with index (4 * 40 + 2) * 40 + 2 = 6482.
                const int vx = x + (c & 1), vy = y + ((c >> 1) & 1), vz = z + ((c >> 2) & 1);
                indices.push_back(static_cast<uint16_t>((vz * kSide + vy) * kSide + vx));
            }
        }
        std::uniform_real_distribution<float> around(-20.0f, 60.0f);
        std::uniform_real_distribution<float> inside(0.0f, kSide - 1.0f);
        for (int r = 0; r < kRays; ++r) {
            const Vector3 from(around(random), around(random), -20.0f);
            const Vector3 to(inside(random), inside(random), inside(random));
            // The second value is an offset from the start, not an end point. Doubling it puts the
            // target halfway along: a target at z 0 gives an end at z 20, and one at z 39 an end
            // at z 98.
            rays.push_back({from, (to - from) * 2.0f});
        }
        // Taken only after the last insertion, since a growing vector moves its storage. The
        // pointers refer to this object's vectors, so a copied Mesh would still point into the
        // first one.
        source.positions = positions.data();
        source.vertexCount = static_cast<uint32_t>(positions.size() / 3);
        source.indices = indices.data();
    }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(indices.size() / 3); }
    zubo::math3d::BoundingBox Bounds() const {
        // The centre is the middle of positions 0 to 39. With jitter a vertex lies at most 19.8
        // from it on an axis, within the 20 given here.
        return zubo::math3d::BoundingBox::FromCenter(Vector3(19.5f, 19.5f, 19.5f), Vector3(20.0f, 20.0f, 20.0f));
    }

    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<Segment> rays;
    TriangleSource source;
};

// The first call builds both meshes, whichever is asked for. Callers fetch theirs before the timed
// loop, so that cost stays out of the results. Any count other than 10000 gets the large mesh.
const Mesh& MeshOf(int triangles) {
    static const Mesh small(10000);
    static const Mesh large(1000000);
    return triangles == 10000 ? small : large;
}

// The tree is given the proxy's address, so the caller must keep the proxy alive longer than the
// tree. All triangles go in by number first, and one Rebuild follows.
std::unique_ptr<TriangleOctree> BuildOctree(const Mesh& mesh, TriangleBBProxy& proxy) {
    auto tree = std::make_unique<TriangleOctree>(mesh.Bounds(), &proxy);
    for (uint32_t t = 0; t < mesh.TriangleCount(); ++t)
        tree->Insert(t);
    tree->Rebuild(0.3f);
    return tree;
}

void BM_OctreeBuild(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TriangleBBProxy proxy(mesh.source);
        // The returned tree is a temporary that ends with this statement, so its destruction is
        // timed too, and it goes before the proxy it refers to.
        benchmark::DoNotOptimize(BuildOctree(mesh, proxy));
    }
    state.SetItemsProcessed(state.iterations() * mesh.TriangleCount());
}

void BM_BulletBvhBuild(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    // An unnamed temporary is built and destroyed in each pass, so teardown counts here as it does
    // for the octree.
    for (auto _ : state)
        BulletTriangles(mesh.positions, mesh.indices);
    state.SetItemsProcessed(state.iterations() * mesh.TriangleCount());
}

void BM_EmbreeBuild(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        EmbreeTriangles(mesh.positions, mesh.indices);
    state.SetItemsProcessed(state.iterations() * mesh.TriangleCount());
}

void BM_OctreeClosestHits(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    TriangleBBProxy proxy(mesh.source);
    const std::unique_ptr<TriangleOctree> tree = BuildOctree(mesh, proxy);
    for (auto _ : state) {
        for (const Segment& ray : mesh.rays) {
            // The query takes both by reference, so they are set again for every ray. Otherwise
            // one ray's result would be the next one's starting value.
            float t = 1.0f;
            uint32_t triangle = 0;
            ClosestTriangleHit(*tree, mesh.source, ray, t, triangle, false);
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_BulletClosestHits(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    // Built ahead of the loop, so only the queries are timed.
    const BulletTriangles bullet(mesh.positions, mesh.indices);
    for (auto _ : state) {
        for (const Segment& ray : mesh.rays)
            benchmark::DoNotOptimize(bullet.Raycast(ray, false).t);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_EmbreeClosestHits(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    const EmbreeTriangles embree(mesh.positions, mesh.indices);
    for (auto _ : state) {
        for (const Segment& ray : mesh.rays)
            benchmark::DoNotOptimize(embree.Intersect(ray).t);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}

// Each argument is a triangle count passed to MeshOf, which knows just these two sizes.
BENCHMARK(BM_OctreeBuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletBvhBuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbreeBuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OctreeClosestHits)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletClosestHits)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbreeClosestHits)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
