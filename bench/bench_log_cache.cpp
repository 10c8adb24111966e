// Lines filed per second into the networking library's log ring, beside spdlog's ring-buffer sink
// with a pattern that writes the same head (level, clock to the millisecond, thread, file:line).
#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <memory>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/common/log_cache.h"

namespace {

void BM_LogCacheFileLine(benchmark::State& state) {
    static async::log_cache cache;
    int64_t i = 0;
    for (auto _ : state) {
        async::CacheLogStream(&cache, "INFO", __FILE__, __LINE__) << "async::bench::file_line"
                                                                  << " connection: " << i++ << " bytes: " << 1024;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogCacheFileLine)->Threads(1)->Threads(4)->UseRealTime();

spdlog::logger& SpdlogRing() {
    static spdlog::logger logger = [] {
        spdlog::logger made("zorodero",
                            std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(async::log_cache::capacity - 1));
        made.set_pattern("zorodero %l %H:%M:%S.%e %t %s:%# %v");
        return made;
    }();
    return logger;
}

void BM_SpdlogRingbufferSinkFileLine(benchmark::State& state) {
    spdlog::logger& logger = SpdlogRing();
    int64_t i = 0;
    for (auto _ : state) {
        logger.log(spdlog::source_loc{__FILE__, __LINE__, ""}, spdlog::level::info, "{} connection: {} bytes: {}",
                   "async::bench::file_line", i++, 1024);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpdlogRingbufferSinkFileLine)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
