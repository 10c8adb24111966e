// The level-of-detail callbacks' block pool (64-block pages, its own lock, checked give-backs) against
// boost::object_pool of the same object behind one std::mutex: a batch of takes then their returns, from
// one thread and from four threads at once.
#include <benchmark/benchmark.h>

#include <boost/pool/object_pool.hpp>
#include <mutex>
#include <vector>

#include "engine/world/python/py_model_lod_callback.h"

namespace {

using zubo::world::PyModelLODCallback;

// The batch a frame might hold: a few pages' worth.
constexpr int kBatch = 200;

class LockedObjectPool {
public:
    PyModelLODCallback* Take() {
        std::lock_guard<std::mutex> hold(lock);
        return pool.construct();
    }
    void Give(PyModelLODCallback* callback) {
        std::lock_guard<std::mutex> hold(lock);
        pool.destroy(callback);
    }

private:
    std::mutex lock;
    boost::object_pool<PyModelLODCallback> pool;
};

LockedObjectPool& Boost() {
    static LockedObjectPool pool;
    return pool;
}

void BlockPoolTakesAndReturns(benchmark::State& state) {
    PyModelLODCallback::Pool& pool = PyModelLODCallback::GetPool();
    std::vector<PyModelLODCallback*> held(kBatch);
    for (auto _ : state) {
        for (PyModelLODCallback*& callback : held)
            callback = pool.New();
        for (PyModelLODCallback* callback : held)
            pool.Delete(callback);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BoostObjectPoolTakesAndReturns(benchmark::State& state) {
    LockedObjectPool& pool = Boost();
    std::vector<PyModelLODCallback*> held(kBatch);
    for (auto _ : state) {
        for (PyModelLODCallback*& callback : held)
            callback = pool.Take();
        for (PyModelLODCallback* callback : held)
            pool.Give(callback);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BlockPoolTakesAndReturns)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BoostObjectPoolTakesAndReturns)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
