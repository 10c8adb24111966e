// Frames decoded into the texture per second at 640x480 and 1280x720: the video player's update
// (the AVIFile stand-in's read, Xvid's decode to 24-bit BGR straight into the locked texture) against
// ffmpeg's own decoder run as "ffmpeg -benchmark -c:v mpeg4 -i FILE -f null -" on the same file, with
// its threads and on one thread, and on one thread converting to 24-bit BGR as the player does;
// ffmpeg's figure is its reported real time over the file's frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/video/module/video.h"
#include "tests/engine/video/module/video_doubles.h"

namespace {

using zubo::video::IVideoPlayer;
using zubo::video::Video;

constexpr int kFrames = 100;
constexpr uint32_t kFrameMs = 40;

std::string Clip(int height) {
    return std::string(ZUBO_VIDEO_FIXTURES) + (height == 720 ? "/bench720.avi" : "/bench480.avi");
}

void PlayerDecode(benchmark::State& state) {
    zubo::testing::VideoServices services;
    IVideoPlayer* player = Video::Instance().CreateVideoPlayer(Clip(static_cast<int>(state.range(0))).c_str(), false);
    if (player == nullptr) {
        state.SkipWithError("the clip did not open");
        return;
    }
    player->SetPlay(true);
    for (auto _ : state) {
        services.Advance(kFrameMs);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void FfmpegDecode(benchmark::State& state) {
    const std::string threads = state.range(1) == 0 ? "" : " -threads " + std::to_string(state.range(1));
    const std::string convert = state.range(2) != 0 ? " -pix_fmt bgr24" : "";
    const std::string command = "ffmpeg -nostdin -hide_banner -benchmark -c:v mpeg4" + threads + " -i " +
                                Clip(static_cast<int>(state.range(0))) + convert + " -f null - 2>&1";
    double seconds = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        char line[512];
        double real = -1.0;
        while (pipe != nullptr && std::fgets(line, sizeof(line), pipe) != nullptr) {
            std::sscanf(line, "bench: utime=%*fs stime=%*fs rtime=%lfs", &real);
        }
        if (pipe == nullptr || pclose(pipe) != 0 || real <= 0.0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(real);
        seconds += real;
        ++runs;
    }
    state.counters["frames_per_second"] = benchmark::Counter(kFrames * static_cast<double>(runs) / seconds);
}

BENCHMARK(PlayerDecode)->Arg(480)->Arg(720)->Unit(benchmark::kMillisecond);
// Height, ffmpeg's threads (0 its own choice), conversion to BGR.
BENCHMARK(FfmpegDecode)
    ->Args({480, 0, 0})
    ->Args({480, 1, 0})
    ->Args({480, 1, 1})
    ->Args({720, 0, 0})
    ->Args({720, 1, 0})
    ->Args({720, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
