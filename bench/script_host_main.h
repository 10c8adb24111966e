#pragma once

#include <benchmark/benchmark.h>

#include "engine/python/python.h"

// The main of a benchmark that starts the script host: the benchmarks run, then the host goes as the
// client lets it go at its end. Left running, the interpreter keeps our objects in memory the leak check
// at exit does not read, and they show as leaks.
inline int RunBenchmarksThenReleaseScriptHost(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zubo::python::Python& host = zubo::python::Python::Instance();
    if (host.IsInitialized()) {
        host.Prerelease();
        host.Release();
    }
    return 0;
}
