// Task groups against a plain boost::asio::thread_pool of the same size: throughput of a batch of
// small tasks waited for together, and the round trip of one task.
#include <benchmark/benchmark.h>

#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <latch>
#include <memory>

#include "engine/utils/task_group.h"
#include "engine/utils/worker_thread_pool.h"

namespace {

using zubo::utils::CreateTask;
using zubo::utils::TaskGroup;
using zubo::utils::WorkerThreadPool;

// A little work per task so that the queues, not the work, are measured.
void SmallWork(std::atomic<uint64_t>& sink) {
    uint64_t value = 1;
    for (int i = 0; i < 64; ++i)
        value = value * 6364136223846793005ull + 1442695040888963407ull;
    sink.fetch_add(value & 1, std::memory_order_relaxed);
}

boost::asio::thread_pool& AsioPool() {
    static boost::asio::thread_pool pool(WorkerThreadPool::Instance().WorkerCount());
    return pool;
}

void TaskGroupThroughput(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    std::atomic<uint64_t> sink{0};
    for (auto _ : state) {
        auto group = TaskGroup::Create();
        for (int i = 0; i < tasks; ++i)
            group->Add(CreateTask([&sink] { SmallWork(sink); }));
        TaskGroup::Run(group, 0);
        group->Wait();
    }
    state.SetItemsProcessed(state.iterations() * tasks);
    state.counters["workers"] = WorkerThreadPool::Instance().WorkerCount();
}

void AsioThroughput(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    std::atomic<uint64_t> sink{0};
    boost::asio::thread_pool& pool = AsioPool();
    for (auto _ : state) {
        // held by the handlers too: a count_down may still touch the latch after the wait returns
        auto done = std::make_shared<std::latch>(tasks);
        for (int i = 0; i < tasks; ++i) {
            boost::asio::post(pool, [&sink, done] {
                SmallWork(sink);
                done->count_down();
            });
        }
        done->wait();
    }
    state.SetItemsProcessed(state.iterations() * tasks);
}

void TaskRoundTrip(benchmark::State& state) {
    std::atomic<uint64_t> sink{0};
    for (auto _ : state) {
        auto task = CreateTask([&sink] { SmallWork(sink); });
        zubo::utils::Submit(task, 0);
        zubo::utils::WaitForTask(task);
    }
}

void AsioRoundTrip(benchmark::State& state) {
    std::atomic<uint64_t> sink{0};
    boost::asio::thread_pool& pool = AsioPool();
    for (auto _ : state) {
        auto done = std::make_shared<std::latch>(1);
        boost::asio::post(pool, [&sink, done] {
            SmallWork(sink);
            done->count_down();
        });
        done->wait();
    }
}

BENCHMARK(TaskGroupThroughput)->Arg(64)->Arg(1024)->Arg(8192)->UseRealTime();
BENCHMARK(AsioThroughput)->Arg(64)->Arg(1024)->Arg(8192)->UseRealTime();
BENCHMARK(TaskRoundTrip)->UseRealTime();
BENCHMARK(AsioRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
