// The octree over element boxes: splits, straddling elements, the depth budget, the one-off rebuild
// and the query's callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/model/octree.h"

namespace zubo::world::testing {
namespace {

// Element i is the box boxes[i].
class BoxProxy final : public TriangleOctree::IBoundingBoxProxy {
public:
    void GetBoundingBox(math3d::BoundingBox& out, uint32_t element) override { out = boxes[element]; }
    uint32_t Add(const Vector3& center, float half) {
        boxes.push_back(math3d::BoundingBox::FromCenter(center, Vector3(half, half, half)));
        return static_cast<uint32_t>(boxes.size() - 1);
    }
    std::vector<math3d::BoundingBox> boxes;
};

class CountingCallBack final : public TriangleOctree::IQueryCallBack {
public:
    explicit CountingCallBack(float answer) : answer(answer) {}
    float OnElement(uint32_t element) override {
        seen.push_back(element);
        return answer;
    }
    float answer;
    std::vector<uint32_t> seen;
};

// The bounds [−8, 8] on every axis: the root cell's centre is the origin, its half-size 8.
math3d::BoundingBox Bounds() { return math3d::BoundingBox::FromCenter(Vector3(), Vector3(8.0f, 8.0f, 8.0f)); }

TEST(Octree, ALeafSplitsAtItsCapacityAndStraddlersStay) {
    BoxProxy proxy;
    TriangleOctree tree(Bounds(), &proxy);
    // Two straddle the x = 0 plane; the others sit in the eight octants.
    for (int i = 0; i < 2; ++i)
        tree.Insert(proxy.Add(Vector3(0.0f, 4.0f + i * 0.1f, 4.0f), 0.5f));
    for (int i = 0; i < 29; ++i) {
        const int octant = i % 8;
        tree.Insert(
            proxy.Add(Vector3(octant & 1 ? 4.0f : -4.0f, octant & 2 ? 4.0f : -4.0f, octant & 4 ? 4.0f : -4.0f), 0.25f));
    }
    EXPECT_FALSE(tree.GetNode(0).split);
    EXPECT_EQ(tree.GetNode(0).elements.size(), 31u);
    tree.Insert(proxy.Add(Vector3(-4.0f, -4.0f, -4.0f), 0.25f));
    const TriangleOctree::Node& root = tree.GetNode(0);
    EXPECT_TRUE(root.split);
    EXPECT_EQ(root.elements, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(tree.GetNodeCount(), 9u);
    size_t filed = 0;
    for (int octant = 0; octant < 8; ++octant) {
        ASSERT_NE(root.children[octant], TriangleOctree::kNoChild);
        filed += tree.GetNode(root.children[octant]).elements.size();
    }
    EXPECT_EQ(filed, 30u);
    EXPECT_EQ(tree.GetElements().size(), 32u);
}

// Elements at one spot go down four levels; the node at budget 0 keeps all of them, marked split.
TEST(Octree, TheDepthBudgetEndsTheSplitting) {
    BoxProxy proxy;
    TriangleOctree tree(Bounds(), &proxy);
    for (int i = 0; i < 40; ++i)
        tree.Insert(proxy.Add(Vector3(7.5f, 7.5f, 7.5f), 0.01f));
    EXPECT_EQ(tree.GetNodeCount(), 5u);
    const TriangleOctree::Node& deepest = tree.GetNode(4);
    EXPECT_TRUE(deepest.split);
    EXPECT_EQ(deepest.elements.size(), 40u);
    for (uint16_t child : deepest.children)
        EXPECT_EQ(child, TriangleOctree::kNoChild);
}

// A root keeping 30% or more of the elements doubles the bounds once towards −x, the axis most of them
// straddle, and files them again in their order; below 30% nothing changes.
TEST(Octree, TheRebuildWidensAlongTheMostStraddledAxis) {
    for (const auto& [straddlers, rebuilt] : {std::pair{12, true}, std::pair{8, false}}) {
        BoxProxy proxy;
        TriangleOctree tree(Bounds(), &proxy);
        for (int i = 0; i < straddlers; ++i)
            tree.Insert(proxy.Add(Vector3(0.0f, 3.0f + 0.1f * i, 3.0f), 0.5f));
        for (int i = 0; i < 40 - straddlers; ++i)
            tree.Insert(proxy.Add(Vector3(i % 2 ? 5.0f : -5.0f, -5.0f, -5.0f + 0.1f * i), 0.25f));
        tree.Rebuild(0.3f);
        const float minX = rebuilt ? -24.0f : -8.0f;
        EXPECT_FLOAT_EQ(tree.GetBounds().min.x, minX) << straddlers;
        EXPECT_FLOAT_EQ(tree.GetBounds().min.y, -8.0f) << straddlers;
        EXPECT_FLOAT_EQ(tree.GetRootCenter().x, rebuilt ? -8.0f : 0.0f) << straddlers;
        EXPECT_FLOAT_EQ(tree.GetRootHalfSize(), rebuilt ? 16.0f : 8.0f) << straddlers;
        std::vector<uint32_t> order(tree.GetElements().begin(), tree.GetElements().end());
        std::vector<uint32_t> expected(40);
        for (uint32_t i = 0; i < 40; ++i)
            expected[i] = i;
        EXPECT_EQ(order, expected) << straddlers;
    }
}

// A callback's 0.0 ends the query even from a deep node; other answers narrow the range, and cells
// beyond it are not visited.
TEST(Octree, CallbacksEndAndNarrowTheQuery) {
    BoxProxy proxy;
    TriangleOctree tree(Bounds(), &proxy);
    for (int i = 0; i < 40; ++i)
        tree.Insert(proxy.Add(Vector3(7.5f, 7.5f, 7.5f), 0.01f));
    const Segment ray{{7.5f, 7.5f, -20.0f}, {0.0f, 0.0f, 40.0f}};
    CountingCallBack ending(0.0f);
    TriangleOctree::QueryContext context{&ending, &ray, 1.0f};
    EXPECT_FALSE(tree.RayQuery(context));
    EXPECT_EQ(ending.seen.size(), 1u);

    CountingCallBack all(1.0f);
    context = {&all, &ray, 1.0f};
    EXPECT_TRUE(tree.RayQuery(context));
    EXPECT_EQ(all.seen.size(), 40u);
    const Segment away{{-7.5f, -7.5f, -20.0f}, {0.0f, 0.0f, 40.0f}};
    CountingCallBack missed(1.0f);
    context = {&missed, &away, 1.0f};
    EXPECT_TRUE(tree.RayQuery(context));
    EXPECT_TRUE(missed.seen.empty());

    // The root's own element answers 0.1 first: the cluster, at 0.69 along the ray, lies beyond.
    BoxProxy nearProxy;
    TriangleOctree narrowed(Bounds(), &nearProxy);
    const uint32_t straddler = nearProxy.Add(Vector3(), 1.0f);
    narrowed.Insert(straddler);
    for (int i = 0; i < 40; ++i)
        narrowed.Insert(nearProxy.Add(Vector3(7.5f, 7.5f, 7.5f), 0.01f));
    CountingCallBack narrowing(0.1f);
    context = {&narrowing, &ray, 1.0f};
    EXPECT_TRUE(narrowed.RayQuery(context));
    EXPECT_FLOAT_EQ(context.farthest, 0.1f);
    EXPECT_EQ(narrowing.seen, std::vector<uint32_t>{straddler});
}

}  // namespace
}  // namespace zubo::world::testing
