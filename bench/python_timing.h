#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace zubo::bench {

// Seconds printed by a python3 command that times a peer (numpy, ElementTree); 0 when it did not run
// or printed no positive time.
inline double PythonSeconds(const char* command) {
    FILE* pipe = popen(command, "r");
    if (pipe == nullptr)
        return 0.0;
    double seconds = 0.0;
    const bool read = std::fscanf(pipe, "%lf", &seconds) == 1;
    if (pclose(pipe) != 0 || !read || !(seconds > 0.0))
        return 0.0;
    return seconds;
}

// Gives every manual-time iteration the peer's seconds for items pieces of work; skips with failure when
// the peer could not be timed.
inline void ReportPeerSeconds(benchmark::State& state, double seconds, int64_t items, const char* failure) {
    if (seconds == 0.0) {
        state.SkipWithError(failure);
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
    state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace zubo::bench
