// A draw node refilled with 1,000 dots a frame, its triangles queued, run and uploaded through the
// recording device layer (which copies them as a device buffer would). Beside it, a plain copy of
// the same 6,000 vertex records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

constexpr int kDots = 1000;
constexpr int kRecords = kDots * 6;

void BM_DrawNodeThousandDots(benchmark::State& state) {
    {
        zubo::testing::DrawingScope scope;
        zubo::testing::RecordingRenderer renderer;
        renderer.attachView();
        mirel2d::DrawNode* node = mirel2d::DrawNode::create();
        node->retain();
        const mirel2d::Color4F color(1.0f, 0.5f, 0.25f, 1.0f);
        for (auto _ : state) {
            node->clear();
            for (int i = 0; i < kDots; ++i) {
                node->drawDot(mirel2d::Vec2(static_cast<float>(i % 40) * 12, static_cast<float>(i / 40) * 12), 4,
                              color);
            }
            node->draw(&renderer, mirel2d::Mat4::IDENTITY, 0);
            renderer.render();
            scope.hal.draws.clear();
        }
        node->release();
        state.SetItemsProcessed(state.iterations() * kDots);
    }
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    mirel2d::Director::destroyInstance();
}

void BM_MemcpyOfTheRecords(benchmark::State& state) {
    std::vector<mirel2d::V2F_C4B_T2F> source(kRecords);
    std::vector<mirel2d::V2F_C4B_T2F> target(kRecords);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), sizeof(mirel2d::V2F_C4B_T2F) * kRecords);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDots);
}

BENCHMARK(BM_DrawNodeThousandDots);
BENCHMARK(BM_MemcpyOfTheRecords);

}  // namespace
BENCHMARK_MAIN();
