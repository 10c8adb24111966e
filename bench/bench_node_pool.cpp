// Scene-graph nodes made and released through the world's node pool against Boost.Pool's
// object_pool behind one mutex, from the main thread alone and with four loader threads at once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <boost/pool/object_pool.hpp>
#include <mutex>
#include <string>
#include <vector>

#include "engine/world/space/space_node.h"

namespace {

constexpr int kBatch = 1024;

// The same payload as a node: a virtual table and a generated name.
struct PeerNode {
    explicit PeerNode(std::string name) : name(std::move(name)) {}
    virtual ~PeerNode() = default;
    std::string name;
};

std::atomic<uint32_t> g_peerNames{0};

class LockedObjectPool {
public:
    PeerNode* Create() {
        std::string name = "node_" + std::to_string(g_peerNames.fetch_add(1, std::memory_order_relaxed));
        std::lock_guard<std::mutex> guard(mutex);
        return pool.construct(std::move(name));
    }
    void Destroy(PeerNode* node) {
        std::lock_guard<std::mutex> guard(mutex);
        pool.destroy(node);
    }

private:
    std::mutex mutex;
    boost::object_pool<PeerNode> pool;
};

LockedObjectPool& PeerPool() {
    static LockedObjectPool pool;
    return pool;
}

void BM_SpaceNodePool(benchmark::State& state) {
    std::vector<zubo::world::SpaceNode*> nodes(kBatch);
    for (auto _ : state) {
        for (auto*& node : nodes)
            node = zubo::world::SpaceNode::Create(nullptr);
        for (auto* node : nodes)
            zubo::world::SpaceNode::Destroy(node);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_BoostObjectPoolLocked(benchmark::State& state) {
    std::vector<PeerNode*> nodes(kBatch);
    for (auto _ : state) {
        for (auto*& node : nodes)
            node = PeerPool().Create();
        for (auto* node : nodes)
            PeerPool().Destroy(node);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// One thread is the main thread, the others stand for four loader threads.
BENCHMARK(BM_SpaceNodePool)->Threads(1)->Threads(5)->UseRealTime();
BENCHMARK(BM_BoostObjectPoolLocked)->Threads(1)->Threads(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
