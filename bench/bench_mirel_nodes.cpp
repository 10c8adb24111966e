// Refreshing the node-to-parent matrices of 10,000 dirty UI nodes (position, anchor, scale and a
// turn) beside the same products written with GLM.
#include <benchmark/benchmark.h>

#include <vector>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

// Compares the time to rebuild 10,000 placement matrices through nodes and through plain GLM
// products. Both loops raise an angle once per pass and add a small offset per matrix, so the
// inputs change from pass to pass. Both report matrices as items.
constexpr int kNodes = 10000;
constexpr float kRadians = 0.017453292f;

void NodeTransforms(benchmark::State& state) {
    std::vector<mirel2d::Node*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        auto* node = mirel2d::Node::create();
        // Paired with the release after the loop, this keeps the node alive whatever the
        // autorelease pool does.
        node->retain();
        node->setContentSize(mirel2d::Size(100, 50));
        node->setAnchorPoint(mirel2d::Vec2(0.5f, 0.5f));
        node->setScale(1.5f, 0.75f);
        nodes.push_back(node);
    }
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        float offset = 0.0f;
        for (mirel2d::Node* node : nodes) {
            offset += 0.001f;
            node->setPosition(angle + offset, -angle);
            node->setRotation(angle + offset);
            benchmark::DoNotOptimize(node->getNodeToParentTransform().m[12]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    for (mirel2d::Node* node : nodes) {
        node->release();
    }
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(NodeTransforms);

void GlmTransforms(benchmark::State& state) {
    std::vector<glm::mat4> matrices(kNodes);
    const glm::vec3 anchor(50.0f, 25.0f, 0.0f);
    const glm::vec3 scale(1.5f, 0.75f, 1.0f);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        // Each node its own angle, as for the nodes, so that nothing is computed once for all.
        float offset = 0.0f;
        for (glm::mat4& matrix : matrices) {
            offset += 0.001f;
            // Read right to left: move the anchor to the origin, scale, turn, then place. The
            // corner (0, 0) goes to (-50, -25) and then to (-75, -18.75) before the turn. GLM
            // turns counter-clockwise for a positive angle, so the minus sign makes this turn
            // clockwise.
            matrix = glm::translate(glm::mat4(1.0f), glm::vec3(angle + offset, -angle, 0.0f)) *
                     glm::rotate(glm::mat4(1.0f), -(angle + offset) * kRadians, glm::vec3(0, 0, 1)) *
                     glm::scale(glm::mat4(1.0f), scale) * glm::translate(glm::mat4(1.0f), -anchor);
            // Column 3, row 0 is flat index 12, the entry read from the nodes too.
            benchmark::DoNotOptimize(matrix[3][0]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(GlmTransforms);

}  // namespace

BENCHMARK_MAIN();
