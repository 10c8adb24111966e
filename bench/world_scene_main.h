#pragma once

#include "bench/run_benchmarks_then.h"
#include "engine/world/scene/scene_registry.h"

// The main of a benchmark whose scripts make scenes: the benchmarks run, then the scenes go as the world's
// shut-down lets them go. Left to the registry's own end at exit, a scene's primitives would go after the
// vertex buffers' manager, which ends before it.
inline int RunBenchmarksThenClearScenes(int argc, char** argv) {
    return RunBenchmarksThen(argc, argv, [] { zubo::world::SceneRegistry::Instance().Clear(); });
}
