// A scene's frame with 10,000 and 100,000 visible objects, each handing one draw item to the scene's context
// (the culling walk, the frustum tests, the context's queues), against adding the same items to a scene
// context directly.
// Run pinned to one core (taskset -c N), with --benchmark_enable_random_interleaving=true to alternate them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/camera_base.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"
#include "tests/support/null_renderer.h"

namespace {

// Render cameras, a main target and scene contexts; the steps are dropped.
class BenchRenderer final : public zubo::testing::NullRenderer {
public:
    BenchRenderer() { zubo::SetEngineInterface(zubo::EngineInterface::kRenderer, static_cast<IRenderer*>(this)); }
    ~BenchRenderer() override { zubo::SetEngineInterface(zubo::EngineInterface::kRenderer, nullptr); }
    zubo::render::ICameraBase* CreateRenderCamera() override {
        return new zubo::render::CameraBase(zubo::render::DepthRange::MinusOneToOne, nullptr);
    }
    void DestroyRenderCamera(zubo::render::ICameraBase* camera) override { delete camera; }
    bool GetMainTargetSize(int32_t* width, int32_t* height) override {
        *width = 1280;
        *height = 720;
        return true;
    }
    zubo::render::ISceneContext* CreateSceneContext() override { return new zubo::render::SceneContext; }
};

class BenchObject final : public zubo::world::VisibleObject<zubo::world::IVisibleObject>,
                          public zubo::world::ISceneDrawable {
public:
    int32_t GetType() const override { return 0x100000; }
    void Submit(zubo::render::ISceneContext& context, const std::vector<zubo::render::ILightBase*>&) override {
        context.AddRenderContext(&item);
    }
    zubo::render::RenderContext item;
};

// A grid of objects ahead of the camera, all within its view: rows of 100 or, for more, of 400 at a tenth
// of the spacing.
zubo::Vector3 PlaceOf(int index, int objects) {
    if (objects <= 10000)
        return {static_cast<float>(index % 100) - 50.0f, static_cast<float>(index / 100) * 0.5f - 25.0f, 400.0f};
    return {static_cast<float>(index % 400) * 0.25f - 50.0f, static_cast<float>(index / 400) * 0.2f - 25.0f, 400.0f};
}

void BM_SceneFrameOfVisibleObjects(benchmark::State& state) {
    const auto kObjects = static_cast<int>(state.range(0));
    BenchRenderer renderer;
    auto scene = std::make_unique<zubo::world::Scene>(0, 0, 0);
    scene->CreateCamera(true);
    for (int i = 0; i < kObjects; ++i) {
        auto* object = new BenchObject;
        scene->AddObject(object);
        object->GetSpaceNode()->SetPosition(PlaceOf(i, kObjects));
        object->GetSpaceNode()->SetBoundingBox(
            zubo::math3d::BoundingBox::FromCenter(PlaceOf(i, kObjects), {0.2f, 0.2f, 0.2f}), zubo::world::kWorldSpace);
    }
    scene->Update();
    scene->Render(0, 0, 0, 1.0f);
    if (scene->GetVisibleObjects().size() != static_cast<size_t>(kObjects))
        state.SkipWithError("not every object is visible");
    for (auto _ : state) {
        scene->Render(0, 0, 0, 1.0f);
        benchmark::DoNotOptimize(scene->GetSceneContext());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    scene.reset();
}
BENCHMARK(BM_SceneFrameOfVisibleObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DrawItemsAddedDirectly(benchmark::State& state) {
    const auto kObjects = static_cast<size_t>(state.range(0));
    zubo::render::SceneContext context;
    std::vector<zubo::render::RenderContext> items(kObjects);
    for (auto _ : state) {
        context.Clear();
        for (zubo::render::RenderContext& item : items)
            context.AddRenderContext(&item);
        benchmark::DoNotOptimize(context.IsEmpty());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DrawItemsAddedDirectly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
