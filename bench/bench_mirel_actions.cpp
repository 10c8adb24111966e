// Stepping 10,000 UI nodes, each moved by an eased MoveBy, through the scheduler and the action
// manager, beside a plain loop doing the same arithmetic on the same positions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/tween_function.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

// Both benchmarks share this count and the frame step below, so the rates they report are for the
// same work.
constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no move ends while the benchmark runs.
constexpr float kDuration = 1.0e6f;

void EasedMovesThroughTheActionManager(benchmark::State& state) {
    mirel2d::Director* director = mirel2d::Director::getInstance();
    mirel2d::ActionManager* manager = mirel2d::ActionManager::create();
    director->setActionManager(manager);
    std::vector<mirel2d::Node*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        mirel2d::Node* node = mirel2d::Node::create();
        // The nodes are still used after the pool is cleared below; this reference keeps them
        // alive until the release loop at the end.
        node->retain();
        // No scene is set up here to enter the nodes, so each is entered by hand before its action
        // starts.
        node->onEnter();
        node->runAction(mirel2d::EaseSineInOut::create(
            mirel2d::MoveBy::create(kDuration, mirel2d::Vec2(static_cast<float>(i), 100.0f))));
        nodes.push_back(node);
    }
    // Emptied before timing, so that temporaries from building 10,000 nodes and actions are not
    // cleared inside the loop.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    mirel2d::Scheduler* scheduler = director->getScheduler();
    for (auto _ : state) {
        scheduler->update(kFrame);
    }
    benchmark::DoNotOptimize(nodes.back()->getPositionX());
    // One item is one node moved by one frame, the same unit as in the plain loop.
    state.SetItemsProcessed(state.iterations() * kNodes);
    manager->removeAllActions();
    for (mirel2d::Node* node : nodes) {
        node->release();
    }
    mirel2d::Director::destroyInstance();
}
BENCHMARK(EasedMovesThroughTheActionManager);

struct PlainMove {
    // previousX and previousY hold what the last step wrote. Had something else pushed x by 3
    // since, startX would rise by 3 and the push would survive the next step.
    float startX, startY, previousX, previousY, deltaX, deltaY, elapsed;
    float x, y;
};

void EasedMovesInAPlainLoop(benchmark::State& state) {
    std::vector<PlainMove> moves(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        // Values follow the field order: only the deltas, fifth and sixth, are not zero.
        moves[i] = PlainMove{0, 0, 0, 0, static_cast<float>(i), 100.0f, 0, 0, 0};
    }
    for (auto _ : state) {
        for (PlainMove& move : moves) {
            move.elapsed += kFrame;
            float t = std::min(1.0f, move.elapsed / kDuration);
            float eased = mirel2d::easing::sineEaseInOut(t);
            // The same stacking a MoveBy does: what others moved the node by is kept.
            move.startX += move.x - move.previousX;
            move.startY += move.y - move.previousY;
            move.x = move.startX + move.deltaX * eased;
            move.y = move.startY + move.deltaY * eased;
            move.previousX = move.x;
            move.previousY = move.y;
        }
        // Makes the compiler treat the stored positions as read, so it cannot drop the writes of a
        // step.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(moves.back().x);
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(EasedMovesInAPlainLoop);

}  // namespace

BENCHMARK_MAIN();
