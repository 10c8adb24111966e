// The poly-tube trails' frame: 500 trails of 1024 nodes, each rebuilt into its ribbon (samples, then six
// vertices a segment with colours, texture coordinates and wobble), with and without interpolated points,
// against memcpy of the same vertex bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/world/effects/poly_tube_ribbon.h"

namespace {

using zubo::Vector3;
using zubo::world::PolyTubeNode;
using zubo::world::PolyTubeNodeRing;
using zubo::world::PolyTubeVertex;

constexpr int32_t kTrails = 500;
constexpr uint32_t kNodes = 1024;

// Handed to WritePolyTubeVertices as its colour conversion. It returns the value as it came, so no
// reordering of channels is added to the measured time.
uint32_t SameColor(uint32_t argb) { return argb; }

struct Trails {
    Trails() {
        zubo::math3d::Random random;
        random.SetSeed(91);
        curve.AddKey(0.0f, 0xFFFFFFFFu);
        curve.AddKey(1.0f, 0x00FF8000u);
        table.BuildByAge(curve, 2.0f);
        for (int32_t t = 0; t < kTrails; ++t) {
            // Rings are held by pointer, so growing the vector moves pointers and not the
            // 1024-node rings.
            auto ring = std::make_unique<PolyTubeNodeRing>(kNodes);
            ring->Clear();
            Vector3 at{random.GetFloat(-10, 10), random.GetFloat(0, 5), 0.0f};
            float distance = 0.0f;
            for (uint32_t k = 0; k < kNodes; ++k) {
                // The fixed 0.1 in z keeps every step at least that long, so distance rises at
                // each node and no two neighbours coincide.
                const Vector3 step{random.GetFloat(-0.2f, 0.2f), random.GetFloat(-0.2f, 0.2f), 0.1f};
                at += step;
                distance += step.Length();
                PolyTubeNode node;
                node.position = at;
                node.distance = distance;
                // Births run from 0 to 1.023, so against the frame's now of 1.5 the nodes are
                // between 1.5 and 0.477 old, below the 2.0 that the colour table is built with.
                node.birthTime = 0.001f * static_cast<float>(k);
                node.serial = static_cast<float>(k);
                node.side = Vector3{0.0f, 1.0f, 0.0f};
                node.halfWidth = 0.2f;
                ring->Push(node);
            }
            rings.push_back(std::move(ring));
        }
        frame.now = 1.5f;
        frame.totalLength = 100.0f;
        frame.wobbleAmplitude = 0.05f;
        frame.wobbleOmega = 4.0f;
        // The frame points at this object's own table member, so a fixture that was moved would
        // carry a pointer to the old one. Each benchmark builds its fixture in place.
        frame.table = &table;
        style.colorStyle = 2;
        // Room for 500 trails of 1023 segments, 511,500 in all. A trail of n samples has n - 1
        // segments, so the writer must not be given more than kNodes samples per trail.
        vertices.resize(size_t{kTrails} * (kNodes - 1) * zubo::world::kPolyTubeVerticesPerSegment);
    }

    zubo::math3d::ColorCurve curve;
    zubo::world::PolyTubeColorTable table;
    std::vector<std::unique_ptr<PolyTubeNodeRing>> rings;
    // Scratch shared by all rings: it holds one trail's samples between the interpolation and the
    // write that follows.
    std::vector<PolyTubeNode> samples;
    zubo::world::PolyTubeRibbonStyle style;
    zubo::world::PolyTubeRibbonFrame frame;
    std::vector<PolyTubeVertex> vertices;
};

// Argument: the interpolated points between nodes. With 1 every trail is sampled whole (2045 samples) and
// its first 1024 samples are written, as many segments as without.
void TrailRibbons(benchmark::State& state) {
    Trails fixture;
    const auto mid = static_cast<uint32_t>(state.range(0));
    const zubo::Matrix facing = zubo::world::PolyTubeFacingTransform({0.0f, 0.0f, 1.0f});
    int64_t segments = 0;
    for (auto _ : state) {
        PolyTubeVertex* out = fixture.vertices.data();
        for (const auto& ring : fixture.rings) {
            zubo::world::InterpolatePolyTubeNodes(*ring, mid, 1, facing, fixture.samples);
            // The cap keeps 2045 samples from overrunning a buffer sized for 1024. The unsigned
            // count - 1 below needs at least one sample, which the filled rings provide.
            const auto count = static_cast<uint32_t>(std::min<size_t>(fixture.samples.size(), kNodes));
            zubo::world::WritePolyTubeVertices(fixture.samples.data(), count, fixture.style, fixture.frame, SameColor,
                                               out);
            out += size_t{count - 1} * zubo::world::kPolyTubeVerticesPerSegment;
            segments += count - 1;
        }
        benchmark::DoNotOptimize(fixture.vertices.data());
    }
    // The count was summed inside the loop, so it already covers all iterations and is not
    // multiplied by them.
    state.SetItemsProcessed(segments);
    state.SetBytesProcessed(segments * zubo::world::kPolyTubeVerticesPerSegment * int64_t{sizeof(PolyTubeVertex)});
}

// The same vertex bytes copied.
void MemcpyOfTheVertices(benchmark::State& state) {
    Trails fixture;
    // A separate buffer of equal size, so the ranges never overlap as memcpy requires. It is built
    // and filled before timing starts.
    const std::vector<PolyTubeVertex> source(fixture.vertices.size());
    int64_t segments = 0;
    for (auto _ : state) {
        std::memcpy(fixture.vertices.data(), source.data(), source.size() * sizeof(PolyTubeVertex));
        benchmark::DoNotOptimize(fixture.vertices.data());
        segments += int64_t{kTrails} * (kNodes - 1);
    }
    state.SetItemsProcessed(segments);
    state.SetBytesProcessed(segments * zubo::world::kPolyTubeVerticesPerSegment * int64_t{sizeof(PolyTubeVertex)});
}

BENCHMARK(TrailRibbons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyOfTheVertices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
