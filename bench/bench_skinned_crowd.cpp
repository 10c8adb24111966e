// A crowd of 100 processor-skinned models of one mesh playing the same walk, one frame of updates:
// without the shared pose cache (every model samples and skins its pose), with it (warmed by one lap of
// the clip, so every frame is read whole from the one entry), and the plain computation of sampling each
// pose once (one model evaluates, the others copy its skinning matrices). The model fixtures are the
// world tests' own, written again here, and the sample's walking figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/skinned_model_world.h"
#include "engine/world/anim/animation_cache.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/world_options.h"

namespace {

constexpr int kModels = 100;

enum class Crowd { kUncached, kCached, kSampledOnce };

void CrowdFrames(benchmark::State& state, Crowd kind, const char* file) {
    using namespace zubo;
    const bench::SkinnedModelWorld modelWorld{ZUBO_MODEL_FIXTURES, ZUBO_SAMPLE_RES};
    world::GetWorldSwitches().cacheAnimation = kind == Crowd::kCached;
    std::vector<world::ModelSkeletal*> models;
    for (int i = 0; i < kModels; ++i) {
        auto* model =
            dynamic_cast<world::ModelSkeletal*>(world::ModelFactory::Instance().CreateModelFromFile(file, false));
        if (model == nullptr) {
            state.SkipWithError("the mesh did not load");
            return;
        }
        world::AnimationComponent& animation = *model->GetAnimation();
        const uint16_t walk = animation.FindAnimation("Walk");
        if (kind == Crowd::kCached) {
            model->SetUpdatedByStep(true);
            model->CacheAnimation(walk);
        }
        animation.PlayAnimation(walk, 0.0f, 0, 0.0f, 4, 1.0f, 1);
        models.push_back(model);
    }
    // One lap and more: every key of the clip has been stored.
    for (int frame = 0; frame < 100; ++frame) {
        for (world::ModelSkeletal* model : models)
            model->Update();
    }
    for (auto _ : state) {
        if (kind == Crowd::kSampledOnce) {
            models[0]->Update();
            const Matrix* skin = models[0]->GetMesh(0)->GetSkinMatrices();
            const uint16_t bones = models[0]->GetMesh(0)->GetBoneCount();
            for (int i = 1; i < kModels; ++i)
                std::copy(skin, skin + bones, models[i]->GetMesh(0)->GetSkinMatrices());
        } else {
            for (world::ModelSkeletal* model : models)
                model->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kModels);
    state.counters["bones"] = models[0]->GetMesh(0)->GetBoneCount();
    for (world::ModelSkeletal* model : models)
        model->Release();
    world::GetWorldSwitches().cacheAnimation = false;
}

void BM_CrowdWithoutPoseCache(benchmark::State& state, const char* file) { CrowdFrames(state, Crowd::kUncached, file); }
void BM_CrowdWithPoseCache(benchmark::State& state, const char* file) { CrowdFrames(state, Crowd::kCached, file); }
void BM_CrowdSampledOnce(benchmark::State& state, const char* file) { CrowdFrames(state, Crowd::kSampledOnce, file); }
// The leg fixture's five bones, and the sample's walking figure.
BENCHMARK_CAPTURE(BM_CrowdWithoutPoseCache, leg, "skin_body.gim")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdWithPoseCache, leg, "skin_body.gim")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdSampledOnce, leg, "skin_body.gim")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdWithoutPoseCache, walker, "character/walker.gim")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdWithPoseCache, walker, "character/walker.gim")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdSampledOnce, walker, "character/walker.gim")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
