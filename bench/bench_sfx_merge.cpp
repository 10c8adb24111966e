// A frame of 1,000 like effects over the effect vertex pools of the recording device: particle systems of
// eight particles each, their quads written by the particle system's own fill, and GPU systems of 64
// instance records each; merged into batches (one block a batch, one instanced group of 20) against the
// same effects drawn one by one (a block or an upload each). The counter "draws" gives the draws a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/recording_device/recording_device.h"

namespace {

using zubo::world::IInstancedSfx;
using zubo::world::IMergeableSfx;
using zubo::world::InstancedGroup;
using zubo::world::ParticlePoly;
using zubo::world::SfxRenderMerger;
using zubo::world::SfxVertexPools;

// Draws the same scene through two paths: systems are handed to the merger, which calls back to
// have their data written and queued, or each system writes and queues its own. Every queued draw
// reaches a counter, which is divided by the iterations at the end. The scene is built once per
// benchmark, outside the timed loop, and owns the systems, the queue and the device. The pools and
// the merger are shared singletons, so each frame has to recycle the blocks and empty the merger.
constexpr int kEffects = 1000;
constexpr int kParticles = 8;
constexpr uint32_t kRecords = 64;

// Counts the draws queued.
class CountingQueue final : public zubo::testing::NullSceneContext {
public:
    // The pointer is never looked at, so the systems below can pass null and still be counted.
    void AddRenderContext(zubo::render::RenderContext*) override { ++draws; }
    int64_t draws = 0;
};

// A particle system of kParticles live particles whose quads its own fill writes.
class BenchSystem final : public IMergeableSfx {
public:
    explicit BenchSystem(ParticlePoly* system) : system(system) {}
    // Four corners and two triangles a particle: 32 vertices and 16 triangles for eight particles.
    uint32_t GetMergedVertexCount() override { return 4 * kParticles; }
    uint32_t GetMergedTriangleCount() override { return 2 * kParticles; }
    int32_t GetMergedFormat() override { return ParticlePoly::kPlainFormat; }
    // WriteMerged fills vertices alone and leaves its index pointer unused, and this answer has to
    // agree with that.
    bool UsesPoolQuadIndices() override { return true; }
    void WriteMerged(uint8_t* block, uint16_t*, uint32_t baseVertex, uint32_t) override {
        // The base counts vertices, not bytes: a system placed after one other of 32 vertices
        // starts 32 vertex sizes into the block.
        system->FillVertices(block + size_t{baseVertex} * sizeof(ParticlePoly::PlainVertex), ParticlePoly::kPlainFormat,
                             kParticles, axes);
    }
    void QueueMerged(zubo::render::ISceneContext& queue, zubo::render::VertexPoolDynamic*, int32_t) override {
        queue.AddRenderContext(nullptr);
    }
    // Its own block, filled and queued.
    void DrawAlone(zubo::render::ISceneContext& queue) {
        void* block = nullptr;
        int32_t id = -1;
        // Without a block nothing is written or counted, so a pool that runs out shows as fewer
        // than 1,000 draws a frame.
        if (SfxVertexPools::Instance().GetVertexBlock(4 * kParticles, 2 * kParticles, &block, &id,
                                                      ParticlePoly::kPlainFormat, true) == nullptr)
            return;
        system->FillVertices(static_cast<uint8_t*>(block), ParticlePoly::kPlainFormat, kParticles, axes);
        queue.AddRenderContext(nullptr);
    }

    // Not owned: the wrapper can be copied or moved within a vector without touching the system,
    // and the scene's destructor releases it.
    ParticlePoly* system;
    ParticlePoly::BillboardAxes axes;
};

// A GPU system of kRecords instance records; alone it copies them into a buffer of its own.
class BenchGpuSystem final : public IInstancedSfx {
public:
    // 48 bytes a record, so 3,072 bytes a system, all set to 7; the group buffer stays empty until
    // a group is queued.
    BenchGpuSystem() : records(size_t{48} * kRecords, 7), upload(size_t{48} * kRecords) {}
    uint32_t GetInstanceSlots() override { return kRecords; }
    void WriteInstances(uint8_t* const* streams, uint32_t) override {
        // Writes the full 3,072 bytes at the start of the first stream, so the caller must have
        // moved that pointer to this system's slots.
        std::memcpy(streams[0], records.data(), records.size());
    }
    void WriteInstanceValues(float* const* arrays) override {
        for (int a = 0; a < 4; ++a)
            arrays[a][0] = 1.0f;
    }
    void QueueInstanced(zubo::render::ISceneContext& queue, const InstancedGroup& group) override {
        // Copies 48 bytes for each instance in the group, the counterpart of the copy in
        // DrawAlone. Only the system asked to queue the group does this, and its vector keeps its
        // capacity for later frames.
        groupUpload.assign(group.streams[0], group.streams[0] + size_t{48} * group.instances);
        queue.AddRenderContext(nullptr);
    }
    void DrawAlone(zubo::render::ISceneContext& queue) {
        std::memcpy(upload.data(), records.data(), records.size());
        benchmark::DoNotOptimize(upload.data());
        queue.AddRenderContext(nullptr);
    }

