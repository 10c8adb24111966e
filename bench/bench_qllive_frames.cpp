// One 1280 x 720 picture of the live-stream player on its way to a texture: the library's thread hands it
// to the player (into the frame buffer through the pixel-buffer provider, under their locks), and the
// texture's update copies it out through the provider into the mapped pixel buffer (here a buffer of the
// mapping's size). Measured against the two plain copies of 3,686,400 bytes it comes down to.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/plugins/qllive/ql_live_player_win32.h"
#include "engine/zbdyntex/frame_provider.h"

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr uint32_t kBytes = uint32_t{kWidth} * kHeight * 4;

void BM_LiveFrameThroughTheProvider(benchmark::State& state) {
    std::vector<uint8_t> picture(kBytes, 0x5A);
    std::vector<uint8_t> mapped(kBytes);
    zubo::qllive::QLLivePlayerWin32 player;
    player.OnVideoUpdated(kWidth, kHeight, picture.data());
    auto provider = std::dynamic_pointer_cast<zubo::dyntex::IDataProviderPBO>(player.FetchDataProvider(0));
    for (auto _ : state) {
        player.OnVideoUpdated(kWidth, kHeight, picture.data());
        provider->Fill(mapped.data(), kBytes, kWidth, kHeight);
        benchmark::DoNotOptimize(mapped.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kBytes} * 2);
}
BENCHMARK(BM_LiveFrameThroughTheProvider)->Unit(benchmark::kMicrosecond);

void BM_TwoPlainCopies(benchmark::State& state) {
    std::vector<uint8_t> picture(kBytes, 0x5A);
    std::vector<uint8_t> buffer(kBytes);
    std::vector<uint8_t> mapped(kBytes);
    for (auto _ : state) {
        std::memcpy(buffer.data(), picture.data(), kBytes);
        benchmark::ClobberMemory();
        std::memcpy(mapped.data(), buffer.data(), kBytes);
        benchmark::DoNotOptimize(mapped.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kBytes} * 2);
}
BENCHMARK(BM_TwoPlainCopies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
