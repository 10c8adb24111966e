// Drawing a scene of 1,000 and 10,000 nodes by replaying the flat visit list beside the recursive
// visit of the same tree; both reach the same draw steps.
#include <benchmark/benchmark.h>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

// Counts its draws, as a drawing node would queue a command.
class CountingNode : public mirel2d::Node {
public:
    static CountingNode* create(int64_t* draws) {
        auto* node = new CountingNode(draws);
        node->autorelease();
        return node;
    }
    void draw(mirel2d::IRenderer*, const mirel2d::Mat4&, uint32_t) override { ++*draws; }

private:
    explicit CountingNode(int64_t* draws) : draws(draws) {}
    int64_t* draws;
};

// A running root with branches of ten leaves, a few with negative Z.
class Forest {
public:
    Forest(int nodes, int64_t* draws) : root(CountingNode::create(draws)) {
        root->retain();
        for (int made = 1; made < nodes;) {
            mirel2d::Node* branch = CountingNode::create(draws);
            root->addChild(branch, made % 5 - 2);
            ++made;
            for (int leaf = 0; leaf < 9 && made < nodes; ++leaf, ++made) {
                branch->addChild(CountingNode::create(draws), leaf % 3 - 1);
            }
        }
        mirel2d::Director::getInstance()->setRunningScene(root);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ~Forest() {
        mirel2d::Director::getInstance()->setRunningScene(nullptr);
        root->release();
    }

    mirel2d::Node* root;
};

void BM_ReplayVisitList(benchmark::State& state) {
    int64_t draws = 0;
    Forest forest(static_cast<int>(state.range(0)), &draws);
    mirel2d::Node::setSceneGraphChanged(true);
    for (auto _ : state) {
        mirel2d::Node::fast_visit_running_scene(nullptr, mirel2d::Mat4::IDENTITY, 0);
    }
    benchmark::DoNotOptimize(draws);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RecursiveVisit(benchmark::State& state) {
    int64_t draws = 0;
    Forest forest(static_cast<int>(state.range(0)), &draws);
    for (auto _ : state) {
        forest.root->visit(nullptr, mirel2d::Mat4::IDENTITY, 0);
    }
    benchmark::DoNotOptimize(draws);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReplayVisitList)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RecursiveVisit)->Arg(1000)->Arg(10000);

}  // namespace
BENCHMARK_MAIN();
