// The extended leading effect's frame: 100 effects, each building the camera-facing quad chains of its
// live strands and writing six vertices a quad, against a plain loop writing the same vertices from the
// same strands (their points placed on the track with the same noise and shake, camera-facing quads, a
// colour from a table at each end), and memcpy of the same vertex bytes as the floor.
// Run pinned to one core (taskset -c N), with --benchmark_enable_random_interleaving=true to alternate them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_ex_fx.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_units.h"
#include "engine/world/sfx/leading_fx_data.h"
#include "tests/engine/world/null_track.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/support/null_texture.h"

namespace {

using zubo::world::LeadingExFx;

constexpr int kEffects = 100;

class PlainTexture final : public zubo::testing::NullTexture {
public:
    bool IsValid() override { return true; }
};

// A helix turn of radius 0.5 over one second.
class SpiralTrack final : public zubo::world::testing::NullTrack {
public:
    void Update(float time) override {
        // Time is in milliseconds: 250 is a quarter turn and puts the point at (0, 0.5, 0), and
        // 1000, the duration reported below, closes the turn.
        const float turn = 6.2831853f * time / 1000.0f;
        at = {0.5f * std::cos(turn), 0.5f * std::sin(turn), 0.0f};
    }
    // Only the position is written. The rotation and scale arguments are left as the caller had
    // them.
    bool GetPRS(zubo::Vector3* position, zubo::math3d::Matrix3*, zubo::Vector3*) const override {
        *position = at;
        return true;
    }
    float GetDuration() const override { return 1000.0f; }
    zubo::Vector3 at;
};

// All effects get the address of this one track, whose position is overwritten by each Update, so
// a position has to be read before anyone else updates the track. The factory also has to outlive
// the effects.
class SpiralTracks final : public zubo::world::ITrackFactory {
public:
    zubo::world::TrackData* LoadTrack(uint32_t) override { return nullptr; }
    zubo::world::TrackData* LoadTrack(const char*) override { return nullptr; }
    zubo::world::ITrack* CreateTrack(const char*) override { return &track; }
    zubo::world::ITrack* CreateTrackOfKind(uint32_t) override { return nullptr; }
    SpiralTrack track;
};

// The scene each benchmark builds for itself. The group is made by its member initialiser, before
// the constructor body runs. The body then installs the track factory before initialising any
// effect, and runs the effects forward in time.
struct Strands {
    Strands() {
        zubo::world::WorldUnits units = zubo::world::World::DefaultUnits();
        units.trackFactory = &tracks;
        zubo::world::World::Instance().SetUnits(units);
        data.fxLifeSpan = 10.0f;
        data.endPos = {0.0f, 2.0f, 12.0f};
        data.ployPerSecond = 20.0f;
        data.ployCount = 20;
        data.ployLifeStart = data.ployLifeEnd = 1.0f;
        data.noiseScale = 0.2f;
        data.noiseDensity = 4.0f;
        data.shakeOffset = 0.05f;
        data.colorType = 2;
        data.color.AddKey(0.0f, 0xFFFFFFFFu);
        data.color.AddKey(1.0f, 0x00FF8040u);
        data.leadingTrack[0] = 't';
        data.texture[0] = 't';
        renderer.give = &texture;
        for (int i = 0; i < kEffects; ++i) {
            zubo::world::SpaceNode* node = zubo::world::SpaceNode::Create("strands");
            // Places the effects on a 10 by 10 grid: i = 37 stands at (7, 0, 3).
            node->SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
            auto* effect = new LeadingExFx();
            node->AttachObject(effect);
            effect->SetGroup(group);
            effect->InitFromData(&data, 0);
            effect->SetForceUpdate(true);
            effect->SetActive(true);
            nodes.push_back(node);
            effects.push_back(effect);
        }
        // Two seconds of frames fill the pools to their steady state.
        for (int frame = 1; frame <= 120; ++frame) {
            // The group's clock is set outright, from 1/60 up to 2 seconds, before the effects
            // update, so all of them see the same time in a frame.
            group->SetCurTimeDirectly(static_cast<float>(frame) / 60.0f);
            for (LeadingExFx* effect : effects)
                effect->Update();
        }
    }
    // The effects' nodes go first, then the group and the texture reference held by the data,
    // while the texture member is still alive. Restoring the default units matters because the
    // world would otherwise keep a pointer to the tracks member, which dies with this object.
    ~Strands() {
        for (zubo::world::SpaceNode* node : nodes)
            node->Release();
        group->Release();
        data.loadedTexture.Release();
        zubo::world::World::Instance().SetUnits(zubo::world::World::DefaultUnits());
    }

