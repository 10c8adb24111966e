// Terrain chunks: reading a chunk file of 32 x 32 cells (heights, normals, colours and the triangle tree),
// and the nearest ray hit through the chunk's tree, each beside Bullet's btBvhTriangleMeshShape over the
// same triangles (its tree built, then its own ray traversal).
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/terrain/chunk_grid.h"
#include "engine/terrain/chunk_lod.h"

namespace {

using zubo::Vector3;
using zubo::terrain::ChunkData;
using zubo::terrain::ChunkLod;

// Cells a side, so 33 x 33 = 1,089 vertices and 32 x 32 x 2 = 2,048 triangles.
constexpr int32_t kGrid = 32;

// A chunk file of rolling ground, as the writer writes it.
std::vector<uint8_t> ChunkFile() {
    // A flat chunk is serialised first and its heights are then overwritten in the bytes, so the
    // file's layout comes from the engine's own writer.
    ChunkData flat(0, 0);
    flat.InitFlat(kGrid, 2.0f, 0, 0, 4, "");
    std::vector<uint8_t> bytes;
    flat.Serialise(bytes);
    // Heights follow the version word, the header block (4 + 544 bytes), the geometry tag and its flags.
    const size_t heights = 4 + 4 + 544 + 4 + 4;
    // Both loops include kGrid, as there is one more vertex than cells a side. Row 1, column 2 is
    // vertex 35, at byte 560 + 4 x 35 = 700.
    for (int32_t row = 0; row <= kGrid; ++row) {
        for (int32_t col = 0; col <= kGrid; ++col) {
            // A sine times a cosine times 3 stays within -3 to 3, which the rays' height range
            // relies on.
            const float h = 3.0f * std::sin(col * 0.4f) * std::cos(row * 0.3f);
            std::memcpy(&bytes[heights + 4 * static_cast<size_t>(row * (kGrid + 1) + col)], &h, 4);
        }
    }
    return bytes;
}

// Bullet's index-vertex array points at the caller's numbers and doesn't copy them, so this struct
// owns both arrays. Members are destroyed in reverse order: the shape goes before the mesh it
// points to, and the mesh before its arrays.
struct BulletMesh {
    explicit BulletMesh(const ChunkData& chunk) : positions(chunk.GetPositions()) {
        std::vector<uint16_t> grid;
        zubo::terrain::BuildGridIndices(chunk.GetGridSize(), nullptr, grid);
        // Widened from 16 bits to int, the index type the Bullet array takes; the stride below
        // counts in int as well.
        indices.assign(grid.begin(), grid.end());
        mesh = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                            3 * sizeof(int), static_cast<int>(positions.size() / 3),
                                                            positions.data(), 3 * sizeof(float));
        // The constructor builds the tree, so making a BulletMesh is what BM_BulletTreeBuild
        // times, the copying of positions and indices included. The flag asks for quantised
        // bounds.
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
    std::vector<float> positions;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

class Nearest final : public btTriangleRaycastCallback {
public:
    Nearest(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    // Bullet keeps the returned fraction as its new limit, so a later triangle is reported only if
    // it is hit nearer to the start.
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override {
        nearest = std::min(nearest, static_cast<float>(fraction));
        return fraction;
    }
    // Stays 1, the end of the segment, when nothing is hit.
    float nearest = 1.0f;
};

// Pairs of a start and a displacement, not an end point. Each ray falls from height 10 to -10,
// right through the ground's range of -3 to 3, and drifts at most 6 sideways on each axis. The
// fixed seed gives both ray benchmarks the same 256.
std::vector<std::pair<Vector3, Vector3>> Rays() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 256; ++i)
        rays.push_back(
            {{across(random), 10.0f, across(random)}, {across(random) * 0.2f, -20.0f, across(random) * 0.2f}});
    return rays;
}

void BM_ChunkFileRead(benchmark::State& state) {
    const std::vector<uint8_t> bytes = ChunkFile();
    for (auto _ : state) {
        // A new chunk for each pass, so its construction and destruction are timed along with the
        // read.
        ChunkData chunk(0, 0);
        benchmark::DoNotOptimize(chunk.LoadBytes(bytes, false));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ChunkFileRead);

void BM_BulletTreeBuild(benchmark::State& state) {
    ChunkData chunk(0, 0);
    chunk.LoadBytes(ChunkFile(), false);
    for (auto _ : state) {
        BulletMesh mesh(chunk);
        benchmark::DoNotOptimize(mesh.shape.get());
    }
}
BENCHMARK(BM_BulletTreeBuild);

void BM_ChunkRays(benchmark::State& state) {
    auto data = std::make_unique<ChunkData>(0, 0);
    data->LoadBytes(ChunkFile(), false);
    const ChunkLod chunk(0, 0, std::move(data));
    const auto rays = Rays();
    for (auto _ : state) {
        for (const auto& [start, segment] : rays) {
            // Starts again at the whole segment for each ray, so one ray's result can't shorten
            // the next.
            float fraction = 1.0f;
            benchmark::DoNotOptimize(chunk.HitByRay(start, segment, fraction, nullptr, nullptr));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rays.size()));
}
BENCHMARK(BM_ChunkRays);

void BM_BulletRays(benchmark::State& state) {
    ChunkData chunk(0, 0);
    chunk.LoadBytes(ChunkFile(), false);
    const BulletMesh mesh(chunk);
    const auto rays = Rays();
    for (auto _ : state) {
        for (const auto& [start, segment] : rays) {
            // Bullet wants the end point, so the displacement is added to the start.
            const Vector3 end = start + segment;
            // A new callback for each ray, since the last one's limit has been narrowed by its
            // hits.
            Nearest nearest({start.x, start.y, start.z}, {end.x, end.y, end.z});
            mesh.shape->performRaycast(&nearest, {start.x, start.y, start.z}, {end.x, end.y, end.z});
            benchmark::DoNotOptimize(nearest.nearest);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rays.size()));
}
BENCHMARK(BM_BulletRays);

}  // namespace

BENCHMARK_MAIN();
