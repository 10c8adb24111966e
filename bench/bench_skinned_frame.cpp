// The frame update of 1,000 skinned models playing a walk, with distance-based frame skipping on and
// off: with the thresholds set and no camera to measure by, every model sits in the lowest band and
// evaluates its pose on every other frame. The skip ratio (frames whose pose was not evaluated) is
// reported as a counter. The model fixtures are the world tests' own, written again here.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/skinned_model_world.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/effects/world_controller.h"

namespace {

constexpr int kModels = 1000;
uint32_t g_frame = 0;

void SkinnedFrames(benchmark::State& state, bool skipping) {
    using namespace zubo;
    const bench::SkinnedModelWorld modelWorld{ZUBO_MODEL_FIXTURES};
    world::ModelSkeletal::SetFrameCounter([] { return g_frame; });
    world::WorldController::Instance().SetAnimSkipThresholds({0.4f, 0.3f, 0.2f, 0.1f});
    std::vector<world::ModelSkeletal*> models;
    for (int i = 0; i < kModels; ++i) {
        auto* model = dynamic_cast<world::ModelSkeletal*>(
            world::ModelFactory::Instance().CreateModelFromFile("skin_body.gim", false));
        if (model == nullptr) {
            state.SkipWithError("skin_body.gim did not load");
            return;
        }
        model->EnableFrameSkipping(skipping);
        world::AnimationComponent& animation = *model->GetAnimation();
        animation.PlayAnimation(animation.FindAnimation("Walk"), 0.0f, 0, 0.0f, 4, 1.0f, 1);
        models.push_back(model);
    }
    for (auto _ : state) {
        ++g_frame;
        for (world::ModelSkeletal* model : models)
            model->Update();
    }
    // Untimed: the share of model frames whose pose was not evaluated.
    int64_t evaluated = 0;
    constexpr int kSampleFrames = 30;
    for (int frame = 0; frame < kSampleFrames; ++frame) {
        ++g_frame;
        for (world::ModelSkeletal* model : models) {
            const Matrix before = model->GetMesh(0)->GetSkinMatrices()[0];
            model->Update();
            evaluated += model->GetMesh(0)->GetSkinMatrices()[0] == before ? 0 : 1;
        }
    }
    state.counters["skip_ratio"] = 1.0 - static_cast<double>(evaluated) / (kSampleFrames * kModels);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kModels);
    for (world::ModelSkeletal* model : models)
        model->Release();
    world::WorldController::Instance().SetAnimSkipThresholds({});
    world::ModelSkeletal::SetFrameCounter(nullptr);
}

void BM_SkinnedFramesSkippingOn(benchmark::State& state) { SkinnedFrames(state, true); }
void BM_SkinnedFramesSkippingOff(benchmark::State& state) { SkinnedFrames(state, false); }
BENCHMARK(BM_SkinnedFramesSkippingOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinnedFramesSkippingOff)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
