/*
 * Fills a pixel buffer with one of two noise patterns, both drawn from an integer hash, so equal
 * settings, weights and sizes repeat the same picture. Generate checks the request, locks the
 * shared work buffers and runs Splats or Values. Each of these sums its noise into the float grid
 * while tracking the lowest and highest value, and WritePixels then stretches that range over the
 * channel bytes. The grid and kernel are reused between runs, so their contents count only while
 * the lock is held.
 */
#include "engine/zbimage/noise_texture.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace zubo::image::noise {

namespace {

// A splat reaches two radii to either side of its centre cell, so the largest radius, 8, needs 33
// cells a side.
constexpr unsigned kKernelSide = 4 * kMaxSplatRadius + 1;

// A pure function of two integers with 32-bit wrap-around, in (-1, 1].
float IntegerNoise(uint32_t n) {
    n ^= n << 13;
    // The mask keeps 31 bits, so m = 0 gives 1, m = 2^30 gives 0 and the largest m gives about -1.
    const uint32_t m = (n * (n * n * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - m / 1073741824.0);
}

float SplatNoise(uint32_t seed, uint32_t i, uint32_t j) { return IntegerNoise(seed + i * 101u + j * 57u); }

// The seed is simply added to x, so another seed slides the same pattern: seed 1 at x = 4 equals
// seed 0 at x = 5.
float ValueNoise(uint32_t seed, uint32_t x, uint32_t y) { return IntegerNoise(x + y * 57u + seed); }

// A byte of a scaled channel: the truncated value's low 8 bits; values no integer holds give 0.
uint8_t ChannelByte(double value) {
    const double truncated = std::trunc(value);
    // The limit lies below 2^63, which keeps the cast to int64_t defined. The test is negated so
    // that NaN ends up here as well.
    if (!(std::fabs(truncated) < 4.0e18)) {
        return 0;
    }
    // Values wrap rather than clamp: 300.7 gives 44 and -1.5 gives 255.
    return static_cast<uint8_t>(static_cast<int64_t>(truncated) & 0xFF);
}

// Work memory for one generation at a time; the lock must be held from the first write to the grid
// until the pixels are written.
struct Generators {
    std::mutex lock;
    std::vector<float> grid = std::vector<float>(kGridCells);
    std::vector<float> kernel = std::vector<float>(kKernelSide * kKernelSide);
};

Generators& Shared() {
    static Generators generators;
    return generators;
}

// A flat grid gives every pixel the value 0 rather than a quotient by zero.
void WritePixels(const std::vector<float>& grid, uint32_t count, float minimum, float maximum, const double weights[3],
                 uint8_t* destination) {
    const double range = static_cast<double>(maximum) - minimum;
    double k[3];
    for (unsigned c = 0; c < 3; ++c) {
        // With weight 1 the lowest cell maps to 0 and the highest to 255; for a range of 4 the
        // factor is 63.75, so a cell 2 above the minimum gives 127.
        k[c] = range != 0 ? weights[c] * 255.0 / range : 0.0;
    }
    for (uint32_t t = 0; t < count; ++t) {
        const double d = static_cast<double>(grid[t]) - minimum;
        uint8_t* pixel = destination + size_t{t} * 4;
        // Bytes go out as blue, green, red, alpha, the little-endian order of an A8R8G8B8 word,
        // while the weights come red first.
        pixel[0] = ChannelByte(d * k[2]);
        pixel[1] = ChannelByte(d * k[1]);
        pixel[2] = ChannelByte(d * k[0]);
        pixel[3] = 0xFF;
    }
}

void Splats(Generators& shared, uint32_t seed, unsigned radius, unsigned a, unsigned b, const double weights[3],
            uint8_t* destination) {
    std::vector<float>& grid = shared.grid;
    std::vector<float>& kernel = shared.kernel;
    // Only the cells in use are cleared; those beyond may still hold values of an earlier, larger
    // run.
    std::fill(grid.begin(), grid.begin() + size_t{a} * b, 0.0f);
    const int size = static_cast<int>(4 * radius + 1);
    const int half = static_cast<int>(2 * radius);
    const float r2 = static_cast<float>(radius * radius);
    for (int u = 0; u < size; ++u) {
        for (int v = 0; v < size; ++v) {
            // The weight is exp(-d^2 / r^2): 1 at the centre and about 0.018 two radii away along
            // an axis. Rows are size cells apart, not kKernelSide, so a small radius fills just
            // the front of the kernel.
            const float quotient = -static_cast<float>((v - half) * (v - half) + (u - half) * (u - half)) / r2;
            kernel[static_cast<size_t>(u * size + v)] = static_cast<float>(std::exp(static_cast<double>(quotient)));
        }
    }
    float minimum = 0;
    float maximum = 0;
    // The counter runs across the whole grid; a splat lands whenever it reaches the gap.
    int64_t counter = 0;
    // Starting at 0 makes the very first cell receive a splat.
    int64_t gap = 0;
    for (unsigned i = 0; i < a; ++i) {
        for (unsigned j = 0; j < b; ++j) {
            if (++counter < gap) {
                continue;
            }
            counter = 0;
            const float q = SplatNoise(seed, i, j);
            // The same q sets the splat's strength and the distance to the next one, from 0 to 4 x
            // radius^2 cells. For radius 8, q = 0 gives 128 and q = 1 gives 256.
            gap = static_cast<int64_t>(2.0 * (q + 1.0) * radius * radius);
            for (int u = 0; u < size; ++u) {
                // Signed 64-bit positions let cells before the edge come out negative, so splats
                // are clipped at the borders instead of wrapping round.
                const int64_t ci = int64_t{i} - half + u;
                if (ci < 0 || ci >= a) {
                    continue;
                }
                for (int v = 0; v < size; ++v) {
                    const int64_t cj = int64_t{j} - half + v;
                    if (cj < 0 || cj >= b) {
                        continue;
                    }
                    float& cell = grid[static_cast<size_t>(ci * b + cj)];
                    cell += kernel[static_cast<size_t>(u * size + v)] * q;
                    // The bounds follow running sums, so a peak that a later splat lowers still
                    // widens the range; final cells cannot fall outside it.
                    minimum = std::min(minimum, cell);
                    maximum = std::max(maximum, cell);
                }
            }
        }
    }
    WritePixels(grid, a * b, minimum, maximum, weights, destination);
}

// Gives a at t = 0, b at t = 1 and their mean at 0.5, with a flat slope at both ends so that
// neighbouring cells join without a crease.
float CosineBlend(float a, float b, double t) {
    const double f = (1.0 - std::cos(t * std::numbers::pi)) * 0.5;
    return static_cast<float>(a * (1.0 - f) + b * f);
}

// The nine weights add up to 1 (4/16 + 4/8 + 1/4), which keeps the noise range. At x = 0, x - 1
// wraps to the top of 32 bits, which the hash accepts like any other input.
float Smoothed(uint32_t seed, uint32_t x, uint32_t y) {
    const float corners = ValueNoise(seed, x - 1, y - 1) + ValueNoise(seed, x + 1, y - 1) +
                          ValueNoise(seed, x - 1, y + 1) + ValueNoise(seed, x + 1, y + 1);
    const float sides = ValueNoise(seed, x - 1, y) + ValueNoise(seed, x + 1, y) + ValueNoise(seed, x, y - 1) +
                        ValueNoise(seed, x, y + 1);
    return corners * 0.0625f + sides * 0.125f + ValueNoise(seed, x, y) * 0.25f;
}

// Coordinates stay below 2^53, so the integer part is exact and wraps into 32 bits like the noise itself.
float Interpolated(uint32_t seed, double fx, double fy) {
    const double wholeX = std::trunc(fx);
    const double wholeY = std::trunc(fy);
    const uint32_t ix = static_cast<uint32_t>(static_cast<int64_t>(wholeX));
    const uint32_t iy = static_cast<uint32_t>(static_cast<int64_t>(wholeY));
    const double tx = fx - wholeX;
    const double ty = fy - wholeY;
    const float top = CosineBlend(Smoothed(seed, ix, iy), Smoothed(seed, ix + 1, iy), tx);
    const float bottom = CosineBlend(Smoothed(seed, ix, iy + 1), Smoothed(seed, ix + 1, iy + 1), tx);
    return CosineBlend(top, bottom, ty);
}

void Values(Generators& shared, const Settings& settings, int octaves, unsigned width, unsigned height,
            const double colour[3], uint8_t* destination) {
    std::vector<float>& grid = shared.grid;
    const uint32_t seed = settings.GetSeed();
    const double scale = settings.GetScale();
    const double persistence = settings.GetPersistence();
    float minimum = 0;
    float maximum = 0;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            float total = 0;
            double frequency = 1;
            double amplitude = 1;
            for (int octave = 0; octave < octaves; ++octave) {
                // Each octave doubles the frequency and multiplies the amplitude by persistence.
                // With scale and persistence at 0.5, x = 3 is sampled at 6, 12, 24 with weights 1,
                // 0.5, 0.25. Zero octaves leave a flat grid.
                total +=
                    static_cast<float>(Interpolated(seed, x * frequency / scale, y * frequency / scale) * amplitude);
                frequency *= 2;
                amplitude *= persistence;
            }
            grid[size_t{y} * width + x] = total;
            minimum = std::min(minimum, total);
            maximum = std::max(maximum, total);
        }
    }
    // The weights are taken relative to the largest; all of them 0 leaves them as they are.
    const double largest = std::max({colour[0], colour[1], colour[2]});
    double weights[3];
    for (unsigned c = 0; c < 3; ++c) {
        // Weights 0.2, 0.4, 0 become 0.5, 1, 0, so the strongest channel uses the full byte range.
        weights[c] = largest != 0 ? colour[c] / largest : colour[c];
    }
    WritePixels(grid, width * height, minimum, maximum, weights, destination);
}

}  // namespace

