// One frame of the UI renderer on the recording device layer: N one-quad commands (1,000 to
// 20,000) of 1, 10 or 100 materials taking turns, queued, sorted, copied into pooled buffers and
// drawn, with the batch optimiser off, on with the screen's plan cached (hit), and on with a
// screen that changes every frame (miss). Beside it, a plain memcpy of the same vertices.
// Reported as ns per command.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

enum Mode { kOff = 0, kHit = 1, kMiss = 2 };

// Quads of 6 x 6 on a 480 x 320 screen, in a grid of 80 x 53 cells that later quads cover again.
// The materials take turns, so that without the optimiser every command is a draw of its own.
std::vector<mirel2d::V3F_C4B_T2F_Quad> Grid(size_t count) {
    std::vector<mirel2d::V3F_C4B_T2F_Quad> quads(count);
    const mirel2d::Color4B white(255, 255, 255, 255);
    for (size_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % 80) * 6.0f;
        const float y = static_cast<float>((i / 80) % 53) * 6.0f;
        quads[i].tl = {mirel2d::Vec3(x, y + 6, 0), white, {0, 0}};
        quads[i].bl = {mirel2d::Vec3(x, y, 0), white, {0, 1}};
        quads[i].tr = {mirel2d::Vec3(x + 6, y + 6, 0), white, {1, 0}};
        quads[i].br = {mirel2d::Vec3(x + 6, y, 0), white, {1, 1}};
    }
    return quads;
}

void BM_RendererFrame(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const auto materials = static_cast<size_t>(state.range(1));
    const auto mode = static_cast<Mode>(state.range(2));
    {
        zubo::testing::DrawingScope scope;
        mirel2d::Renderer renderer;
        mirel2d::DirectorFacts facts;
        facts.winSize = mirel2d::Size(480, 320);
        facts.renderer = &renderer;
        mirel2d::setDirectorFactsSource([&facts] { return facts; });
        renderer.attachView();
        mirel2d::uiSwitches().batchOptimize = mode != kOff;
        mirel2d::GLProgramState* program = mirel2d::GLProgramState::create(
            mirel2d::GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor_noMVP"));
        std::vector<mirel2d::Texture2D*> textures;
        for (size_t i = 0; i < materials; ++i) {
            textures.push_back(scope.makeTexture());
        }
        std::vector<mirel2d::V3F_C4B_T2F_Quad> quads = Grid(count);
        std::vector<mirel2d::QuadCommand> commands(count);
        const auto queue = [&] {
            for (size_t i = 0; i < count; ++i) {
                commands[i].init(0, textures[i % materials], program, mirel2d::BlendFunc::ALPHA_PREMULTIPLIED,
                                 &quads[i], 1, mirel2d::Mat4::IDENTITY, 0);
                renderer.addCommand(&commands[i]);
            }
        };
        // A quad of each flush (16,383 quads fill one) moves in the missing runs.
        const auto move = [&](uint32_t frame) {
            // 64 screens taking turns, more than the 30 plans kept: none is in the cache.
            const float shift = static_cast<float>(frame % 64) * 0.25f;
            for (size_t i = 0; i < count; i += mirel2d::Renderer::kMaxFlushVertices / 4) {
                const float left = static_cast<float>(i % 80) * 6.0f + shift;
                quads[i].tl.vertices.x = quads[i].bl.vertices.x = left;
                quads[i].tr.vertices.x = quads[i].br.vertices.x = left + 6.0f;
            }
        };
        // A frame as the director ends it: the pools take back the frame's buffers.
        const auto draw = [&](uint32_t frame) {
            facts.totalFrames = frame;
            queue();
            renderer.render();
            renderer.recycleBuffers();
            scope.hal.draws.clear();
        };
        // The screen's plans and the pools' buffers are made before the timing starts.
        draw(0);
        uint32_t frame = 1;
        for (auto _ : state) {
            if (mode == kMiss) {
                move(frame);
            }
            draw(frame++);
        }
        state.counters["ns_per_command"] = benchmark::Counter(
            static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state.counters["draws"] = static_cast<double>(renderer.getDrawnBatches());
        if (mode != kOff) {
            state.counters["plan_hit"] = renderer.getBatchOptimizer().wasLastHit() ? 1 : 0;
        }
        mirel2d::setDirectorFactsSource(nullptr);
    }
    mirel2d::destroyBufferPools();
    mirel2d::uiSwitches() = mirel2d::UISwitches();
}

// The bytes the flushes copy, copied once.
void BM_MemcpyVertices(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<mirel2d::V3F_C4B_T2F_Quad> quads = Grid(count);
    std::vector<mirel2d::V3F_C4B_T2F_Quad> into(count);
    for (auto _ : state) {
        std::memcpy(into.data(), quads.data(), count * sizeof(quads[0]));
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_command"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"quads", "materials", "optimiser"});
    for (int64_t quads : {1000, 5000, 20000}) {
        for (int64_t materials : {1, 10, 100}) {
            for (int64_t mode : {kOff, kHit, kMiss}) {
                bench->Args({quads, materials, mode});
            }
        }
    }
}

BENCHMARK(BM_RendererFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyVertices)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
