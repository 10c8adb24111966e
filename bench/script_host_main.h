#pragma once

#include "bench/run_benchmarks_then.h"
#include "engine/python/python.h"

// The main of a benchmark that starts the script host: the benchmarks run, then the host goes as the
// client lets it go at its end. Left running, the interpreter keeps our objects in memory the leak check
// at exit does not read, and they show as leaks.
inline int RunBenchmarksThenReleaseScriptHost(int argc, char** argv) {
    return RunBenchmarksThen(argc, argv, [] {
        zubo::python::Python& host = zubo::python::Python::Instance();
        if (host.IsInitialized()) {
            host.Prerelease();
            host.Release();
        }
    });
}
