// The scene's ray hits over 10,000 models (what the scripts' hit_models_by_ray runs: every model of the
// scene, its box and then its triangles) against Embree's closest hit (libembree-dev) on one scene of the
// same world triangles. The plates are the world tests' fixture, written again here.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model/embree_triangles.h"

namespace {

using namespace zubo;

constexpr int kSide = 100;
constexpr float kSpacing = 12.0f;
constexpr int kRays = 64;

// 10,000 plates on a 100 x 100 grid in x and y, a step along z each row, all facing the rays.
class PlateField {
public:
    PlateField() {
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", ZUBO_MODEL_FIXTURES, 0}});
        files.SetCacheEnabled(false);
        SetEngineInterface(EngineInterface::kResFileSystem, &files);
        scene = std::make_unique<world::Scene>(0, 0, 0);
        for (int i = 0; i < kSide * kSide; ++i) {
            world::Model* model = world::ModelFactory::Instance().CreateModelFromFile("plate_near.gim", false);
            scene->AddObject(model);
            model->SetPickable(true);
            auto* node = static_cast<world::SpaceNode*>(model->GetSpaceNode());
            node->SetPosition({(i % kSide) * kSpacing, (i / kSide) * kSpacing, static_cast<float>(i / kSide)});
            node->Flush();
            models.push_back(model);
            const world::MeshVertexData* data = model->GetSegment(0)->GetVertexData();
            const Matrix placement = model->GetWorldMatrix();
            const std::vector<float>& local = data->GetPositions();
            for (size_t v = 0; v + 2 < local.size(); v += 3) {
                const Vector3 w = Vector3(local[v], local[v + 1], local[v + 2]).TransformAffine(placement);
                positions.insert(positions.end(), {w.x, w.y, w.z});
            }
            for (uint16_t index : data->GetIndices())
                indices.push_back(static_cast<uint16_t>(index + 3 * i));
        }
        std::mt19937 random(20261230);
        std::uniform_real_distribution<float> across(0.0f, kSide * kSpacing);
        for (int r = 0; r < kRays; ++r)
            rays.push_back({{across(random), across(random), 500.0f}, {0.0f, 0.0f, -1000.0f}});
    }
    ~PlateField() {
        for (world::Model* model : models) {
            scene->RemoveObject(model);
            model->GetSpaceNode()->Release();
        }
        scene.reset();
        world::ModelFactory::Instance().Clear();
        world::MeshDataMgr::Instance().ClearAll();
        SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
        game::FileSystem::Res().Renew();
    }

    game::ResFileSystem files{game::FileSystem::Res()};
    std::unique_ptr<world::Scene> scene;
    std::vector<world::Model*> models;
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<Segment> rays;
};

void CountHit(world::ISpaceObject*, float, void* userData, int32_t, int32_t) { ++*static_cast<int64_t*>(userData); }

void BM_SceneHitModelsByRay(benchmark::State& state) {
    PlateField field;
    int64_t hits = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Segment& ray = field.rays[next++ % field.rays.size()];
        field.scene->HitModelsByRay({ray.origin, ray.direction}, CountHit, true, nullptr, &hits, true, true);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

// Every plate's three vertices are its own, so the 30,000 of the field fit the meshes' 16-bit indices.
void BM_EmbreeClosestHit(benchmark::State& state) {
    PlateField field;
    const world::testing::EmbreeTriangles peer(field.positions, field.indices);
    size_t next = 0;
    for (auto _ : state) {
        const Segment& ray = field.rays[next++ % field.rays.size()];
        benchmark::DoNotOptimize(peer.Intersect(ray));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SceneHitModelsByRay);
BENCHMARK(BM_EmbreeClosestHit);

}  // namespace

BENCHMARK_MAIN();
