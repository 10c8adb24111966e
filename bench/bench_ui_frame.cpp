// One UI frame of N sprites of one texture (1,000, 10,000 and 100,000, in rows on a 480 x 320
// screen) through the director's two halves (the running scene's visit and the renderer's draw) on
// the recording device layer, against handing the same placed quads to the same renderer as one
// quad command. Reported as ns per sprite; run with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true so that the two alternate.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/clock.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/mirel2d/mirel/renderer/renderer_factories.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

// A director with a view of 480 x 320 over the recording layer, running a scene of the sprites.
class SpriteFrame {
public:
    explicit SpriteFrame(int sprites) {
        mirel2d::setClockSource([this](double& milliseconds) {
            milliseconds = now;
            return true;
        });
        mirel2d::setRendererFactory([] { return std::make_unique<mirel2d::Renderer>(); });
        scope = std::make_unique<zubo::testing::DrawingScope>();
        director = mirel2d::Director::getInstance();
        mirel2d::GLViewImpl* view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(), 1.0f);
        view->setFrameSize(480, 320);
        director->setOpenGLView(view);
        texture = scope->makeTexture(37, 64, 64);
        texture->retain();
        mirel2d::Scene* scene = mirel2d::Scene::create();
        for (int i = 0; i < sprites; ++i) {
            mirel2d::Sprite* sprite = mirel2d::Sprite::createWithTexture(texture, mirel2d::Rect(0, 0, 6, 6));
            sprite->setPosition(static_cast<float>(i % 80) * 6 + 3, static_cast<float>((i / 80) % 53) * 6 + 3);
            scene->addChild(sprite);
        }
        director->runWithScene(scene);
        director->updateLogic();
        frame();
    }
    ~SpriteFrame() {
        texture->release();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::Director::destroyInstance();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::destroyBufferPools();
        scope.reset();
        mirel2d::setRendererFactory(nullptr);
        mirel2d::setClockSource(nullptr);
    }
    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;

    // The frame as the engine's UI step runs it.
    void frame() {
        director->renderVisit();
        director->renderDraw();
        scope->hal.draws.clear();
    }
    mirel2d::Renderer* renderer() const { return static_cast<mirel2d::Renderer*>(director->getRenderer()); }

    std::unique_ptr<zubo::testing::DrawingScope> scope;
    mirel2d::Director* director = nullptr;
    mirel2d::Texture2D* texture = nullptr;
    double now = 1000.0;
};

void Counters(benchmark::State& state, int sprites, mirel2d::Renderer* renderer) {
    state.counters["ns_per_sprite"] = benchmark::Counter(
        static_cast<double>(sprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["draws"] = static_cast<double>(renderer->getDrawnBatches());
}

void BM_UiFrameOfSprites(benchmark::State& state) {
    const auto sprites = static_cast<int>(state.range(0));
    SpriteFrame scene(sprites);
    for (auto _ : state) {
        scene.frame();
    }
    Counters(state, sprites, scene.renderer());
}

// The quads the sprites draw, placed on the screen, as one command to the director's renderer.
void BM_OneQuadCommand(benchmark::State& state) {
    const auto sprites = static_cast<int>(state.range(0));
    SpriteFrame scene(0);
    const mirel2d::Color4B white(255, 255, 255, 255);
    std::vector<mirel2d::V3F_C4B_T2F_Quad> quads(static_cast<size_t>(sprites));
    for (int i = 0; i < sprites; ++i) {
        const float x = static_cast<float>(i % 80) * 6;
        const float y = static_cast<float>((i / 80) % 53) * 6;
        mirel2d::V3F_C4B_T2F_Quad& quad = quads[static_cast<size_t>(i)];
        quad.tl = {mirel2d::Vec3(x, y + 6, 0), white, {0, 0}};
        quad.bl = {mirel2d::Vec3(x, y, 0), white, {0, 0.09375f}};
        quad.tr = {mirel2d::Vec3(x + 6, y + 6, 0), white, {0.09375f, 0}};
        quad.br = {mirel2d::Vec3(x + 6, y, 0), white, {0.09375f, 0.09375f}};
    }
    // A sprite gives the program state and blend function that the scene's sprites draw with.
    mirel2d::Sprite* probe = mirel2d::Sprite::createWithTexture(scene.texture, mirel2d::Rect(0, 0, 6, 6));
    probe->retain();
    mirel2d::QuadCommand command;
    mirel2d::Renderer* renderer = scene.renderer();
    for (auto _ : state) {
        command.init(0, scene.texture, probe->getGLProgramState(), probe->getBlendFunc(), quads.data(), quads.size(),
                     mirel2d::Mat4::IDENTITY, 0);
        renderer->addCommand(&command);
        renderer->render();
        renderer->recycleBuffers();
        scene.scope->hal.draws.clear();
    }
    Counters(state, sprites, renderer);
    probe->release();
}

BENCHMARK(BM_UiFrameOfSprites)->ArgName("sprites")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneQuadCommand)->ArgName("sprites")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
