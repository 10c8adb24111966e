#pragma once

#include <benchmark/benchmark.h>

#include "engine/world/scene/scene_registry.h"

// The main of a benchmark whose scripts make scenes: the benchmarks run, then the scenes go as the world's
// shut-down lets them go. Left to the registry's own end at exit, a scene's primitives would go after the
// vertex buffers' manager, which ends before it.
inline int RunBenchmarksThenClearScenes(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zubo::world::SceneRegistry::Instance().Clear();
    return 0;
}
