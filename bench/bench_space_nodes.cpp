// World placements of a 100,000-node scene graph recomputed after its top node moves: the nodes'
// lazy records (dirty marks down the tree, then each node brought up to date parents first, with its
// world matrix) against the same products done by Eigen on plain affine matrices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/eigen_node_tree.h"
#include "engine/world/space/space_node.h"

namespace {

using zubo::bench::kTreeNodes;
using zubo::bench::TreeParentOf;

zubo::math3d::Transform LocalOf(int index) {
    zubo::math3d::Transform t;
    t.translation = {1.0f + index % 7, 0.5f, -0.25f * (index % 3)};
    t.scale = {1.0f, 1.0f + 0.01f * (index % 5), 1.0f};
    t.SetRotation(zubo::math3d::Matrix3::FromMatrix4(zubo::Matrix::MakeRotationY(0.001f * (index % 11))));
    return t;
}

void BM_SpaceNodeTree(benchmark::State& state) {
    using zubo::world::ISpaceNode;
    using zubo::world::SpaceNode;
    SpaceNode* holder = SpaceNode::Create("holder");
    std::vector<SpaceNode*> nodes;
    nodes.reserve(kTreeNodes);
    for (int i = 0; i < kTreeNodes; ++i) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->SetTransform(LocalOf(i));
        (i == 0 ? holder : nodes[TreeParentOf(i)])->AddChild(static_cast<ISpaceNode*>(node), false);
        nodes.push_back(node);
    }
    float x = 0.0f;
    for (auto _ : state) {
        nodes[0]->SetPosition({x += 1.0f, 0.0f, 0.0f});
        for (SpaceNode* node : nodes) {
            node->UpdateWorld();
            benchmark::DoNotOptimize(node->GetWorldMatrix());
        }
    }
    state.SetItemsProcessed(state.iterations() * kTreeNodes);
    holder->Release();
}
BENCHMARK(BM_SpaceNodeTree)->Unit(benchmark::kMillisecond);

void BM_EigenTree(benchmark::State& state) {
    std::vector<Eigen::Affine3f> local(kTreeNodes), world(kTreeNodes);
    for (int i = 0; i < kTreeNodes; ++i) {
        const zubo::math3d::Transform t = LocalOf(i);
        Eigen::Matrix4f m;
        const zubo::Matrix row = t.ToMatrix();
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                m(c, r) = row.m[r][c];  // column-vector form
        }
        local[i].matrix() = m;
    }
    float x = 0.0f;
    for (auto _ : state) {
        local[0].translation().x() = (x += 1.0f);
        zubo::bench::ComposeTree(local, world);
        benchmark::DoNotOptimize(world.data());
    }
    state.SetItemsProcessed(state.iterations() * kTreeNodes);
}
BENCHMARK(BM_EigenTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