Settings& Settings::Instance() {
    static Settings settings;
    return settings;
}

bool Generate(const Settings& settings, unsigned kind, uint8_t* destination, unsigned width, unsigned height, float red,
              float green, float blue) {
    // The product is formed in 64 bits; in 32 bits, 65536 x 65536 would wrap to 0 and pass.
    if (destination == nullptr || uint64_t{width} * height > kGridCells) {
        return false;
    }
    const double weights[3] = {red, green, blue};
    const double scaled = static_cast<double>(settings.GetShape()) * 16.0;
    if (kind == kSplatNoise) {
        // Negated so that a NaN shape is refused. The fraction is dropped later, so anything from
        // 8 up to just below 9 means radius 8.
        if (!(scaled >= 1.0 && scaled < kMaxSplatRadius + 1.0)) {
            return false;
        }
        Generators& shared = Shared();
        std::lock_guard<std::mutex> guard(shared.lock);
        Splats(shared, settings.GetSeed(), static_cast<unsigned>(scaled), width, height, weights, destination);
        return true;
    }
    if (kind == kValueNoise) {
        // Negative shapes pass and mean 0 octaves; NaN is refused. The upper limit also keeps
        // Interpolated exact: with scale 0.5, x below 2^20 in the 32nd octave stays below 2^52.
        if (!(scaled < kMaxOctaves + 1.0)) {
            return false;
        }
        const int octaves = scaled > 0 ? static_cast<int>(scaled) : 0;
        Generators& shared = Shared();
        std::lock_guard<std::mutex> guard(shared.lock);
        Values(shared, settings, octaves, width, height, weights, destination);
        return true;
    }
    return false;
}

}  // namespace zubo::image::noise
