// The extended leading effect's frame: 100 effects, each building the camera-facing quad chains of its
// live strands and writing six vertices a quad, against memcpy of the same vertex bytes.
#include <benchmark/benchmark.h>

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
        const float turn = 6.2831853f * time / 1000.0f;
        at = {0.5f * std::cos(turn), 0.5f * std::sin(turn), 0.0f};
    }
    bool GetPRS(zubo::Vector3* position, zubo::math3d::Matrix3*, zubo::Vector3*) const override {
        *position = at;
        return true;
    }
    float GetDuration() const override { return 1000.0f; }
    zubo::Vector3 at;
};

class SpiralTracks final : public zubo::world::ITrackFactory {
public:
    zubo::world::TrackData* LoadTrack(uint32_t) override { return nullptr; }
    zubo::world::TrackData* LoadTrack(const char*) override { return nullptr; }
    zubo::world::ITrack* CreateTrack(const char*) override { return &track; }
    zubo::world::ITrack* CreateTrackOfKind(uint32_t) override { return nullptr; }
    SpiralTrack track;
};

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
            group->SetCurTimeDirectly(static_cast<float>(frame) / 60.0f);
            for (LeadingExFx* effect : effects)
                effect->Update();
        }
    }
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
        total = 0;
        for (LeadingExFx* effect : strands.effects) {
            effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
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

// The peer: copying the same number of vertex bytes, effect by effect.
void BM_MemcpySameBytes(benchmark::State& state) {
    Strands strands;
    std::vector<LeadingExFx::Quad> quads;
    std::vector<size_t> sizes;
    for (LeadingExFx* effect : strands.effects) {
        effect->BuildQuads(quads, {0.0f, 0.0f, 1.0f, 1.0f});
        sizes.push_back(quads.size() * 6 * LeadingExFx::kVertexBytes);
    }
    size_t largest = 0;
    for (size_t size : sizes)
        largest = std::max(largest, size);
    std::vector<uint8_t> from(largest, 0x5A);
    std::vector<uint8_t> to(largest);
    for (auto _ : state) {
        for (size_t size : sizes)
            std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
