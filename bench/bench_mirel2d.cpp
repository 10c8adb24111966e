// The UI toolkit beside what it stands on or could have used: inflateMemory beside zlib's own
// one-shot uncompress of the same stream, a scheduler pass over 10,000 per-frame targets beside a
// plain loop calling the same update on each, and the Mat4 product, inverse and point transform
// beside GLM's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <vector>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/zip_utils.h"
#include "engine/mirel2d/mirel/math/mat4.h"

namespace {

constexpr size_t kPlainSize = 1500000;
constexpr int kTargets = 10000;

// Text-like bytes, compressing about as a map layer or a sheet does.
std::vector<unsigned char> MakePlain() {
    std::mt19937 random(7);
    std::vector<unsigned char> plain(kPlainSize);
    for (unsigned char& byte : plain) {
        byte = static_cast<unsigned char>('a' + random() % 16);
    }
    return plain;
}

const std::vector<unsigned char>& Packed() {
    static const std::vector<unsigned char> packed = [] {
        const std::vector<unsigned char> plain = MakePlain();
        uLongf length = compressBound(plain.size());
        std::vector<unsigned char> out(length);
        compress2(out.data(), &length, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
        out.resize(length);
        return out;
    }();
    return packed;
}

void BM_ToolkitInflateMemory(benchmark::State& state) {
    const std::vector<unsigned char>& packed = Packed();
    for (auto _ : state) {
        unsigned char* out = nullptr;
        benchmark::DoNotOptimize(mirel2d::ZipUtils::inflateMemory(packed.data(), packed.size(), &out));
        std::free(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlainSize);
}
BENCHMARK(BM_ToolkitInflateMemory);

void BM_ZlibUncompress(benchmark::State& state) {
    const std::vector<unsigned char>& packed = Packed();
    for (auto _ : state) {
        // The caller knows the length here, which inflateMemory's callers do not.
        auto* out = static_cast<unsigned char*>(std::malloc(kPlainSize));
        uLongf length = kPlainSize;
        benchmark::DoNotOptimize(uncompress(out, &length, packed.data(), packed.size()));
        std::free(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlainSize);
}
BENCHMARK(BM_ZlibUncompress);

class Counter : public mirel2d::Ref {
public:
    void update(float dt) { total += dt; }
    float total = 0.0f;
};

std::vector<Counter*> MakeCounters() {
    std::vector<Counter*> counters;
    for (int i = 0; i < kTargets; ++i) {
        counters.push_back(new Counter());
    }
    return counters;
}

void ReleaseAll(const std::vector<Counter*>& counters) {
    for (Counter* counter : counters) {
        counter->release();
    }
}

void BM_SchedulerPass(benchmark::State& state) {
    const std::vector<Counter*> counters = MakeCounters();
    auto* scheduler = new mirel2d::Scheduler();
    for (int i = 0; i < kTargets; ++i) {
        // Three priority lists, as nodes and the action manager spread over them.
        scheduler->scheduleUpdate(counters[i], i % 3 - 1, false);
    }
    for (auto _ : state) {
        scheduler->update(0.016f);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTargets);
    scheduler->release();
    ReleaseAll(counters);
}
BENCHMARK(BM_SchedulerPass);

void BM_PlainUpdateLoop(benchmark::State& state) {
    const std::vector<Counter*> counters = MakeCounters();
    for (auto _ : state) {
        for (Counter* counter : counters) {
            counter->update(0.016f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTargets);
    ReleaseAll(counters);
}
BENCHMARK(BM_PlainUpdateLoop);

// A well-conditioned matrix: a rotation, a scale and a translation.
const float kMatrix[16] = {0.8f,  0.1f,   -0.3f, 0.0f, -0.2f, 1.1f,  0.4f, 0.0f,
                           0.35f, -0.25f, 0.9f,  0.0f, 12.0f, -4.0f, 3.0f, 1.0f};

void BM_Mat4Multiply(benchmark::State& state) {
    mirel2d::Mat4 a(kMatrix);
    const mirel2d::Mat4 b(kMatrix);
    for (auto _ : state) {
        mirel2d::Mat4::multiply(a, b, &a);
        a.m[15] = 1.0f;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Mat4Multiply);

void BM_GlmMultiply(benchmark::State& state) {
    glm::mat4 a = glm::make_mat4(kMatrix);
    const glm::mat4 b = glm::make_mat4(kMatrix);
    for (auto _ : state) {
        a = a * b;
        a[3][3] = 1.0f;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_GlmMultiply);

void BM_Mat4Inverse(benchmark::State& state) {
    mirel2d::Mat4 a(kMatrix);
    for (auto _ : state) {
        a.inverse();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Mat4Inverse);

void BM_GlmInverse(benchmark::State& state) {
    glm::mat4 a = glm::make_mat4(kMatrix);
    for (auto _ : state) {
        a = glm::inverse(a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_GlmInverse);

void BM_Mat4TransformPoint(benchmark::State& state) {
    const mirel2d::Mat4 a(kMatrix);
    mirel2d::Vec3 point(1.0f, 2.0f, 3.0f);
    for (auto _ : state) {
        a.transformPoint(&point);
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_Mat4TransformPoint);

void BM_GlmTransformPoint(benchmark::State& state) {
    const glm::mat4 a = glm::make_mat4(kMatrix);
    glm::vec3 point(1.0f, 2.0f, 3.0f);
    for (auto _ : state) {
        point = glm::vec3(a * glm::vec4(point, 1.0f));
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_GlmTransformPoint);

}  // namespace

BENCHMARK_MAIN();
