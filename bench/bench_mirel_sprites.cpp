// A batch of 1,000 sprites redrawn with 1% and with all of them moved since the last frame: the
// batch writes each moved sprite's quad into its atlas. Beside it, a plain copy of the same
// 1,000 quads.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

// Measures what it costs a sprite batch to redraw when ten or all of its 1,000 sprites have moved.
// The scene draws itself once when built, so a timed pass has only its own moves to bring up to
// date. RedrawMoved() then repeats move and draw, and hands the atlas quads to the benchmark so
// that the writes count as used.
constexpr int kSprites = 1000;

// The sprite pointers are borrowed: the batch holds its children, and the destructor releases just
// the batch and the texture, so no sprite may be touched after that.
class SpriteBatch {
public:
    SpriteBatch() : texture(new mirel2d::Texture2D()) {
        texture->initWithDummyData(256, 256);
        batch = mirel2d::SpriteBatchNode::createWithTexture(texture, kSprites);
        batch->retain();
        for (int i = 0; i < kSprites; ++i) {
            mirel2d::Sprite* sprite = mirel2d::Sprite::createWithTexture(texture, mirel2d::Rect(0, 0, 16, 16));
            sprite->setPosition(static_cast<float>(i % 40) * 16, static_cast<float>(i / 40) * 16);
            batch->addChild(sprite);
            sprites.push_back(sprite);
        }
        draw();
    }
    ~SpriteBatch() {
        batch->release();
        texture->release();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::Director::destroyInstance();
    }
    // Moves every step-th sprite by a little.
    void move(int step, float shift) {
        // A step of 100 moves sprites 0, 100 and so on up to 900, ten in all; a step of 1 moves
        // every one.
        for (int i = 0; i < kSprites; i += step) {
            const mirel2d::Vec2& at = sprites[static_cast<size_t>(i)]->getPosition();
            sprites[static_cast<size_t>(i)]->setPosition(at.x + shift, at.y);
        }
    }
    void draw() {
        batch->sortAllChildren();
        batch->draw(&renderer, mirel2d::Mat4::IDENTITY, 0);
        // The renderer lives as long as the scene, so it is cleaned after each draw rather than
        // left to gather commands from pass to pass.
        renderer.clean();
    }
    const mirel2d::V3F_C4B_T2F_Quad* quads() const { return batch->getTextureAtlas()->getQuads(); }

private:
    mirel2d::Texture2D* texture;
    mirel2d::SpriteBatchNode* batch = nullptr;
    std::vector<mirel2d::Sprite*> sprites;
    zubo::testing::RecordingRenderer renderer;
};

void RedrawMoved(benchmark::State& state, int step) {
    SpriteBatch scene;
    float shift = 1.0f;
    for (auto _ : state) {
        scene.move(step, shift);
        scene.draw();
        // Turning the sign round sends the sprites one unit right and back again: they change
        // place in every pass yet never drift away.
        shift = -shift;
        benchmark::DoNotOptimize(scene.quads());
    }
    state.SetItemsProcessed(state.iterations() * (kSprites + step - 1) / step);
}

void BM_BatchOnePercentMoved(benchmark::State& state) { RedrawMoved(state, 100); }
void BM_BatchAllMoved(benchmark::State& state) { RedrawMoved(state, 1); }

void BM_MemcpyOfTheQuads(benchmark::State& state) {
    std::vector<mirel2d::V3F_C4B_T2F_Quad> source(kSprites);
    std::vector<mirel2d::V3F_C4B_T2F_Quad> target(kSprites);
    for (auto _ : state) {
        // Copies all 1,000 quads in each pass, so it compares with the run where every sprite
        // moved.
        std::memcpy(target.data(), source.data(), sizeof(mirel2d::V3F_C4B_T2F_Quad) * kSprites);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(mirel2d::V3F_C4B_T2F_Quad)) * kSprites);
}

BENCHMARK(BM_BatchOnePercentMoved);
BENCHMARK(BM_BatchAllMoved);
BENCHMARK(BM_MemcpyOfTheQuads);

}  // namespace
BENCHMARK_MAIN();
