// A scene's frame update over a 100,000-node tree in which 1,000 leaf nodes moved: the scene flushes
// only the changed nodes, depth by depth, against recomputing every node's world placement with Eigen's
// affine products.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/eigen_node_tree.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"

namespace {

using zubo::bench::kTreeNodes;
using zubo::bench::TreeParentOf;

constexpr int kMoved = 1000;
// Every moved node is a leaf: with four children each, the last three quarters have none.
constexpr int kMovedStride = kTreeNodes / 2 / kMoved;

zubo::Vector3 PositionOf(int index) { return {1.0f + index % 7, 0.5f, -0.25f * (index % 3)}; }

void BM_SceneUpdateAfterMovingLeaves(benchmark::State& state) {
    using zubo::world::ISpaceNode;
    using zubo::world::SpaceNode;
    zubo::world::Scene scene(0, 0, 0);
    std::vector<SpaceNode*> nodes;
    nodes.reserve(kTreeNodes);
    for (int i = 0; i < kTreeNodes; ++i) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->SetPosition(PositionOf(i));
        if (i == 0)
            scene.AddNode(node);
        else
            nodes[TreeParentOf(i)]->AddChild(static_cast<ISpaceNode*>(node), false);
        nodes.push_back(node);
    }
    scene.Update();
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        for (int k = 0; k < kMoved; ++k)
            nodes[kTreeNodes - 1 - k * kMovedStride]->SetPosition({x, 0.0f, 0.0f});
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations() * kMoved);
}
BENCHMARK(BM_SceneUpdateAfterMovingLeaves)->Unit(benchmark::kMicrosecond);

void BM_EigenRecomputeEveryNode(benchmark::State& state) {
    std::vector<Eigen::Affine3f> local(kTreeNodes), world(kTreeNodes);
    for (int i = 0; i < kTreeNodes; ++i) {
        const zubo::Vector3 p = PositionOf(i);
        local[i] = Eigen::Translation3f(p.x, p.y, p.z);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        for (int k = 0; k < kMoved; ++k)
            local[kTreeNodes - 1 - k * kMovedStride].translation().x() = x;
        zubo::bench::ComposeTree(local, world);
        benchmark::DoNotOptimize(world.data());
    }
    state.SetItemsProcessed(state.iterations() * kMoved);
}
BENCHMARK(BM_EigenRecomputeEveryNode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
