// A scene view's frame over 10,000 visible models in 100 basket keys (its rendering query, the
// instancing front end's filter and basket assignment, the light processor), with every model unchanged
// and with every model changed; a reflection's front end over the same models emptied and filled again
// each frame against kept from frame to frame; and a kind-2 basket's FillInstanceData for 10,000 members
// against a memcpy of the same 480,000 bytes into the same instance stream.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/vertex/instance_data_mgr.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/world/lighting/forward_light_processor.h"
#include "engine/world/model_objects/model_instance_basket.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/view_test_support.h"

namespace {

using zubo::world::ModelInstanceBasket;
using zubo::world::ModelInstanceRenderer;
using zubo::world::testing::ViewModel;

constexpr int kModels = 10000;
constexpr int kKeys = 100;

// Whole static models drawn instanced: one kind-2 basket per key.
void UseInstancedBaskets() {
    zubo::world::WorldSwitches& switches = zubo::world::GetWorldSwitches();
    switches.subMeshBatching = false;
    switches.mergeStaticModel = true;
    switches.hardwareInstancing = true;
    switches.shaderInstancing = false;
}

std::vector<std::unique_ptr<ViewModel>> MakeModels(int keys) {
    std::vector<std::unique_ptr<ViewModel>> models;
    for (int i = 0; i < kModels; ++i) {
        auto model = std::make_unique<ViewModel>("m");
        model->wholeKey = 0x1000 + static_cast<uint64_t>(i % keys);
        model->channelMask = zubo::world::ForwardLightProcessor::kNoLightsMask;
        model->world.m[3][0] = static_cast<float>(i);
        models.push_back(std::move(model));
    }
    return models;
}

void ViewFrame(benchmark::State& state, bool changed) {
    UseInstancedBaskets();
    std::vector<std::unique_ptr<ViewModel>> models = MakeModels(kKeys);
    ModelInstanceRenderer frontEnd;
    zubo::world::testing::ViewScene scene;
    scene.frontEnd = &frontEnd;
    for (auto& model : models) {
        model->changed = changed;
        scene.offered.push_back(model.get());
    }
    zubo::world::RenderView view(zubo::world::RenderViewDesc{});
    view.SetScene(&scene);
    zubo::render::CameraBase camera(zubo::render::DepthRange::MinusOneToOne, nullptr);
    view.SetCamera(&camera);
    view.Update();
    if (frontEnd.GetMemberCount() != kModels || frontEnd.GetBasketCount(ModelInstanceRenderer::kInstanceKind) != kKeys)
        state.SkipWithError("the models are not in their baskets");
    for (auto _ : state) {
        view.Update();
        benchmark::DoNotOptimize(frontEnd.GetMemberCount());
    }
    state.SetItemsProcessed(state.iterations() * kModels);
    frontEnd.Refresh(true);
}

void BM_ViewFrameOfUnchangedModels(benchmark::State& state) { ViewFrame(state, false); }
BENCHMARK(BM_ViewFrameOfUnchangedModels)->Unit(benchmark::kMicrosecond);

void BM_ViewFrameOfChangedModels(benchmark::State& state) { ViewFrame(state, true); }
BENCHMARK(BM_ViewFrameOfChangedModels)->Unit(benchmark::kMicrosecond);

// A reflection's front end over the same unchanged models, each frame offered all of them: emptied and
// filled again, against kept and swept of what was not offered.
void ReflectionFrame(benchmark::State& state, bool kept) {
    UseInstancedBaskets();
    std::vector<std::unique_ptr<ViewModel>> models = MakeModels(kKeys);
    ModelInstanceRenderer frontEnd;
    for (auto _ : state) {
        frontEnd.Refresh(!kept);
        for (auto& model : models)
            frontEnd.AddModel(model.get());
        if (kept)
            frontEnd.TakeOutUnoffered();
        frontEnd.PrepareBaskets();
        benchmark::DoNotOptimize(frontEnd.GetMemberCount());
    }
    if (frontEnd.GetMemberCount() != kModels)
        state.SkipWithError("the models are not in their baskets");
    state.SetItemsProcessed(state.iterations() * kModels);
    frontEnd.Refresh(true);
}

void BM_ReflectionFrameEmptiedAndRefilled(benchmark::State& state) { ReflectionFrame(state, false); }
BENCHMARK(BM_ReflectionFrameEmptiedAndRefilled)->Unit(benchmark::kMicrosecond);

void BM_ReflectionFrameKept(benchmark::State& state) { ReflectionFrame(state, true); }
BENCHMARK(BM_ReflectionFrameKept)->Unit(benchmark::kMicrosecond);

// A pooled instance-data holder of a new frame, as a basket's draw takes it.
zubo::render::IInstanceInfo* FrameHolder() {
    zubo::render::InstanceDataMgr::Instance().BeginFrame();
    zubo::render::InstanceInfoMgr::Instance().EndFrame();
    return zubo::render::InstanceInfoMgr::Instance().Create(true);
}

void BM_FillInstanceData(benchmark::State& state) {
    UseInstancedBaskets();
    std::vector<std::unique_ptr<ViewModel>> models = MakeModels(1);
    ModelInstanceRenderer frontEnd;
    for (auto& model : models)
        frontEnd.AddModel(model.get());
    ModelInstanceBasket* basket = frontEnd.FindBasket(ModelInstanceRenderer::kInstanceKind, 0x1000);
    if (basket == nullptr || basket->GetMembers().size() != kModels) {
        state.SkipWithError("no basket of every model");
        return;
    }
    for (auto _ : state) {
        zubo::render::IInstanceInfo* holder = FrameHolder();
        if (!basket->FillInstanceData(*holder))
            state.SkipWithError("the holder took no records");
        benchmark::DoNotOptimize(holder->GetStreamData(ModelInstanceBasket::kInstanceStream));
    }
    state.SetBytesProcessed(state.iterations() * kModels * ModelInstanceBasket::kMatrixRecordSize);
    frontEnd.Refresh(true);
}
BENCHMARK(BM_FillInstanceData)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheRecords(benchmark::State& state) {
    const std::vector<uint8_t> records(size_t{kModels} * ModelInstanceBasket::kMatrixRecordSize, 1);
    for (auto _ : state) {
        zubo::render::IInstanceInfo* holder = FrameHolder();
        holder->SetInstancingType(ModelInstanceBasket::kTypePrs);
        void* data = nullptr;
        holder->AllocStream(ModelInstanceBasket::kInstanceStream, ModelInstanceBasket::kMatrixRecordSize, kModels,
                            &data);
        if (data == nullptr)
            state.SkipWithError("the holder took no records");
        else
            std::memcpy(data, records.data(), records.size());
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_MemcpyOfTheRecords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