    std::vector<uint8_t> records;
    std::vector<uint8_t> upload;
    std::vector<uint8_t> groupUpload;
};

struct Scene {
    Scene() {
        // Eight particles a second that live one second each keep eight alive at a time.
        data.particlesPerSecond = static_cast<float>(kParticles);
        data.minSpriteLifespan = data.maxSpriteLifespan = 1.0f;
        data.emissionLifeSpan = 100.0f;
        data.spriteScale.AddKey(0.0f, 1.0f);
        data.particleColor.AddKey(0.0f, 0xFFFFFFFFu);
        data.texture[0] = 't';
        systems.reserve(kEffects);
        gpu.reserve(kEffects);
        for (int e = 0; e < kEffects; ++e) {
            ParticlePoly* system = ParticlePoly::Create();
            system->InitFromData(&data, 0);
            // Taking a slot raises the live count, so the loop ends after eight particles or when
            // the capacity is reached, whichever comes first.
            for (int i = 0; i < kParticles && system->liveCount < system->capacity; ++i) {
                zubo::world::Emitter::Particle& particle = *system->particles[static_cast<size_t>(system->liveCount++)];
                system->InitParticle(particle, {static_cast<float>(e % 40), static_cast<float>(i), 0.0f}, {}, 0.0f);
                // Set after InitParticle so that these values are the ones that stand: every
                // particle is exactly halfway through its life in every frame.
                particle.lifespan = 1.0f;
                particle.lifeFraction = 0.5f;
            }
            systems.emplace_back(system);
            gpu.emplace_back();
        }
    }
    // The systems go first, then the pools, then the vertex buffers. All this happens before the
    // members are destroyed, so the description and the device are still alive; the device is
    // declared first and is destroyed last.
    ~Scene() {
        for (BenchSystem& system : systems)
            system.system->Release();
        SfxVertexPools::Instance().Release();
        zubo::render::VertexBufferMgr::Instance().ReleaseAll();
    }
    // A new frame of the pools: the blocks of the last one are given back.
    static void NextFrame() {
        for (uint32_t p = 0; p < SfxVertexPools::kPoolCount; ++p) {
            // A pool slot may be null and is then passed over.
            if (zubo::render::VertexPoolDynamic* pool = SfxVertexPools::Instance().GetPool(p))
                pool->BeginFrame();
        }
    }

    zubo::testing::RecordingDevice device;
    zubo::world::ParticlePolyFxData data;
    std::vector<BenchSystem> systems;
    std::vector<BenchGpuSystem> gpu;
    CountingQueue queue;
};

void ParticlesMerged(benchmark::State& state) {
    Scene scene;
    SfxRenderMerger& merger = SfxRenderMerger::Instance();
    for (auto _ : state) {
        Scene::NextFrame();
        for (BenchSystem& system : scene.systems)
            merger.AddParticlePoly(system, 1, scene.queue);
        // Closes the frame by drawing what is still gathered. The merger outlives this scene, so
        // it must not keep references to its systems when the function returns.
        merger.DrawAndReset(scene.queue);
    }
    state.counters["draws"] = benchmark::Counter(static_cast<double>(scene.queue.draws) / state.iterations());
}

void ParticlesOneByOne(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        Scene::NextFrame();
        for (BenchSystem& system : scene.systems)
            system.DrawAlone(scene.queue);
    }
    // One draw for each system that got a block, so 1,000 when the pools can serve all.
    state.counters["draws"] = benchmark::Counter(static_cast<double>(scene.queue.draws) / state.iterations());
}

void GpuSystemsMerged(benchmark::State& state) {
    Scene scene;
    SfxRenderMerger& merger = SfxRenderMerger::Instance();
    for (auto _ : state) {
        for (BenchGpuSystem& system : scene.gpu)
            merger.AddGpuParticle(system, 1, kRecords, scene.queue);
        merger.DrawAndReset(scene.queue);
    }
    // With 20 systems to a group, 1,000 systems come to 50 draws a frame.
    state.counters["draws"] = benchmark::Counter(static_cast<double>(scene.queue.draws) / state.iterations());
}

void GpuSystemsOneByOne(benchmark::State& state) {
    Scene scene;
    // The pools need no new frame here, since each system copies into its own vector.
    for (auto _ : state) {
        for (BenchGpuSystem& system : scene.gpu)
            system.DrawAlone(scene.queue);
    }
    state.counters["draws"] = benchmark::Counter(static_cast<double>(scene.queue.draws) / state.iterations());
}

BENCHMARK(ParticlesMerged)->Unit(benchmark::kMillisecond);
BENCHMARK(ParticlesOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(GpuSystemsMerged)->Unit(benchmark::kMillisecond);
BENCHMARK(GpuSystemsOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
