// The networking library's main-thread queues and script timers beside their plain counterparts:
// the service manager's call queue against a bare boost::lockfree::queue and a locked deque (a
// batch of 200 calls pushed, then drained and freed), and 10^5 timers added and fired against a
// std::priority_queue of the same expiries, both calling the same script method per timer.
#include <Python.h>
#include <benchmark/benchmark.h>

#include <boost/lockfree/queue.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <queue>
#include <tuple>
#include <vector>

#include "zorodero/common/net_settings.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/timer/timer_manager.h"

namespace {

constexpr int kBatch = 200;

// Holds the counter by reference, so the counter must outlive the call. A plain integer is enough
// because each benchmark pushes and runs its calls on one thread.
struct counted_call : async::service_call_helper {
    explicit counted_call(int64_t& count) : count_(count) {}
    void run() override { ++count_; }
    int64_t& count_;
};

void BM_ServiceManagerCallQueue(benchmark::State& state) {
    async::service_manager& services = async::service_manager::instance();
    int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // Ownership moves into the queue with the pointer.
            services.push_call(std::make_unique<counted_call>(count));
        }
        services.process_rpc_calls();
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ServiceManagerCallQueue);

void BM_BareLockfreeQueue(benchmark::State& state) {
    // Starts with 100 nodes, fewer than a batch, so the first rounds allocate more; freed nodes
    // are kept for reuse. The elements are raw pointers because this queue requires trivially
    // destructible ones, which leaves the delete to the drain loop.
    boost::lockfree::queue<async::service_call_helper*> queue(100);
    int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            queue.push(new counted_call(count));
        }
        async::service_call_helper* call = nullptr;
        while (queue.pop(call)) {
            call->run();
            delete call;
        }
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareLockfreeQueue);

void BM_LockedDeque(benchmark::State& state) {
    std::mutex mutex;
    std::deque<std::unique_ptr<async::service_call_helper>> queue;
    int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // Allocated before the lock is taken, so the mutex covers just the insertion.
            auto call = std::make_unique<counted_call>(count);
            std::lock_guard lock(mutex);
            queue.push_back(std::move(call));
        }
        for (;;) {
            // Declared outside the locked block, so the call runs and is freed after the mutex is
            // released.
            std::unique_ptr<async::service_call_helper> call;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    break;
                }
                call = std::move(queue.front());
                queue.pop_front();
            }
            call->run();
        }
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_LockedDeque);

// Gives 100 timers to each of the 1000 different delays.
constexpr int kTimers = 100000;

// A script handler whose onTimer does nothing.
PyObject* Handler() {
    // The reference is borrowed; the handler stays alive through its name in __main__.
    static PyObject* handler = [] {
        Py_Initialize();
        PyRun_SimpleString("class Handler(object):\n    def onTimer(self, id):\n        pass\nhandler = Handler()\n");
        return PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "handler");
    }();
    return handler;
}

void BM_TimerManagerAddAndFire(benchmark::State& state) {
    PyObject* handler = Handler();
    // Raised to the whole batch so that one process_timers call may fire all of it. The setting
    // outlives this function, hence the 200 set at the end.
    async::set_max_timer_processed_per_tick(kTimers);
    int64_t now = 0;
    // The clock is the local variable now, moved by hand, so no real waiting is timed. It is
    // captured by reference and declared before the manager, so it is destroyed after it.
    async::timer_manager timers([&now] { return now; });
    timers.set_handler(handler);
    for (auto _ : state) {
        for (int i = 0; i < kTimers; ++i) {
            // Delays run from 0 to 0.999: i = 1500 gives 0.5.
            timers.add_timer(false, (i % 1000) * 0.001);
        }
        now += 1000;
        timers.process_timers();
    }
    async::set_max_timer_processed_per_tick(200);
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_TimerManagerAddAndFire)->Unit(benchmark::kMillisecond);

void BM_PriorityQueueAddAndFire(benchmark::State& state) {
    PyObject* handler = Handler();
    int64_t now = 0;
    uint32_t id = 1;
    using entry = std::tuple<int64_t, uint32_t>;
    // std::greater puts the earliest expiry on top; timers with equal expiries come out by id, in
    // the order they were added.
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> timers;
    for (auto _ : state) {
        for (int i = 0; i < kTimers; ++i) {
            // A delay of 0 becomes 1, so expiries lie between now + 1 and now + 999. The step of
            // 1000 below makes them all due, and the queue is empty again after each round.
            timers.emplace(now + std::max(1, i % 1000), ++id);
        }
        now += 1000;
        while (!timers.empty() && std::get<0>(timers.top()) <= now) {
            // The id is read from the top entry before pop removes it; "I" passes it as an
            // unsigned integer.
            PyObject* result = PyObject_CallMethod(handler, const_cast<char*>("onTimer"), const_cast<char*>("I"),
                                                   std::get<1>(timers.top()));
            Py_XDECREF(result);
            timers.pop();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_PriorityQueueAddAndFire)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
