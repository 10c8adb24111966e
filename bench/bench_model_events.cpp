// One frame's event checks of 1,000 skinned models with five script callbacks each (an action key, a
// grouped action key, an animation key, a transit and an end), every model in the frame its walk passed
// "step": the model events' IsReady against a plain loop comparing the same key hashes with the
// frame's fired keys.
#include <Python.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/skinned_model_world.h"
#include "engine/world/python/model_events.h"
#include "engine/utils/hashing.h"
#include "engine/world/model_objects/fired_key.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace {

constexpr int kModels = 1000;

// The set-up both benchmarks share: models stopped at a frame with fired keys, and five events for
// each. If a model fails to load, the lists stay short and the benchmarks skip with an error.
struct Models {
    Models() {
        using namespace zubo;
        // The interpreter is started once and left running, so the second benchmark finds it
        // ready.
        if (!Py_IsInitialized())
            Py_Initialize();
        PyObject* callable =
            PyRun_String("lambda *args: None", Py_eval_input, PyEval_GetBuiltins(), PyEval_GetBuiltins());
        for (int i = 0; i < kModels; ++i) {
            auto* model = dynamic_cast<world::ModelSkeletal*>(
                world::ModelFactory::Instance().CreateModelFromFile("skin_events.gim", false));
            // The cast gives null both for a failed load and for a model of another kind.
            if (model == nullptr)
                break;
            world::AnimationComponent& animation = *model->GetAnimation();
            const uint16_t walk = animation.FindAnimation("Walk");
            animation.PlayAnimation(walk, 0.0f, 0, 250.0f, 4, 1.0f, 1);
            // On to the frame that passes "step".
            for (int frame = 0; frame < 100 && model->GetFiredKeyCount() == 0; ++frame)
                model->Update();
            models.push_back(model);
            auto callback = [&] {
                PyObject* arguments = Py_BuildValue("(Oss)", Py_None, "", "");
                zubo::python::PyCallback made(callable, arguments, nullptr);
                // Py_BuildValue returns a new reference, which this function owns and must drop.
                Py_DECREF(arguments);
                return made;
            };
            events.push_back(std::make_unique<world::ModelActionKeyEvent>(*model, "step", callback(), false));
            // The last argument marks a grouped key: PlainHashLoop compares "feet" with the fired
            // key's group, and "step" with the key itself.
            events.push_back(std::make_unique<world::ModelActionKeyEvent>(*model, "feet", callback(), true));
            events.push_back(std::make_unique<world::ModelAnimKeyEvent>(*model, walk, "kick", callback(), false));
            events.push_back(std::make_unique<world::ModelBeginTransitEvent>(*model, callback()));
            events.push_back(std::make_unique<world::ModelSkeletalEndEvent>(*model, callback(), true));
        }
        // The evaluated callable is a new reference too; this form also accepts null.
        Py_XDECREF(callable);
    }
    ~Models() {
        using namespace zubo;
        // The events were built on the models, so they go before the models are released.
        events.clear();
        for (world::ModelSkeletal* model : models)
            model->Release();
    }
    // As a member it is ready before the constructor's body loads models, and it is destroyed
    // after the destructor's body has released them.
    const zubo::bench::SkinnedModelWorld modelWorld{ZUBO_MODEL_FIXTURES};
    std::vector<zubo::world::ModelSkeletal*> models;
    std::vector<std::unique_ptr<zubo::world::ModelEvent>> events;
};

void ModelEventChecks(benchmark::State& state) {
    Models world;
    if (world.models.size() != kModels) {
        state.SkipWithError("skin_events.gim did not load");
        return;
    }
    int64_t ready = 0;
    for (auto _ : state) {
        // Goes through 5,000 events per pass; the total feeds the counter below, so the calls
        // cannot be dropped.
        for (auto& event : world.events)
            ready += event->IsReady() ? 1 : 0;
    }
    state.counters["ready_per_frame"] = static_cast<double>(ready) / static_cast<double>(state.iterations());
    // Counts models, not events, to match PlainHashLoop.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kModels);
}
BENCHMARK(ModelEventChecks)->Unit(benchmark::kMicrosecond);

// The same comparisons written out: per model, each of the five keys against the frame's fired keys.
void PlainHashLoop(benchmark::State& state) {
    Models world;
    if (world.models.size() != kModels) {
        state.SkipWithError("skin_events.gim did not load");
        return;
    }
    // The names are hashed once outside the timed loop, so it compares integers only.
    const uint32_t step = zubo::common::HashString("step");
    const uint32_t feet = zubo::common::HashString("feet");
    const uint32_t kick = zubo::common::HashString("kick");
    int64_t ready = 0;
    for (auto _ : state) {
        for (zubo::world::ModelSkeletal* model : world.models) {
            const size_t count = model->GetFiredKeyCount();
            for (size_t i = 0; i < count; ++i) {
                const zubo::world::FiredKey* key = model->GetFiredKey(i);
                // Each comparison adds 0 or 1, so a fired key that is "step" in group "feet" adds
                // 2.
                ready += (key->key == step) + (key->group == feet) + (key->key == kick);
            }
            ready += model->IsSkeletalAnimEnded() ? 1 : 0;
        }
        // The total is not reported here, so this keeps the compiler from removing the loop.
        benchmark::DoNotOptimize(ready);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kModels);
}
BENCHMARK(PlainHashLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
