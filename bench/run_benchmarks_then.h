#pragma once

#include <benchmark/benchmark.h>

// A benchmark program's main that ends with what the program must let go before exit.
template <typename After>
int RunBenchmarksThen(int argc, char** argv, After after) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    after();
    return 0;
}