    SpiralTracks tracks;
    zubo::world::testing::TextureGiver renderer;
    PlainTexture texture;
    zubo::world::LeadingExFxData data;
    zubo::world::FxGroup* group = zubo::world::FxGroup::Create();
    std::vector<zubo::world::SpaceNode*> nodes;
    std::vector<LeadingExFx*> effects;
};

void BM_LeadingExFill(benchmark::State& state) {
    Strands strands;
    std::vector<LeadingExFx::Quad> quads;
    std::vector<uint8_t> vertices;
    size_t total = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the quads of one frame, not of the whole run.
        // The effects are not updated inside the loop, so each pass does the same work.
        total = 0;
        for (LeadingExFx* effect : strands.effects) {
            effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
            // The buffer only grows, so after the first pass no allocation is left in the timing.
            // Each effect writes from the start again, so it needs room for the largest effect
            // rather than for their sum.
            vertices.resize(std::max(vertices.size(), quads.size() * 6 * LeadingExFx::kVertexBytes));
            LeadingExFx::WriteQuads(quads, vertices.data());
            total += quads.size();
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = static_cast<double>(total);
}
BENCHMARK(BM_LeadingExFill)->Unit(benchmark::kMicrosecond);

// The plain loop: every strand's points placed, linked into camera-facing quads and written at once.
void BM_PlainLoopPeer(benchmark::State& state) {
    Strands strands;
    const zubo::Vector3 view{0.0f, 0.0f, 1.0f};
    std::vector<uint32_t> table(64);
    // Dividing by 63 puts the first of the 64 entries exactly at 0 and the last exactly at 1.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = strands.data.color.Evaluate(static_cast<float>(i) / 63.0f);
    const auto colorAt = [&table](float fraction) {
        const float n = static_cast<float>(table.size());
        // Adding 0.48 of a cell makes the cast round to nearly the closest entry: 0.5 gives 32.48
        // and so entry 32. A fraction of 1 gives 64.48, which the clamp brings back to 63.
        return table[static_cast<size_t>(std::clamp((fraction + 0.48f / n) * n, 0.0f, n - 1.0f))];
    };
    // Gathered once, outside the timing. The strand pointers stay usable because no effect is
    // updated while the loop runs.
    std::vector<std::vector<const LeadingExFx::Strand*>> live;
    for (LeadingExFx* effect : strands.effects)
        live.push_back(effect->GetLiveStrands());
    std::vector<zubo::Vector3> chain;
    std::vector<float> along;
    std::vector<uint8_t> vertices;
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (size_t e = 0; e < strands.effects.size(); ++e) {
            const LeadingExFx* effect = strands.effects[e];
            const zubo::Vector3 start = effect->GetSpaceNode()->GetWorldPosition();
            const zubo::Vector3 end = start + strands.data.endPos;
            const zubo::Vector3 toEnd = end - start;
            const float length = std::sqrt(toEnd.Dot(toEnd));
            const zubo::Vector3 direction = toEnd * (1.0f / length);
            // The two side axes come from a cross with the up vector, so the direction must not be
            // vertical or both would be zero. For endPos (0, 2, 12) the first is about (-0.986, 0,
            // 0), slightly short of unit length.
            const zubo::Vector3 first = direction.Cross({0.0f, 1.0f, 0.0f});
            const zubo::Vector3 second = direction.Cross(first);
            const std::vector<zubo::Vector3>& samples = effect->GetTrackSamples();
            const float sampleCount = static_cast<float>(samples.size());
            const float fadeInTime = effect->GetFadeInTime();
            const float fadeOutTime = effect->GetFadeOutTime();
            for (const LeadingExFx::Strand* strand : live[e]) {
                const float c = std::cos(strand->angle);
                const float s = std::sin(strand->angle);
                const zubo::Vector3 side = first * c + second * s;
                const zubo::Vector3 up = second * c - first * s;
                // Multiplying by the speed turns a fade time into a share of the path, the unit in
                // which t runs from 0 at the start to 1 at the end.
                const float fadeIn = fadeInTime * strand->speed;
                const float fadeOut = fadeOutTime * strand->speed;
                chain.clear();
                along.clear();
                const float head = strand->points[0];
                // The front of the strand has passed the end, so the chain is cut off there and
                // opens with the end point itself.
                if (head > 1.0f) {
                    chain.push_back(end);
                    along.push_back(1.0f);
                }
                for (uint32_t i = strand->first; i <= strand->last; ++i) {
                    const float t = strand->points[i];
                    // With fadeIn = 0.2, t = 0.05 gives 0.25. For t within 0 to 1 a zero fade
                    // never divides, as its comparison is false. Where the two fades overlap, the
                    // fade-in wins.
                    const float fade = t < fadeIn ? t / fadeIn : 1.0f - t < fadeOut ? (1.0f - t) / fadeOut : 1.0f;
                    // The track shape is repeated along the path: with repeat 3, t = 0.5 gives
                    // 1.5, whose fraction 0.5 picks the middle of the samples.
                    const float repeated = static_cast<float>(strand->repeat) * t;
                    const float fraction = repeated - std::floor(repeated);
                    const zubo::Vector3 shape =
                        samples[static_cast<size_t>(
                            std::clamp((fraction + 0.48f / sampleCount) * sampleCount, 0.0f, sampleCount - 1.0f))] *
                        strand->trackScale;
                    const float cells = t * strands.data.noiseDensity * length / 100.0f;
                    float noise[2];
                    float shake[2];
                    LeadingExFx::Noise(strand->noiseSeed, cells, noise);
                    LeadingExFx::Noise(strand->shakeSeed, cells, shake);
                    // The fifteenth power turns smooth noise into rare jolts: 0.9 becomes about
                    // 0.21 while 0.5 all but vanishes. Being odd, it keeps the sign.
                    const float x = shape.x + noise[0] * strands.data.noiseScale +
                                    std::pow(shake[0], 15.0f) * strands.data.shakeOffset;
                    const float y = shape.y + noise[1] * strands.data.noiseScale +
                                    std::pow(shake[1], 15.0f) * strands.data.shakeOffset;
                    // The fade scales only the sideways offset, not the advance along the path, so
                    // a fully faded point lies on the straight line and meets the start or end
                    // point cleanly.
                    chain.push_back(start + direction * (length * t) + side * (x * fade) + up * (y * fade));
                    along.push_back(t);
                }
                // The tail has not left the start yet: a head at 0.3 with length 0.5 would end at
                // -0.2, so the chain is closed at the start point.
                if (head < strand->length) {
                    chain.push_back(start);
                    along.push_back(0.0f);
                }
                if (chain.size() < 2)
                    continue;
                const size_t quads = chain.size() - 1;
                vertices.resize(std::max(vertices.size(), (total + quads) * 6 * LeadingExFx::kVertexBytes));
                // Taken after the resize, which may move the buffer. Strands are appended one
                // after another across all effects, so the offset counts the quads already
                // written.
                float* out = reinterpret_cast<float*>(vertices.data() + total * 6 * LeadingExFx::kVertexBytes);
                zubo::Vector3 shared[2];
                for (size_t q = 0; q < quads; ++q) {
                    const zubo::Vector3 a = chain[q];
                    const zubo::Vector3 b = chain[q + 1];
                    const zubo::Vector3 d = a - b;
                    // Takes out the part of the segment along the view, then crosses with the view
                    // to get the ribbon's sideways direction on screen. This relies on view having
                    // unit length.
                    zubo::Vector3 across = view.Cross(d - view * d.Dot(view));
                    const float size = std::sqrt(across.Dot(across));
                    // A segment pointing straight along the view has no sideways direction. Its
                    // zero vector is kept, and the quad collapses to a line instead of dividing by
                    // zero. Otherwise strand->size is the half width, since it is applied to both
                    // sides.
                    if (size > 0.0f)
                        across = across * (strand->size / size);
                    zubo::Vector3 corners[4] = {a - across, a + across, b - across, b + across};
                    // The start corners are averaged with the previous quad's end corners to
                    // soften the bend. The end corners are saved before any averaging, so the
                    // smoothing does not carry on down the chain.
                    if (q > 0) {
                        corners[0] = (corners[0] + shared[0]) * 0.5f;
                        corners[1] = (corners[1] + shared[1]) * 0.5f;
                    }
                    shared[0] = corners[2];
                    shared[1] = corners[3];
                    // The texture runs from 0 at the head to 1 at the tail: head 0.8, length 0.5
                    // and a point at 0.55 give 0.5. A strand cut at the end starts partway in, so
                    // head 1.2 gives 0.4 there.
                    const float sA = (head - along[q]) / strand->length;
                    const float sB = (head - along[q + 1]) / strand->length;
                    const float uv[4][2] = {{sA, 0.0f}, {sA, 1.0f}, {sB, 0.0f}, {sB, 1.0f}};
                    const uint32_t colors[2] = {colorAt(std::clamp(along[q], 0.0f, 1.0f)),
                                                colorAt(std::clamp(along[q + 1], 0.0f, 1.0f))};
                    // Two triangles that share the edge between corners 1 and 2.
                    static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
                    for (int corner : kOrder) {
                        out[0] = corners[corner].x;
                        out[1] = corners[corner].y;
                        out[2] = corners[corner].z;
                        out[3] = out[4] = out[5] = 0.0f;
                        // The colour's bits are copied unchanged into a float slot, as an
                        // assignment would convert the number. Corners 0 and 1 take the colour of
                        // the quad's start, 2 and 3 that of its end.
                        std::memcpy(out + 6, &colors[corner / 2], 4);
                        out[7] = uv[corner][0];
                        out[8] = uv[corner][1];
                        // A vertex is nine floats: position, three zeros, colour and two texture
                        // coordinates. This step has to agree with kVertexBytes, or the next
                        // strand's offset would not line up with what was written.
                        out += 9;
                    }
                }
                total += quads;
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = static_cast<double>(total);
}
BENCHMARK(BM_PlainLoopPeer)->Unit(benchmark::kMicrosecond);

// The floor: copying the same number of vertex bytes, effect by effect.
void BM_MemcpySameBytes(benchmark::State& state) {
    Strands strands;
    std::vector<LeadingExFx::Quad> quads;
    std::vector<size_t> sizes;
    for (LeadingExFx* effect : strands.effects) {
        // The quads are built once, just to learn how many bytes each effect writes. None of this
        // is timed.
        effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
        sizes.push_back(quads.size() * 6 * LeadingExFx::kVertexBytes);
    }
    size_t largest = 0;
    for (size_t size : sizes)
        largest = std::max(largest, size);
    std::vector<uint8_t> from(largest, 0x5A);
    std::vector<uint8_t> to(largest);
    for (auto _ : state) {
        // Each copy starts at the front of both buffers, as WriteQuads does in BM_LeadingExFill,
        // so the two touch memory in the same pattern.
        for (size_t size : sizes)
            std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
