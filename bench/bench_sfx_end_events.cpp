// One frame's end-event checks of 1,000 effects with a script callback each, every other effect shut
// down: the end events' IsReady against a plain loop over the same effects' states.
#include <Python.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/python/py_callback.h"
#include "engine/world/python/sfx_end_event.h"
#include "engine/world/effects/sfx_base.h"

namespace {

// Builds a fixed population of effects, each paired with an end event, and times one pass over it
// per iteration. Both benchmarks construct their own population before the timed loop and count
// the effects they find ready, so the work has a visible result. The events are built on
// references to the effects, which sets the order of teardown.
constexpr int kEffects = 1000;

struct Effects {
    Effects() {
        // The library may call a benchmark function several times to settle its iteration count,
        // so the interpreter is started only if it is not yet running.
        if (!Py_IsInitialized())
            Py_Initialize();
        PyObject* callable =
            PyRun_String("lambda *args: None", Py_eval_input, PyEval_GetBuiltins(), PyEval_GetBuiltins());
        // Builds a tuple of one element, None. Both Python references are owned here and are given
        // up once the callback has been constructed from them.
        PyObject* arguments = Py_BuildValue("(O)", Py_None);
        const zubo::python::PyCallback callback(callable, arguments, nullptr);
        Py_XDECREF(arguments);
        Py_XDECREF(callable);
        for (int i = 0; i < kEffects; ++i) {
            zubo::world::FxDummy* effect = zubo::world::FxDummy::Create();
            if (i % 2 == 0)
                effect->Shutdown(true);
            effects.push_back(effect);
            events.push_back(std::make_unique<zubo::world::SfxEndEvent>(*effect, callback, i % 4 == 0));
        }
    }
    ~Effects() {
        // Events go first, because each was made with a reference to an effect that the loop below
        // releases.
        events.clear();
        for (zubo::world::FxDummy* effect : effects)
            effect->Release();
    }
    std::vector<zubo::world::FxDummy*> effects;
    std::vector<std::unique_ptr<zubo::world::SfxEndEvent>> events;
};

void SfxEndEventChecks(benchmark::State& state) {
    Effects world;
    int64_t ready = 0;
    for (auto _ : state) {
        for (auto& event : world.events)
            ready += event->IsReady() ? 1 : 0;
        benchmark::DoNotOptimize(ready);
    }
    // The count runs on over all iterations, so dividing by them gives the figure for one frame.
    state.counters["ready_per_frame"] = static_cast<double>(ready) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEffects);
}
BENCHMARK(SfxEndEventChecks)->Unit(benchmark::kMicrosecond);

// The same test written out: each effect's state against the shut-down state.
void PlainStateLoop(benchmark::State& state) {
    Effects world;
    int64_t ready = 0;
    for (auto _ : state) {
        for (zubo::world::FxDummy* effect : world.effects)
            ready += effect->GetState() == zubo::world::ISfxBase::kShutdown ? 1 : 0;
        benchmark::DoNotOptimize(ready);
    }
    state.counters["ready_per_frame"] = static_cast<double>(ready) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEffects);
}
BENCHMARK(PlainStateLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
