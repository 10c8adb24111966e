// Queue entries drawn through the effect render method against the same draws issued straight to
// the device: per entry, the processor time and the device calls (render and sampler states,
// pipelines, parameter commits, textures, draws). Entries share technique and pass, alternate
// between two techniques, or alternate between two passes; the items of one technique are also drawn
// one by one, as a drawer outside the queues draws them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/device/device_records.h"
#include "engine/fx/effect.h"
#include "engine/fx/states.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/camera_base.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_context_command.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/recording_device/recording_device.h"

namespace {

using namespace zubo;
using namespace zubo::render;

// Entries per scene and per iteration, and the divisor in Report. Being even, it splits the
// alternating patterns into 128 and 128.
constexpr int kEntries = 256;

// Counts what reaches it instead of recording it.
class CountingPipeline final : public fx::IPipeline {
public:
    // Holds a reference to the device's own counter, so parameter commits and device calls add up
    // in one total. The counter must outlive any commit.
    explicit CountingPipeline(uint64_t& calls) : calls(calls) {}
    void LinkParams(const fx::ParamList&) override {}
    void CommitParams(const fx::ParamList& committed, const std::vector<uint32_t>&, fx::UniformBlock, fx::UniformBlock,
                      fx::UniformBlock, fx::UniformBlock) override {
        ++calls;
        // Makes the list's address count as used, so the compiler cannot drop the work of
        // obtaining it.
        benchmark::DoNotOptimize(committed.data());
    }
    void CreateEffectParams(fx::Effect&) override {}
    const fx::ParamList& GetParams() const override { return params; }
    std::shared_ptr<char> ToBinary(unsigned* size) override {
        *size = 0;
        return nullptr;
    }

private:
    uint64_t& calls;
    fx::ParamList params;
};

// The overrides count without calling the base class, so these calls leave no records that would
// grow with the iterations and distort the timing.
class CountingDevice final : public testing::RecordingDevice {
public:
    void ApplyRenderState(unsigned, unsigned) override { ++calls; }
    void ApplySamplerState(unsigned, unsigned, unsigned) override { ++calls; }
    void ApplyPipeline(std::shared_ptr<fx::IPipeline>) override { ++calls; }
    void Draw(const device::StreamBoundState*) override { ++calls; }
    void SetTexture(unsigned, const RefPtr<device::DeviceTexture>&) override { ++calls; }
    void SetForceFlush(bool) override { ++calls; }
    // Answers with a fixed 1024 x 768 viewport and is not counted, as it is a query rather than a
    // state change.
    void GetViewPort(device::Viewport& out) override { out = {0, 0, 1024, 768, 0.0f, 1.0f}; }

    // Scene setup may raise this too, so each benchmark sets it back to zero just before its loop.
    uint64_t calls = 0;
};

// Ignores the geometry and the number it is given: each call becomes exactly one device draw, with
// an empty stream state that the counting device never reads.
class DeviceDraw final : public IGeometryRenderer {
public:
    explicit DeviceDraw(device::ZuboDevice& device) : device(device) {}
    bool Draw(const RenderGeometry&, uint32_t) override {
        device.Draw(&streams);
        return true;
    }

private:
    device::ZuboDevice& device;
    device::StreamBoundState streams;
};

// Decides what changes between neighbouring entries. Entry 3, for example, has technique 0 and
// pass 0 in the first pattern, technique 1 and pass 0 in the second, technique 0 and pass 1 in the
// third.
enum class Pattern { SameTechniqueAndPass, AlternatingTechniques, AlternatingPasses };

// Two techniques of the semantics effect's kind, and a queue of items drawn with them.
struct Scene {
    explicit Scene(Pattern pattern) {
        device.Initialize(device::DeviceParams{});
        // Set before the techniques are loaded, because they load through a host built on this
        // device.
        device.answers.pipeline = std::make_shared<CountingPipeline>(device.calls);
        // The same technique is loaded twice on purpose: two separate objects with equal content,
        // so alternating between them changes the object but not the work it describes.
        techniques[0] = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
        techniques[1] = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
        for (auto& technique : techniques) {
            // A reference held for the scene itself, on top of any the items take, so an item
            // letting go of its technique is not the last to do so.
            technique->AddRef();
        }
        camera.SetPerspective(60.0f, 1.3f, 1.0f, 100.0f);
        drawHost.camera = &camera;
        for (int i = 0; i < kEntries; ++i) {
            auto item = std::make_unique<RenderContext>();
            const int technique = pattern == Pattern::AlternatingTechniques ? i % 2 : 0;
            item->SetTechnique(techniques[technique].get());
            item->GetDrawInputs().geometryRenderer = &draw;
            // Gives each item a world matrix of its own: item 3 sits at (3, 0, 5).
            const Matrix world = Matrix::MakeTranslation(static_cast<float>(i), 0.0f, 5.0f);
            item->SetWorldMatrix(world.Data());
            RenderContextCommand entry;
            // A plain pointer; items owns the context. It stays valid while items grows, because
            // the vector moves the unique_ptr and not the context.
            entry.context = item.get();
            entry.passes.push_back(pattern == Pattern::AlternatingPasses ? static_cast<uint32_t>(i % 2) : 0U);
            // All entries share one queue, whose key must lie within the 0 to 0xFF that the queue
            // benchmark passes to DrawQueues.
            queues[0x30].push_back(entry);
            items.push_back(std::move(item));
        }
    }
    // Detaches the items from their techniques while every member is still alive.
    ~Scene() {
        for (auto& item : items) {
            item->SetTechnique(nullptr);
        }
    }

