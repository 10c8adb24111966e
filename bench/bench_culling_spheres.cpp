// The scene's culling-sphere walk of a view (frustum test of the first list and delivery to a query) over
// 10,000 and 200,000 spheres, against Bullet's btDbvt (libbullet-dev) culling the spheres' boxes by the
// same six planes with collideKDOP, the culling btDbvtBroadphase offers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/math3d/frustum.h"
#include "engine/world/space/culling_sphere_set.h"
#include "engine/world/space/i_query.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"

namespace {

using zubo::Matrix;
using zubo::Vector3;
using zubo::math3d::Frustum;
using zubo::world::CullingSphereSet;
using zubo::world::ISpaceObject;
using zubo::world::SpaceNode;
using zubo::world::SpatialEntry;

class Drawn final : public zubo::world::SpaceObject<ISpaceObject> {
public:
    int32_t GetType() const override { return zubo::world::kModelObject; }
};

class CountingQuery final : public zubo::world::IQuery {
public:
    void Visit(ISpaceObject*) override { ++visited; }
    uint32_t SetTypeMask(uint32_t mask) override { return mask; }
    void OnCulled(ISpaceObject*) override { ++culled; }
    size_t visited = 0;
    size_t culled = 0;
};

// collideKDOP calls Process once for each leaf it keeps, including the leaves of a subtree found
// wholly inside the planes, so kept counts boxes and not tree nodes.
struct CountingCollide final : btDbvt::ICollide {
    void Process(const btDbvtNode*) override { ++kept; }
    size_t kept = 0;
};

struct Sphere {
    Vector3 center;
    float radius;
};

// Spheres over a 2,000-unit square of world, a camera in its middle looking along +z with a 60-degree
// view 500 units deep.
std::vector<Sphere> MakeSpheres(int count) {
    // A fixed seed makes both benchmarks cull the same spheres for the same count.
    std::mt19937 random(20261219);
    std::uniform_real_distribution<float> ground(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> height(0.0f, 40.0f);
    std::uniform_real_distribution<float> size(0.5f, 8.0f);
    std::vector<Sphere> spheres(count);
    for (Sphere& sphere : spheres)
        sphere = {Vector3(ground(random), height(random), ground(random)), size(random)};
    return spheres;
}

Frustum MakeFrustum() {
    const float nearClip = 1.0f, farClip = 500.0f, y = 1.0f / std::tan(0.5236f), aspect = 16.0f / 9.0f;
    const Matrix projection(y / aspect, 0, 0, 0, 0, y, 0, 0, 0, 0, (farClip + nearClip) / (farClip - nearClip), 1, 0, 0,
                            -2.0f * farClip * nearClip / (farClip - nearClip), 0);
    // Translation sits in the last row, for row vectors, which is why view comes before projection
    // in the product below. Moving the world by -20 puts the camera at height 20, the middle of
    // the spheres' 0 to 40.
    const Matrix view(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -20, 0, 1);
    Frustum frustum;
    frustum.BuildFromMatrices(Matrix::Identity(), view * projection);
    return frustum;
}

// The set with one node and object per sphere, as a scene holds them.
struct SphereScene {
    explicit SphereScene(const std::vector<Sphere>& spheres) {
        for (const Sphere& sphere : spheres) {
            SpaceNode* node = SpaceNode::Create(nullptr);
            node->AttachObject(new Drawn);
            // Add returns the entry to fill in. Its pointer is used only here, before the next
            // Add.
            SpatialEntry* entry = set.Add(node->GetObject());
            entry->center = sphere.center;
            entry->radius = sphere.radius;
            nodes.push_back(node);
        }
    }
    // Each node lets go of its entry before it is released. The set is a member, so it is
    // destroyed after this body and still exists while the nodes go.
    ~SphereScene() {
        for (SpaceNode* node : nodes) {
            node->SetSpatialEntry(nullptr);
            node->Release();
        }
    }
    CullingSphereSet set;
    std::vector<SpaceNode*> nodes;
};

void BM_CullingSphereFrustumWalk(benchmark::State& state) {
    SphereScene scene(MakeSpheres(static_cast<int>(state.range(0))));
    const Frustum frustum = MakeFrustum();
    CountingQuery query;
    for (auto _ : state) {
        // Reset for each pass, so the "kept" counter below shows one walk and not the sum of them
        // all.
        query.visited = 0;
        // The frustum test and the delivery name the same list, and the test has to run first for
        // its outcome to be what is delivered.
        scene.set.TestFrustum(frustum, CullingSphereSet::kFirstList);
        scene.set.Deliver(query, CullingSphereSet::kFirstList);
        benchmark::DoNotOptimize(query.visited);
    }
    state.counters["kept"] = static_cast<double>(query.visited);
    // Counts the spheres tested, kept or not, so the rates of both benchmarks stay comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BulletDbvtFrustumCull(benchmark::State& state) {
    const std::vector<Sphere> spheres = MakeSpheres(static_cast<int>(state.range(0)));
    btDbvt tree;
    for (const Sphere& sphere : spheres) {
        const btVector3 center(sphere.center.x, sphere.center.y, sphere.center.z);
        // The box reaches one radius along each axis. It encloses the sphere with room at the
        // corners, so a box may touch the view where its sphere does not, and the two "kept"
        // counters can differ.
        const btVector3 extent(sphere.radius, sphere.radius, sphere.radius);
        // The leaf carries no data because the visitor only counts.
        tree.insert(btDbvtVolume::FromCE(center, extent), nullptr);
    }
    // Rebuilds the tree from the top once all boxes are in, outside the timing, so the walk is
    // measured on a tree of better quality than inserts alone leave.
    tree.optimizeTopDown();
    const Frustum frustum = MakeFrustum();
    btVector3 normals[6];
    btScalar offsets[6];
    for (int i = 0; i < 6; ++i) {
        const zubo::math3d::Plane& plane = frustum.planes[i];
        normals[i] = btVector3(plane.normal.x, plane.normal.y, plane.normal.z);
        // btDbvt keeps n . x + o >= 0; the engine's planes keep n . x - d >= 0.
        offsets[i] = -plane.d;
    }
    CountingCollide collide;
    for (auto _ : state) {
        collide.kept = 0;
        btDbvt::collideKDOP(tree.m_root, normals, offsets, 6, collide);
        benchmark::DoNotOptimize(collide.kept);
    }
    state.counters["kept"] = static_cast<double>(collide.kept);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_CullingSphereFrustumWalk)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletDbvtFrustumCull)->Arg(10000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
