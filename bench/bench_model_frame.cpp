// The frame update of a model that does not change: the update before drawing (nothing to bake, no
// block to make) and the unbatched draw of its sub-meshes, for a static model and for one merged
// with its baked placement. The model fixtures are the world tests' own, written again here.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/world_options.h"
#include "tests/support/null_scene_context.h"

namespace {

class CountingQueue final : public zubo::testing::NullSceneContext {
public:
    void AddRenderContext(zubo::render::RenderContext*) override { ++items; }
    uint64_t items = 0;
};

void FrameUpdate(benchmark::State& state, bool merged) {
    using namespace zubo;
    game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", ZUBO_MODEL_FIXTURES, 0}});
    game::ResFileSystem files{game::FileSystem::Res()};
    files.SetCacheEnabled(false);
    SetEngineInterface(EngineInterface::kResFileSystem, &files);
    world::GetWorldSwitches().mergeStaticModel = merged;
    {
        auto scene = std::make_unique<world::Scene>(0, 0, 0);
        world::Model* model = world::ModelFactory::Instance().CreateModelFromFile("body.gim", false);
        scene->AddObject(model);
        model->RefreshVisibility();
        CountingQueue queue;
        for (auto _ : state) {
            benchmark::DoNotOptimize(model->RefreshVisibility());
            model->Draw(queue, false);
        }
        state.SetItemsProcessed(static_cast<int64_t>(queue.items));
        scene->RemoveObject(model);
        model->GetSpaceNode()->Release();
    }
    world::ModelFactory::Instance().Clear();
    world::MeshDataMgr::Instance().ClearAll();
    SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
    game::FileSystem::Res().Renew();
}

void BM_UnchangedStaticModelFrame(benchmark::State& state) { FrameUpdate(state, false); }
void BM_UnchangedMergedModelFrame(benchmark::State& state) { FrameUpdate(state, true); }
BENCHMARK(BM_UnchangedStaticModelFrame);
BENCHMARK(BM_UnchangedMergedModelFrame);

}  // namespace

BENCHMARK_MAIN();
