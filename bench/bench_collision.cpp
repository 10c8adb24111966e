// The collision module beside plain Bullet: a scene world's ray query against the library's own closest
// ray test on the same world; the triangle meshes the model meshes are built into (vertices placed,
// triangles reversed and coloured, normals, the tree shape) against a tree shape built straight over the
// same arrays; and a collision file of such a mesh loaded into a world (read through the resource file
// system, checked, the tree built again) against the same plain tree build.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <filesystem>
#include <random>
#include <vector>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"

namespace {

using zubo::Vector3;
using namespace zubo::collision;

// A world of 400 boxes and spheres spread over 100 x 100, and rays through it.
struct RayWorld {
    RayWorld() : scene(*static_cast<SceneCol*>(ColSystem::Instance().CreateSceneCol())) {
        std::mt19937 random(182);
        std::uniform_real_distribution<float> place(-50.0f, 50.0f);
        for (int i = 0; i < 400; ++i) {
            IColObject* object =
                i % 2 == 0 ? ColSystem::Instance().CreateBox(1, 1, 1, 0) : ColSystem::Instance().CreateSphere(1, 0);
            object->SetPosition({place(random), place(random) * 0.1f, place(random)});
            object->SetMask(0xFFFF);
            object->SetGroup(1);
            scene.AddObject(object);
            object->Release();
        }
        scene.Step(0);
        for (int i = 0; i < 256; ++i)
            rays.push_back({{place(random), 20, place(random)}, {place(random), -20, place(random)}});
    }
    ~RayWorld() { scene.Destroy(); }

    SceneCol& scene;
    std::vector<std::pair<Vector3, Vector3>> rays;
};

void BM_HitByRay(benchmark::State& state) {
    RayWorld world;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = world.rays[i++ % world.rays.size()];
        benchmark::DoNotOptimize(world.scene.HitByRay(from, to, 0, 0, 0, FilterType::kExclude).IsHit());
    }
}
BENCHMARK(BM_HitByRay);

void BM_PlainRayTest(benchmark::State& state) {
    RayWorld world;
    btDiscreteDynamicsWorld& plain = world.scene.GetDynamicsWorld();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = world.rays[i++ % world.rays.size()];
        const btVector3 a(from.x, from.y, -from.z);
        const btVector3 b(to.x, to.y, -to.z);
        btCollisionWorld::ClosestRayResultCallback callback(a, b);
        plain.rayTest(a, b, callback);
        benchmark::DoNotOptimize(callback.hasHit());
    }
}
BENCHMARK(BM_PlainRayTest);

// A grid of state.range(0) x state.range(0) quads with a colour each.
struct Grid {
    explicit Grid(int side) {
        for (int z = 0; z <= side; ++z) {
            for (int x = 0; x <= side; ++x)
                vertices.push_back({float(x), float((x * 7 + z * 3) % 5) * 0.1f, float(z)});
        }
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                const auto corner = uint16_t(z * (side + 1) + x);
                const auto up = uint16_t(corner + side + 1);
                indices.insert(indices.end(),
                               {corner, uint16_t(corner + 1), up, up, uint16_t(corner + 1), uint16_t(up + 1)});
            }
        }
        colours.assign(vertices.size(), 0x00000010u);
    }
    std::vector<Vector3> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> colours;
};

void BM_ModelMeshBuild(benchmark::State& state) {
    const Grid grid(int(state.range(0)));
    zubo::Matrix placement;
    placement.SetTranslation({3, 0, 4});
    for (auto _ : state) {
        auto* mesh = static_cast<ColMesh*>(ColSystem::Instance().CreateColMesh(0));
        mesh->Reserve(uint32_t(grid.vertices.size()), uint32_t(grid.indices.size() / 3));
        mesh->AddTriangles(grid.vertices.data(), grid.colours.data(), grid.indices.data(),
                           uint32_t(grid.vertices.size()), uint32_t(grid.indices.size() / 3), &placement, 0);
        benchmark::DoNotOptimize(mesh->Build());
        mesh->Release();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.indices.size() / 3));
}
BENCHMARK(BM_ModelMeshBuild)->Arg(32)->Arg(128);

void BM_PlainBvhBuild(benchmark::State& state) {
    const Grid grid(int(state.range(0)));
    std::vector<btVector3> vertices;
    for (const Vector3& v : grid.vertices)
        vertices.emplace_back(v.x + 3, v.y, -(v.z + 4));
    const std::vector<int32_t> indices(grid.indices.begin(), grid.indices.end());
    for (auto _ : state) {
        btIndexedMesh part;
        part.m_numTriangles = int(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int32_t);
        part.m_numVertices = int(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = sizeof(btVector3);
        btTriangleIndexVertexArray array;
        array.addIndexedMesh(part, PHY_INTEGER);
        btBvhTriangleMeshShape shape(&array, true, true);
        benchmark::DoNotOptimize(shape.getOptimizedBvh());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(indices.size() / 3));
}
BENCHMARK(BM_PlainBvhBuild)->Arg(32)->Arg(128)->Arg(224);

// A collision file of the grid (224 x 224 quads: 100352 triangles) in a resource folder of its own.
struct SavedGrid {
    SavedGrid() : folder(std::filesystem::temp_directory_path() / "zubo_bench_collision_files") {
        std::filesystem::create_directories(folder);
        zubo::game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder.string(), 0}});
        resFiles.SetCacheEnabled(false);
        zubo::SetEngineInterface(zubo::EngineInterface::kResFileSystem, &resFiles);
        const Grid grid(224);
        auto* mesh = static_cast<ColMesh*>(ColSystem::Instance().CreateColMesh(0));
        mesh->AddTriangles(grid.vertices.data(), grid.colours.data(), grid.indices.data(),
                           uint32_t(grid.vertices.size()), uint32_t(grid.indices.size() / 3), nullptr, 0);
        mesh->Build();
        auto& scene = *static_cast<SceneCol*>(ColSystem::Instance().CreateSceneCol());
        scene.AddObject(mesh);
        mesh->Release();
        scene.Save((folder / "grid.col").c_str(), false);
        scene.Destroy();
    }
    ~SavedGrid() {
        zubo::SetEngineInterface(zubo::EngineInterface::kResFileSystem, nullptr);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    zubo::game::ResFileSystem resFiles{zubo::game::FileSystem::Res()};
};

// Each world goes after its load, and the registry with it, so every load reads the file.
void BM_CollisionFileLoad(benchmark::State& state) {
    const SavedGrid saved;
    for (auto _ : state) {
        auto& scene = *static_cast<SceneCol*>(ColSystem::Instance().CreateSceneCol());
        scene.Load("grid.col", {0, 0, 0});
        benchmark::DoNotOptimize(scene.GetWorldObjectCount());
        scene.Destroy();
    }
    state.SetItemsProcessed(state.iterations() * 224 * 224 * 2);
}
BENCHMARK(BM_CollisionFileLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
