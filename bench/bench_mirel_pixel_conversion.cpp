// The UI textures' pixel conversions in MB/s of source pixels, beside pixman converting the same
// 1024 x 1024 picture between the same layouts (a source composite into an image of the target
// format). pixman has no RGBA4444 with alpha in the low nibble: its a4b4g4r4 stands in, the same size
// and work.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/mirel2d/mirel/renderer/pixel_conversion.h"

namespace {

using PixelFormat = mirel2d::TexturePixelFormat;

constexpr int kSide = 1024;

std::vector<uint32_t> Picture() {
    std::mt19937 random(196);
    std::vector<uint32_t> pixels(size_t{kSide} * kSide);
    for (uint32_t& pixel : pixels) {
        pixel = random();
    }
    return pixels;
}

void ReportBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void Ours(benchmark::State& state, PixelFormat target) {
    const std::vector<uint32_t> picture = Picture();
    const auto* bytes = reinterpret_cast<const unsigned char*>(picture.data());
    for (auto _ : state) {
        mirel2d::ConvertedPixels converted =
            mirel2d::convertDataToFormat(bytes, picture.size() * 4, PixelFormat::RGBA8888, target);
        benchmark::DoNotOptimize(converted.data);
    }
    ReportBytes(state);
}

void Pixman(benchmark::State& state, pixman_format_code_t target, int bytesPerPixel) {
    std::vector<uint32_t> picture = Picture();
    // RGBA bytes in memory are a8b8g8r8 on a little-endian machine.
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, picture.data(), kSide * 4);
    const int stride = (kSide * bytesPerPixel + 3) / 4 * 4;
    std::vector<uint32_t> out(size_t{kSide} * stride / 4);
    pixman_image_t* destination = pixman_image_create_bits(target, kSide, kSide, out.data(), stride);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::DoNotOptimize(out.data());
    }
    pixman_image_unref(destination);
    pixman_image_unref(source);
    ReportBytes(state);
}

BENCHMARK_CAPTURE(Ours, RGB565, PixelFormat::RGB565);
BENCHMARK_CAPTURE(Pixman, RGB565, PIXMAN_r5g6b5, 2);
BENCHMARK_CAPTURE(Ours, RGB888, PixelFormat::RGB888);
BENCHMARK_CAPTURE(Pixman, RGB888, PIXMAN_b8g8r8, 3);
BENCHMARK_CAPTURE(Ours, RGBA4444, PixelFormat::RGBA4444);
BENCHMARK_CAPTURE(Pixman, RGBA4444, PIXMAN_a4b4g4r4, 2);
BENCHMARK_CAPTURE(Ours, BGRA8888, PixelFormat::BGRA8888);
BENCHMARK_CAPTURE(Pixman, BGRA8888, PIXMAN_a8r8g8b8, 4);
BENCHMARK_CAPTURE(Ours, A8, PixelFormat::A8);
BENCHMARK_CAPTURE(Pixman, A8, PIXMAN_a8, 1);

}  // namespace

BENCHMARK_MAIN();
