// Decode speed of the block-compressed families, in megapixels per second of wall time, beside libsquish (S3TC,
// BC4) and ARM's astcenc called directly (ASTC). Debian's libsquish decodes images on OpenMP threads: run with
// OMP_NUM_THREADS=1 to compare one thread with one thread.
#include <astcenc.h>
#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/zbimage/astc/astc_decoder.h"
#include "engine/zbimage/atc_decoder.h"
#include "engine/zbimage/etc_decoder.h"
#include "engine/zbimage/pvrtc_decoder.h"
#include "engine/zbimage/s3tc_decoder.h"
#include "engine/zbimage/three_dc_decoder.h"

namespace {

// Measures how fast the project's texture decoders turn compressed blocks into pixels. Each helper
// prepares its blocks and output buffer, decodes the full image once per iteration and hands the
// size to ReportPixels, which gives the common rate. Most formats are fed seeded random bytes,
// while ASTC gets blocks that astcenc has compressed. Where a library counterpart exists, it
// decodes the same blocks as the project's decoder.
constexpr unsigned kSize = 1024;
constexpr unsigned kAstcSize = 512;

// The fixed seed makes equal counts give equal bytes, so a decoder and its libsquish counterpart
// work on identical blocks.
std::vector<uint8_t> RandomBytes(size_t count) {
    std::mt19937 random(2024);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

void ReportPixels(benchmark::State& state, unsigned width, unsigned height) {
    // This flag multiplies the value by the iteration count and divides by the time. A 1024 x 1024
    // image is about 1.05 megapixels, so 100 iterations in 0.5 s report about 210 MP/s.
    state.counters["MP/s"] = benchmark::Counter(width * height / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void S3TC(benchmark::State& state, void (*decode)(const uint8_t*, unsigned, unsigned, uint8_t*, unsigned, bool),
          unsigned blockBytes) {
    // Each block covers 4 x 4 pixels, so the image has 256 * 256 = 65536 blocks: 524288 bytes at 8
    // bytes a block, twice that at 16.
    const std::vector<uint8_t> blocks = RandomBytes(size_t{kSize / 4} * (kSize / 4) * blockBytes);
    std::vector<uint8_t> out(size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        decode(blocks.data(), kSize, kSize, out.data(), kSize * 4, true);
        benchmark::DoNotOptimize(out.data());
    }
    ReportPixels(state, kSize, kSize);
}

void Squish(benchmark::State& state, int flags, unsigned blockBytes) {
    const std::vector<uint8_t> blocks = RandomBytes(size_t{kSize / 4} * (kSize / 4) * blockBytes);
    // libsquish writes four bytes per pixel for every format, so BC4 needs the full RGBA buffer as
    // well, unlike the one-byte output of BM_3DC_X.
    std::vector<uint8_t> out(size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        squish::DecompressImage(out.data(), kSize, kSize, blocks.data(), flags);
        benchmark::DoNotOptimize(out.data());
    }
    ReportPixels(state, kSize, kSize);
}

void BM_DXT1(benchmark::State& state) { S3TC(state, zubo::image::DecodeDXT1Image, 8); }
void BM_DXT1_libsquish(benchmark::State& state) { Squish(state, squish::kDxt1, 8); }
void BM_DXT5(benchmark::State& state) { S3TC(state, zubo::image::DecodeDXT5Image, 16); }
void BM_DXT5_libsquish(benchmark::State& state) { Squish(state, squish::kDxt5, 16); }

void BM_3DC_X(benchmark::State& state) {
    const std::vector<uint8_t> blocks = RandomBytes(size_t{kSize / 4} * (kSize / 4) * 8);
    std::vector<uint8_t> out(size_t{kSize} * kSize);
    for (auto _ : state) {
        const uint8_t* block = blocks.data();
        for (unsigned by = 0; by < kSize / 4; ++by) {
            // The block pointer advances with bx and carries on across rows, since blocks are
            // stored left to right and then top to bottom.
            for (unsigned bx = 0; bx < kSize / 4; ++bx, block += 8) {
                uint8_t values[16];
                zubo::image::Decode3DCBlock(values, block);
                for (int row = 0; row < 4; ++row) {
                    // Places one row of four values in the image. Block by = 1, bx = 2 with row =
                    // 3 starts at (4 + 3) * 1024 + 8 = 7176.
                    std::copy(values + 4 * row, values + 4 * row + 4, &out[(by * 4 + row) * kSize + bx * 4]);
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    ReportPixels(state, kSize, kSize);
}
void BM_3DC_X_libsquish(benchmark::State& state) { Squish(state, squish::kBc4, 8); }

// The decoder writes straight into the image: it gets the address of the block's top left pixel
// and uses the pitch to reach the next rows. With 3 bytes per pixel, the block at x = 8, y = 4
// starts at 4 * 3072 + 24 = 12312.
void Etc(benchmark::State& state, unsigned blockBytes, unsigned pixelBytes,
         void (*decode)(const uint8_t*, uint8_t*, unsigned, unsigned)) {
    const std::vector<uint8_t> blocks = RandomBytes(size_t{kSize / 4} * (kSize / 4) * blockBytes);
    std::vector<uint8_t> out(size_t{kSize} * kSize * pixelBytes);
    const unsigned pitch = kSize * pixelBytes;
    for (auto _ : state) {
        const uint8_t* block = blocks.data();
        for (unsigned y = 0; y < kSize; y += 4) {
            for (unsigned x = 0; x < kSize; x += 4, block += blockBytes) {
                decode(block, &out[size_t{y} * pitch + x * pixelBytes], pitch, pixelBytes);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    ReportPixels(state, kSize, kSize);
}

void BM_ETC2_RGB8(benchmark::State& state) { Etc(state, 8, 3, zubo::image::DecodeETC2RGBBlock); }
void BM_ETC2_RGB8A1(benchmark::State& state) { Etc(state, 8, 4, zubo::image::DecodeETC2PunchThroughBlock); }
void BM_EAC_R11(benchmark::State& state) {
    // DecodeEACR11Block has an extra argument, so a lambda fixes it to false. It captures nothing,
    // which is what lets it convert to the plain function pointer that Etc expects.
    Etc(state, 8, 2, [](const uint8_t* block, uint8_t* out, unsigned pitch, unsigned pixelBytes) {
        zubo::image::DecodeEACR11Block(block, false, out, pitch, pixelBytes);
    });
}

void BM_ATC_RGBA_INTERPOLATED_ALPHA(benchmark::State& state) {
    const std::vector<uint8_t> blocks = RandomBytes(size_t{kSize / 4} * (kSize / 4) * 16);
    std::vector<uint8_t> out(size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        zubo::image::DecodeATCImage(blocks.data(), out.data(), kSize, kSize, kSize * 4, 23);
        benchmark::DoNotOptimize(out.data());
    }
    ReportPixels(state, kSize, kSize);
}

void Pvrtc(benchmark::State& state, int twoBit) {
    // A block is always 8 bytes but covers 32 pixels in the two-bit mode and 16 otherwise, so the
    // input is 262144 or 524288 bytes.
    const std::vector<uint8_t> blocks = RandomBytes(size_t{kSize} * kSize / (twoBit ? 32 : 16) * 8);
    std::vector<uint8_t> out(size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        zubo::image::DecodePVRTCImage(blocks.data(), twoBit, kSize, kSize, 0, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    ReportPixels(state, kSize, kSize);
}

void BM_PVRTC_4bpp(benchmark::State& state) { Pvrtc(state, 0); }
void BM_PVRTC_2bpp(benchmark::State& state) { Pvrtc(state, 1); }

// Real ASTC blocks: a noisy gradient compressed once by astcenc at its fastest preset.
std::vector<uint8_t> AstcBlocks(unsigned blockWidth, unsigned blockHeight) {
    std::vector<uint8_t> pixels(size_t{kAstcSize} * kAstcSize * 4);
    std::mt19937 random(7);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // i / 4 is the pixel index, so its remainder is the column and half of that gives a ramp
        // from 0 to 255. The noise adds 0 to 47, and the cast wraps sums above 255: column 440
        // with noise 40 gives 260, stored as 4. All four channels follow the ramp, each with its
        // own noise.
        pixels[i] = static_cast<uint8_t>((i / 4 % kAstcSize) / 2 + random() % 48);
    }
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, blockWidth, blockHeight, 1, ASTCENC_PRE_FASTEST, 0, &config);
    astcenc_context* context = nullptr;
    // The context is made for one thread, so the compress call below passes thread index 0.
    astcenc_context_alloc(&config, 1, &context);
    // astcenc takes one pointer per depth slice, and a flat image has just one.
    void* slices[1] = {pixels.data()};
    astcenc_image image = {kAstcSize, kAstcSize, 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    // Rounds up so that a partly covered block at an edge still gets its 16 bytes. Here both sizes
    // divide evenly: 4 x 4 gives 128 * 128 blocks, or 262144 bytes, and 8 x 8 gives 64 * 64, or
    // 65536.
    std::vector<uint8_t> blocks(size_t{(kAstcSize + blockWidth - 1) / blockWidth} *
                                ((kAstcSize + blockHeight - 1) / blockHeight) * 16);
    astcenc_compress_image(context, &image, &identity, blocks.data(), blocks.size(), 0);
    astcenc_context_free(context);
    return blocks;
}

// Serves as the callback that DecodeASTCImage requires, and ignores whatever it is given.
void NoError(const char*, int) {}

// The wide form writes 8 bytes per pixel in place of 4, which doubles both the buffer and the row
// pitch. Compressing the blocks happens before the loop and is not timed.
void Astc(benchmark::State& state, unsigned blockWidth, unsigned blockHeight, bool wide) {
    const std::vector<uint8_t> blocks = AstcBlocks(blockWidth, blockHeight);
    std::vector<uint8_t> out(size_t{kAstcSize} * kAstcSize * (wide ? 8 : 4));
    const uint8_t blueFirst[4] = {2, 1, 0, 3};
    for (auto _ : state) {
        zubo::image::DecodeASTCImage(blocks.data(), blocks.size(), blockWidth, blockHeight, kAstcSize, kAstcSize, wide,
                                     blueFirst, out.data(), kAstcSize * (wide ? 8 : 4), NoError);
        benchmark::DoNotOptimize(out.data());
    }
    ReportPixels(state, kAstcSize, kAstcSize);
}

// Decodes the blocks that Astc gets for the same footprint, with a context that is set up once
// before the loop. Its figure therefore leaves out the setup, whereas Astc hands no prepared
// context to the call it times.
void AstcencDirect(benchmark::State& state, unsigned blockWidth, unsigned blockHeight) {
    const std::vector<uint8_t> blocks = AstcBlocks(blockWidth, blockHeight);
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, blockWidth, blockHeight, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY,
                        &config);
    astcenc_context* context = nullptr;
    astcenc_context_alloc(&config, 1, &context);
    std::vector<uint8_t> out(size_t{kAstcSize} * kAstcSize * 4);
    void* slices[1] = {out.data()};
    astcenc_image image = {kAstcSize, kAstcSize, 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    for (auto _ : state) {
        astcenc_decompress_image(context, blocks.data(), blocks.size(), &image, &identity, 0);
        // Puts the context back into its starting state, so the next iteration can decode a new
        // image with it.
        astcenc_decompress_reset(context);
        benchmark::DoNotOptimize(out.data());
    }
    astcenc_context_free(context);
    ReportPixels(state, kAstcSize, kAstcSize);
}

void BM_ASTC_4x4(benchmark::State& state) { Astc(state, 4, 4, false); }
void BM_ASTC_4x4_wide(benchmark::State& state) { Astc(state, 4, 4, true); }
void BM_ASTC_4x4_astcenc(benchmark::State& state) { AstcencDirect(state, 4, 4); }
void BM_ASTC_8x8(benchmark::State& state) { Astc(state, 8, 8, false); }
void BM_ASTC_8x8_astcenc(benchmark::State& state) { AstcencDirect(state, 8, 8); }

}  // namespace

// Wall time matters for the libsquish rows: by default the rate would use the main thread's CPU
// time, which misses work done on other OpenMP threads. All rows use it so that they stay
// comparable.
BENCHMARK(BM_DXT1)->UseRealTime();
BENCHMARK(BM_DXT1_libsquish)->UseRealTime();
BENCHMARK(BM_DXT5)->UseRealTime();
BENCHMARK(BM_DXT5_libsquish)->UseRealTime();
BENCHMARK(BM_3DC_X)->UseRealTime();
BENCHMARK(BM_3DC_X_libsquish)->UseRealTime();
BENCHMARK(BM_ETC2_RGB8)->UseRealTime();
BENCHMARK(BM_ETC2_RGB8A1)->UseRealTime();
BENCHMARK(BM_EAC_R11)->UseRealTime();
BENCHMARK(BM_ATC_RGBA_INTERPOLATED_ALPHA)->UseRealTime();
BENCHMARK(BM_PVRTC_4bpp)->UseRealTime();
BENCHMARK(BM_PVRTC_2bpp)->UseRealTime();
BENCHMARK(BM_ASTC_4x4)->UseRealTime();
BENCHMARK(BM_ASTC_4x4_wide)->UseRealTime();
BENCHMARK(BM_ASTC_4x4_astcenc)->UseRealTime();
BENCHMARK(BM_ASTC_8x8)->UseRealTime();
BENCHMARK(BM_ASTC_8x8_astcenc)->UseRealTime();

BENCHMARK_MAIN();
