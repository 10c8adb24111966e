// The sub-mesh triangle octree: its build and its closest-hit queries on 10,000 and 1,000,000
// triangles, against Bullet's btBvhTriangleMeshShape (libbullet-dev) and Embree's scene
// (libembree-dev) on the same triangles and rays.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/world/model/octree.h"
#include "engine/world/model/triangle_hits.h"

namespace {

using zubo::Segment;
using zubo::Vector3;
using zubo::world::HitCallBack;
using zubo::world::TriangleBBProxy;
using zubo::world::TriangleOctree;
using zubo::world::TriangleSource;

constexpr int kSide = 40;
constexpr int kRays = 1000;

// Small triangles over the cells of a 40 x 40 x 40 lattice (16-bit indices), each on three corners
// of one random cell; rays from around the lattice through it.
struct Mesh {
    explicit Mesh(int triangles) {
        std::mt19937 random(20261219);
        std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
        for (int z = 0; z < kSide; ++z)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    positions.insert(positions.end(), {x + jitter(random), y + jitter(random), z + jitter(random)});
        std::uniform_int_distribution<int> cell(0, kSide - 2);
        std::uniform_int_distribution<int> corner(0, 7);
        for (int t = 0; t < triangles; ++t) {
            const int x = cell(random), y = cell(random), z = cell(random);
            int picked[3] = {corner(random), 0, 0};
            do {
                picked[1] = corner(random);
            } while (picked[1] == picked[0]);
            do {
                picked[2] = corner(random);
            } while (picked[2] == picked[0] || picked[2] == picked[1]);
            for (int c : picked) {
                const int vx = x + (c & 1), vy = y + ((c >> 1) & 1), vz = z + ((c >> 2) & 1);
                indices.push_back(static_cast<uint16_t>((vz * kSide + vy) * kSide + vx));
            }
        }
        std::uniform_real_distribution<float> around(-20.0f, 60.0f);
        std::uniform_real_distribution<float> inside(0.0f, kSide - 1.0f);
        for (int r = 0; r < kRays; ++r) {
            const Vector3 from(around(random), around(random), -20.0f);
            const Vector3 to(inside(random), inside(random), inside(random));
            rays.push_back({from, (to - from) * 2.0f});
        }
        source.positions = positions.data();
        source.vertexCount = static_cast<uint32_t>(positions.size() / 3);
        source.indices = indices.data();
    }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(indices.size() / 3); }
    zubo::math3d::BoundingBox Bounds() const {
        return zubo::math3d::BoundingBox::FromCenter(Vector3(19.5f, 19.5f, 19.5f), Vector3(20.0f, 20.0f, 20.0f));
    }

    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<Segment> rays;
    TriangleSource source;
};

const Mesh& MeshOf(int triangles) {
    static const Mesh small(10000);
    static const Mesh large(1000000);
    return triangles == 10000 ? small : large;
}

std::unique_ptr<TriangleOctree> BuildOctree(const Mesh& mesh, TriangleBBProxy& proxy) {
    auto tree = std::make_unique<TriangleOctree>(mesh.Bounds(), &proxy);
    for (uint32_t t = 0; t < mesh.TriangleCount(); ++t)
        tree->Insert(t);
    tree->Rebuild(0.3f);
    return tree;
}

struct BulletMesh {
    explicit BulletMesh(const Mesh& mesh) : indices(mesh.indices.begin(), mesh.indices.end()) {
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh.TriangleCount()), indices.data(), 3 * sizeof(int),
            static_cast<int>(mesh.positions.size() / 3), const_cast<float*>(mesh.positions.data()), 3 * sizeof(float));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    }
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

class BulletClosest final : public btTriangleRaycastCallback {
public:
    BulletClosest(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_None) {}
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override { return fraction; }
};

struct EmbreeScene {
    explicit EmbreeScene(const Mesh& mesh) {
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), mesh.positions.size() / 3));
        std::copy(mesh.positions.begin(), mesh.positions.end(), vertices);
        auto* triangles = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), mesh.TriangleCount()));
        std::copy(mesh.indices.begin(), mesh.indices.end(), triangles);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
    }
    ~EmbreeScene() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    RTCDevice device;
    RTCScene scene;
};

void BM_OctreeBuild(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TriangleBBProxy proxy(mesh.source);
        benchmark::DoNotOptimize(BuildOctree(mesh, proxy));
    }
    state.SetItemsProcessed(state.iterations() * mesh.TriangleCount());
}

void BM_BulletBvhBuild(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BulletMesh(mesh).shape.get());
    state.SetItemsProcessed(state.iterations() * mesh.TriangleCount());
}

void BM_EmbreeBuild(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EmbreeScene(mesh).scene);
    state.SetItemsProcessed(state.iterations() * mesh.TriangleCount());
}

void BM_OctreeClosestHits(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    TriangleBBProxy proxy(mesh.source);
    const std::unique_ptr<TriangleOctree> tree = BuildOctree(mesh, proxy);
    for (auto _ : state) {
        for (const Segment& ray : mesh.rays) {
            float t = 1.0f;
            uint32_t triangle = 0;
            HitCallBack<0> callback(mesh.source, ray, t, triangle, false);
            TriangleOctree::QueryContext context{&callback, &ray, 1.0f};
            tree->RayQuery(context);
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_BulletClosestHits(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    const BulletMesh bullet(mesh);
    for (auto _ : state) {
        for (const Segment& ray : mesh.rays) {
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z);
            BulletClosest callback(from, to);
            bullet.shape->performRaycast(&callback, from, to);
            benchmark::DoNotOptimize(callback.m_hitFraction);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_EmbreeClosestHits(benchmark::State& state) {
    const Mesh& mesh = MeshOf(static_cast<int>(state.range(0)));
    const EmbreeScene embree(mesh);
    for (auto _ : state) {
        for (const Segment& ray : mesh.rays) {
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            RTCRayHit query{};
            query.ray.org_x = ray.origin.x;
            query.ray.org_y = ray.origin.y;
            query.ray.org_z = ray.origin.z;
            query.ray.dir_x = ray.direction.x;
            query.ray.dir_y = ray.direction.y;
            query.ray.dir_z = ray.direction.z;
            query.ray.tfar = 1.0f;
            query.ray.mask = 0xFFFFFFFFu;
            query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(embree.scene, &context, &query);
            benchmark::DoNotOptimize(query.ray.tfar);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}

BENCHMARK(BM_OctreeBuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletBvhBuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbreeBuild)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OctreeClosestHits)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletClosestHits)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbreeClosestHits)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
