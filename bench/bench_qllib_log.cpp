// Queueing 100,000 lines into the live-streaming client's log, whose writer thread drains them to
// the file, beside spdlog's asynchronous file logger (libspdlog-dev) with a queue that holds them
// all and a pattern that writes the same head (local time to the millisecond, process, thread).
// The time is the caller's: formatting and queueing; the drain and the close are left out.
#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/qllib/qllib_log.h"

namespace {

constexpr int kLines = 100000;

std::string BenchFile(const char* name) { return "/tmp/zubo-bench-" + std::to_string(getpid()) + "-" + name; }

void BM_QLLibLogQueue100k(benchmark::State& state) {
    const std::string path = BenchFile("qllib.txt");
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(path.c_str());
        zubo::qllib::QLLibLogInit(zubo::qllib::kMinimumLevel, path);
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i) {
            zubo::qllib::QLLibLogPrint(zubo::qllib::kMessageLevel, "[QLLib] start qlmini ret: %d", i);
        }
        state.PauseTiming();
        zubo::qllib::QLLibLogClose();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_QLLibLogQueue100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpdlogAsyncFileQueue100k(benchmark::State& state) {
    const std::string path = BenchFile("spdlog.txt");
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(path.c_str());
        auto pool = std::make_shared<spdlog::details::thread_pool>(kLines + 1, 1);
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
        auto logger = std::make_shared<spdlog::async_logger>("qllib", sink, pool, spdlog::async_overflow_policy::block);
        logger->set_pattern("[%Y/%m/%d %H:%M:%S:%e][%P][%t] %v");
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i) {
            logger->info("[QLLib] start qlmini ret: {}", i);
        }
        state.PauseTiming();
        logger->flush();
        logger.reset();
        pool.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SpdlogAsyncFileQueue100k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
