/*
 * Times the hashing, construction and copying of engine strings against the standard library's
 * over the same 256 generated keys. Each benchmark builds its keys before the timed loop, with its
 * argument choosing short or long ones, and then handles every key once per iteration.
 * SetKeyCounters turns the iteration count into items and bytes, so the rates of a pair can be
 * compared directly.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/shared_string.h"

namespace {

// Short keys run from 6 to 8 characters, which common std::string implementations store inside the
// object. Long keys run from 49 to 51 and need a heap block there, so the two arguments show the
// cost with and without allocation.
std::vector<std::string> MakeKeys(bool longKeys) {
    std::vector<std::string> keys;
    for (int i = 0; i < 256; ++i) {
        std::string key = longKeys ? "res\\scene\\terrain\\chunk_" + std::to_string(i) + "\\material_group_lod0.mtg"
                                   : "node_" + std::to_string(i);
        keys.push_back(key);
    }
    return keys;
}

// Must be called after the timed loop, when the iteration count is final. Bytes are key characters
// without terminators.
void SetKeyCounters(benchmark::State& state, const std::vector<std::string>& keys) {
    size_t bytes = 0;
    for (const auto& key : keys) {
        bytes += key.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_HashString(benchmark::State& state) {
    const auto keys = MakeKeys(state.range(0) != 0);
    for (auto _ : state) {
        for (const auto& key : keys) {
            benchmark::DoNotOptimize(zubo::common::HashString(key.c_str()));
        }
    }
    SetKeyCounters(state, keys);
}

void BM_StdHashStringView(benchmark::State& state) {
    const auto keys = MakeKeys(state.range(0) != 0);
    const std::hash<std::string_view> hasher;
    for (auto _ : state) {
        for (const auto& key : keys) {
            // The view already knows its length, while HashString above is given a bare pointer.
            benchmark::DoNotOptimize(hasher(std::string_view(key)));
        }
    }
    SetKeyCounters(state, keys);
}

void BM_SharedStringConstruct(benchmark::State& state) {
    const auto keys = MakeKeys(state.range(0) != 0);
    for (auto _ : state) {
        for (const auto& key : keys) {
            // The name dies at the end of each pass, so its release is timed along with its
            // construction.
            zubo::common::SharedString name(key.c_str());
            benchmark::DoNotOptimize(name.c_str());
        }
    }
    SetKeyCounters(state, keys);
}

void BM_StdStringConstruct(benchmark::State& state) {
    const auto keys = MakeKeys(state.range(0) != 0);
    for (auto _ : state) {
        for (const auto& key : keys) {
            // Built from the pointer, not from key, so that this side also has to find the length,
            // as the SharedString constructor is given none.
            std::string name(key.c_str());
            benchmark::DoNotOptimize(name.data());
        }
    }
    SetKeyCounters(state, keys);
}

void BM_SharedStringCopy(benchmark::State& state) {
    const auto keys = MakeKeys(state.range(0) != 0);
    // Made before the loop and kept alive through it, so each timed copy has a living source.
    std::vector<zubo::common::SharedString> names;
    for (const auto& key : keys) {
        names.emplace_back(key.c_str());
    }
    for (auto _ : state) {
        for (const auto& name : names) {
            zubo::common::SharedString copy(name);
            benchmark::DoNotOptimize(copy.c_str());
        }
    }
    SetKeyCounters(state, keys);
}

void BM_StdStringCopy(benchmark::State& state) {
    const auto keys = MakeKeys(state.range(0) != 0);
    for (auto _ : state) {
        for (const auto& key : keys) {
            std::string copy(key);
            benchmark::DoNotOptimize(copy.data());
        }
    }
    SetKeyCounters(state, keys);
}

// Argument 0: short keys ("node_17"); 1: long resource paths (about 50 bytes).
BENCHMARK(BM_HashString)->Arg(0)->Arg(1);
BENCHMARK(BM_StdHashStringView)->Arg(0)->Arg(1);
BENCHMARK(BM_SharedStringConstruct)->Arg(0)->Arg(1);
BENCHMARK(BM_StdStringConstruct)->Arg(0)->Arg(1);
BENCHMARK(BM_SharedStringCopy)->Arg(0)->Arg(1);
BENCHMARK(BM_StdStringCopy)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
