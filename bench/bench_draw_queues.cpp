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

namespace {

using namespace zubo;
using namespace zubo::render;

struct Payload {
    float values[30];
};

constexpr int kBatch = 1000;

void BM_BlockPoolNewDelete(benchmark::State& state) {
    auto& pool = BlockPool<Payload, 1000, 16>::Instance();
    std::vector<Payload*> objects(kBatch);
    for (auto _ : state) {
        for (Payload*& object : objects) {
            object = pool.New();
        }
        for (Payload* object : objects) {
            pool.Delete(object);
        }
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
            pool.destroy(object);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BoostObjectPoolConstructDestroy);

// One pass drawn in the item's own queue.
class OnePass final : public ITechnique {
public:
    void AddRef() override {}
    void Release() override {}
    uint32_t GetKind() override { return 2; }
    const char* GetName() override { return ""; }
    const char* GetLabel() override { return ""; }
    const char* GetDescription() override { return ""; }
    const char* GetSupportedMacros() override { return ""; }
    const char* GetSasAttribute(const char*) override { return nullptr; }
    ShaderMacro* GetMacros() override { return nullptr; }
    std::vector<uint64_t>& GetUserBlock() override { return block; }
    ParamTable* GetParamTable() override { return nullptr; }
    bool GetPassCount(uint32_t* count) override {
        *count = 1;
        return true;
    }
    bool ApplyPass(uint32_t, uint32_t, uint32_t, uint32_t) override { return true; }
    void NotifyDevice() override {}
    bool IsAlphaBlend() override { return false; }
    bool IsDepthWrite() override { return true; }
    bool IsPlaceholder() override { return false; }
    uint16_t GetSamplerIndex(uint32_t) override { return 65535; }
    void ReservedA(uint32_t) override {}
    void ReservedB(uint32_t) override {}
    bool GetAnnotationInt(const char*, int32_t*) override { return false; }
    bool GetAnnotationBool(const char*, bool*) override { return false; }
    bool GetParamAnnotation(uint32_t, const char*, const char**) override { return false; }
    bool ReservedC(uint32_t) override { return false; }
    bool GetSupportedMacro(uint32_t, const char**) override { return false; }
    bool FindSupportedMacro(const char*, const char**) override { return false; }
    void AddListener(ITechniqueListener*) override {}
    void RemoveListener(ITechniqueListener*) override {}
    void SetName(const char*) override {}
    uint8_t GetPassQueueId(uint32_t) override { return 0; }
    std::shared_ptr<IPostProcessTarget> GetRenderTarget() override { return nullptr; }

private:
    std::vector<uint64_t> block;
};

// Items of the 0x30 band with random geometry sort words.
struct SortedBandItems {
    explicit SortedBandItems(size_t count) {
        std::mt19937 random(33);
        for (size_t i = 0; i < count; ++i) {
            RenderContext* item = RenderContext::New();
            item->SetTechnique(&technique);
            item->GetGeometry().SetSortWord(static_cast<int32_t>(random() & 0xFFFFFF));
            items.push_back(item);
            keys.push_back(SceneContext::SortKey(*item));
        }
    }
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
        context.Clear();
        for (RenderContext* item : band.items) {
            context.AddRenderContext(item);
        }
        context.PrepareQueues();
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
        keys.assign(band.keys.begin(), band.keys.end());
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSortOfTheSameKeys)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
