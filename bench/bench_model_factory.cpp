// 10,000 models made and destroyed through the model factory (its pooled blocks, numbering, naming
// and live list) against plain new and delete of objects of the same size and the same naming.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"

namespace {

constexpr int kModels = 10000;

// An object of a model's size with a virtual table and a generated name, from the general heap.
struct alignas(16) PeerModel {
    explicit PeerModel(std::string name) : name(std::move(name)) {}
    virtual ~PeerModel() = default;
    std::string name;
    unsigned char payload[sizeof(zubo::world::Model) - sizeof(void*) - sizeof(std::string)] = {};
};
static_assert(sizeof(PeerModel) >= sizeof(zubo::world::Model));

std::atomic<uint32_t> g_peerNames{0};

void BM_ModelFactoryCreateDestroy(benchmark::State& state) {
    std::vector<zubo::world::Model*> models(kModels);
    zubo::world::ModelFactory& factory = zubo::world::ModelFactory::Instance();
    for (auto _ : state) {
        for (auto*& model : models)
            model = factory.CreateEmptyModel();
        for (auto* model : models)
            model->Release();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}

void BM_NewDeleteSameSize(benchmark::State& state) {
    std::vector<PeerModel*> models(kModels);
    for (auto _ : state) {
        for (auto*& model : models)
            model = new PeerModel("model_" + std::to_string(g_peerNames.fetch_add(1, std::memory_order_relaxed)));
        for (auto* model : models)
            delete model;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}

BENCHMARK(BM_ModelFactoryCreateDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewDeleteSameSize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