    // Declared first because host, drawHost and draw are built from it; it is therefore also
    // destroyed last.
    CountingDevice device;
    material_test::StandInHost host{device, material_test::TechniqueFixtures()};
    material_test::StandInDrawHost drawHost{device};
    CameraBase camera{DepthRange::ZeroToOne};
    DeviceDraw draw{device};
    std::unique_ptr<EffectTechnique> techniques[2];
    std::vector<std::unique_ptr<RenderContext>> items;
    // Its entries point into items, so it is declared after items and destroyed before them.
    QueueMap queues;
};

// Expects only the calls made inside the timed loop. With 10 iterations there are 2560 entries, so
// 25,600 calls would be reported as 10 per entry.
void Report(benchmark::State& state, uint64_t calls) {
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.counters["device_calls_per_entry"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations() * kEntries);
}

void BM_EffectRenderMethodQueue(benchmark::State& state, Pattern pattern) {
    Scene scene(pattern);
    EffectRenderMethod& method = EffectRenderMethod::Instance();
    scene.device.calls = 0;
    for (auto _ : state) {
        method.DrawQueues(scene.queues, 0, 0xFF);
    }
    Report(state, scene.device.calls);
}

// Walks items directly and never reads the queue entries. The pass numbers are stored only in
// those entries, so AlternatingPasses would draw the same here as SameTechniqueAndPass.
void BM_EffectRenderMethodDraw(benchmark::State& state, Pattern pattern) {
    Scene scene(pattern);
    EffectRenderMethod& method = EffectRenderMethod::Instance();
    scene.device.calls = 0;
    for (auto _ : state) {
        for (const auto& item : scene.items) {
            method.Draw(*item);
        }
    }
    Report(state, scene.device.calls);
}

// What a renderer without techniques would issue for the same entries: the entry's pipeline, its four
// state blocks, the pass's sampler blocks, the parameter commit and the draw.
void BM_StraightToDevice(benchmark::State& state, Pattern pattern) {
    // Uses the same scene as the other benchmarks, so the state blocks come from the same items.
    // The loop does not read entry.passes, so alternating passes changes nothing in the calls
    // issued.
    Scene scene(pattern);
    const std::shared_ptr<fx::IPipeline> pipeline = scene.device.answers.pipeline;
    // Taken once from technique 0 and committed for every entry, also for those that use technique
    // 1.
    const fx::ParamList& params = scene.techniques[0]->GetEffect()->GetParams();
    const std::vector<uint32_t> samplerParams;
    device::StreamBoundState streams;
    scene.device.calls = 0;
    for (auto _ : state) {
        for (const auto& [queue, entries] : scene.queues) {
            for (const RenderContextCommand& entry : entries) {
                const RenderContext& item = *entry.context;
                // Issued for each entry even though the pipeline never changes: nothing here
                // filters repeated state. Pipeline, commit and draw alone make three counted calls
                // per entry.
                scene.device.ApplyPipeline(pipeline);
                for (uint32_t slot = 0; slot < 4; ++slot) {
                    // The block is dereferenced unchecked, so each item must have states in all
                    // four slots.
                    scene.device.ApplyRenderStateBlock(*item.GetStates(slot));
                }
                for (unsigned sampler = 0; sampler < 2; ++sampler) {
                    scene.device.ApplySamplerStateBlock(sampler, item.GetSamplerStates(sampler).get());
                }
                pipeline->CommitParams(params, samplerParams, {}, {}, {}, {});
                scene.device.Draw(&streams);
            }
        }
    }
    Report(state, scene.device.calls);
}

BENCHMARK_CAPTURE(BM_EffectRenderMethodQueue, same_technique_and_pass, Pattern::SameTechniqueAndPass);
BENCHMARK_CAPTURE(BM_EffectRenderMethodQueue, alternating_techniques, Pattern::AlternatingTechniques);
BENCHMARK_CAPTURE(BM_EffectRenderMethodQueue, alternating_passes, Pattern::AlternatingPasses);
// Only this pattern is registered for drawing one by one, without the queues.
BENCHMARK_CAPTURE(BM_EffectRenderMethodDraw, same_technique_and_pass, Pattern::SameTechniqueAndPass);
BENCHMARK_CAPTURE(BM_StraightToDevice, same_technique_and_pass, Pattern::SameTechniqueAndPass);
BENCHMARK_CAPTURE(BM_StraightToDevice, alternating_techniques, Pattern::AlternatingTechniques);
BENCHMARK_CAPTURE(BM_StraightToDevice, alternating_passes, Pattern::AlternatingPasses);

}  // namespace

BENCHMARK_MAIN();
