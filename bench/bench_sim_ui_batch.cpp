// A frame of 10,000 sim-UI quads gathered by the batcher into its primitive chunks (one texture, so six
// batches of at most 1999 quads), against copying the same quads' vertex bytes into one array.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/render/screen_vertex.h"
#include "engine/world/objects/sim_ui_batch.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/support/null_scene_context.h"

namespace {

// Lays quads out on a grid and measures what the batcher adds on top of moving their vertex data.
// The batcher is reset, fed and flushed once per iteration, and its draw items go to a context
// that only counts them. The comparison writes its vertices once beforehand, so its loop times a
// bare copy.
constexpr int kQuads = 10000;
// Two triangles of three vertices each, without shared corners.
constexpr size_t kQuadBytes = 6 * size_t{zubo::render::kScreenVertexBytes};

class DroppingContext final : public zubo::testing::NullSceneContext {
public:
    void AddRenderContext(zubo::render::RenderContext*) override { ++items; }
    int items = 0;
};

// A hundred quads a row, each 8 wide and 6 high, so they touch without overlapping: quad 250 lies
// at x 400, y 12.
float Column(int i) { return static_cast<float>(i % 100) * 8.0f; }
float Row(int i) { return static_cast<float>(i / 100) * 6.0f; }

void BM_SimUiBatch(benchmark::State& state) {
    zubo::world::testing::DrawItemRenderer renderer;
    zubo::world::testing::CountedTexture texture(128, 64);
    zubo::world::SimUiBatch batch(renderer);
    DroppingContext context;
    for (auto _ : state) {
        batch.Reset(context, 0x80);
        for (int i = 0; i < kQuads; ++i) {
            batch.Prepare(&texture, 1, false);
            batch.AddQuad(Column(i), Row(i), Column(i) + 8.0f, Row(i) + 6.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF, 0.5f);
        }
        // Five full batches hold 9,995 quads; the last five are still waiting and go out here.
        batch.Flush();
    }
    benchmark::DoNotOptimize(context.items);
    batch.Release();
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_SimUiBatch);

void BM_CopyQuadVertexBytes(benchmark::State& state) {
    std::vector<uint8_t> source(kQuads * kQuadBytes);
    for (int i = 0; i < kQuads; ++i) {
        uint8_t* at = &source[i * kQuadBytes];
        const float x0 = Column(i), y0 = Row(i), x1 = x0 + 8.0f, y1 = y0 + 6.0f;
        // Each row is x, y, u, v; both triangles repeat the top-left and bottom-right corners.
        const float corners[6][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1},
                                     {x1, y0, 1, 0}, {x0, y0, 0, 0}, {x1, y1, 1, 1}};
        for (int v = 0; v < 6; ++v)
            zubo::render::WriteScreenVertex(at + v * zubo::render::kScreenVertexBytes, corners[v][0], corners[v][1],
                                            0.5f, 0xFFFFFFFF, corners[v][2], corners[v][3]);
    }
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        // Makes the compiler treat the target as read, so the copy is not dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_CopyQuadVertexBytes);

}  // namespace

BENCHMARK_MAIN();
