// The engine's block pool against boost::object_pool, and filling and sorting a scene context's
// draw queues against std::sort of the same 64-bit keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/pool/object_pool.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/i_technique.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/utils/block_pool.h"
#include "tests/support/null_technique.h"

namespace {

using namespace zubo;
using namespace zubo::render;

// 120 bytes, the size of object both pools hand out.
struct Payload {
    float values[30];
};

constexpr int kBatch = 1000;

void BM_BlockPoolNewDelete(benchmark::State& state) {
    auto& pool = BlockPool<Payload, 1000, 16>::Instance();
    std::vector<Payload*> objects(kBatch);
    for (auto _ : state) {
        // The whole batch is alive before the first delete, so the pool has to supply 1,000
        // distinct objects and cannot pass one block back and forth.
        for (Payload*& object : objects) {
            object = pool.New();
        }
        for (Payload* object : objects) {
            pool.Delete(object);
        }
        // Makes the compiler treat memory as read here, so writes to the objects are not dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BlockPoolNewDelete);

void BM_BoostObjectPoolConstructDestroy(benchmark::State& state) {
    boost::object_pool<Payload> pool;
    std::vector<Payload*> objects(kBatch);
    for (auto _ : state) {
        for (Payload*& object : objects) {
            object = pool.construct();
        }
        for (Payload* object : objects) {
            // object_pool keeps its free list in address order, so a destroy may search that list
            // for the block's place. That search is part of what is measured.
            pool.destroy(object);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BoostObjectPoolConstructDestroy);

// One pass drawn in the item's own queue.
class OnePass final : public ::zubo::testing::NullTechnique {
public:
    uint32_t GetKind() override { return 2; }
};

// Items of the 0x30 band with random geometry sort words.
struct SortedBandItems {
    // Keys are taken from the finished items, so keys[i] belongs to items[i] and both benchmarks
    // sort the same values.
    explicit SortedBandItems(size_t count) {
        std::mt19937 random(33);
        for (size_t i = 0; i < count; ++i) {
            RenderContext* item = RenderContext::New();
            item->SetTechnique(&technique);
            // The mask keeps 24 bits, so the word is never negative after the cast.
            item->GetGeometry().SetSortWord(static_cast<int32_t>(random() & 0xFFFFFF));
            items.push_back(item);
            keys.push_back(SceneContext::SortKey(*item));
        }
    }
    // The items hold the address of the technique member. They are deleted here, in the body,
    // while that member still exists.
    ~SortedBandItems() {
        for (RenderContext* item : items) {
            RenderContext::Delete(item);
        }
    }
    OnePass technique;
    std::vector<RenderContext*> items;
    std::vector<uint64_t> keys;
};

void BM_SceneContextFillAndSort(benchmark::State& state) {
    SortedBandItems band(static_cast<size_t>(state.range(0)));
    SceneContext context;
    for (auto _ : state) {
        // The context lives across passes, so without this each pass would add the same items on
        // top of the last.
        context.Clear();
        for (RenderContext* item : band.items) {
            context.AddRenderContext(item);
        }
        // Sorting comes after the last add, so one call covers the full set.
        context.PrepareQueues();
        // Reads the first queue, so at least one item must have been added; the arguments below
        // guarantee it.
        benchmark::DoNotOptimize(context.GetQueues().begin()->second.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneContextFillAndSort)->Arg(10000)->Arg(100000);

void BM_StdSortOfTheSameKeys(benchmark::State& state) {
    SortedBandItems band(static_cast<size_t>(state.range(0)));
    std::vector<uint64_t> keys;
    keys.reserve(band.keys.size());
    for (auto _ : state) {
        // Restores the unsorted order for each pass, since a second sort would otherwise get
        // sorted input. The copy is timed and stands against the context's filling.
        keys.assign(band.keys.begin(), band.keys.end());
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSortOfTheSameKeys)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
