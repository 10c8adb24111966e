#include "engine/mirel2d/mirel/nodes/parallax_node.h"

#include <gtest/gtest.h>

#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

using zubo::testing::DrawingScope;
using zubo::testing::RecordingRenderer;
using zubo::testing::UiWindow;

class MirelParallaxNodeTest : public ::testing::Test {
protected:
    MirelParallaxNodeTest() { renderer.attachView(); }

    UiWindow window;
    DrawingScope scope;
    RecordingRenderer renderer;
};

// At (0, 0) a child of ratio 0.5 and offset (10, 20) stands at (10, 20); after the node moves to
// (100, 0) the next traversal puts it at (-40, 20), through the visit list as well.
TEST_F(MirelParallaxNodeTest, MovesChildrenByTheirRatio) {
    ParallaxNode* node = ParallaxNode::create();
    EXPECT_EQ(node->getNodeKind(), 9);
    Node* child = Node::create();
    node->addChild(child, 1, Vec2(0.5f, 0.5f), Vec2(10, 20));
    EXPECT_EQ(child->getPosition(), Vec2(10, 20));
    EXPECT_EQ(child->getParent(), node);
    EXPECT_EQ(child->getLocalZOrder(), 1);
    node->setPosition(100, 0);
    node->visit(&renderer, Mat4(), 0);
    EXPECT_EQ(child->getPosition(), Vec2(-40, 20));

    Node* holder = Node::create();
    holder->setPosition(50, 50);
    holder->addChild(node);
    window.scene->root->addChild(holder);
    Node::fast_visit_running_scene(&renderer, Mat4(), 0);
    EXPECT_EQ(node->absolutePosition(), Vec2(150, 50));
    EXPECT_EQ(child->getPosition(), Vec2(-65, -5));
    holder->removeFromParent();
}

// The tag and name forms of addChild add nothing; removing a child drops its record only, and
// removing all drops every record.
TEST_F(MirelParallaxNodeTest, RecordsFollowTheirChildren) {
    ParallaxNode* node = ParallaxNode::create();
    Node* stray = Node::create();
    node->addChild(stray, 0, 7);
    node->addChild(stray, 0, std::string("name"));
    node->addChild(stray);
    EXPECT_EQ(node->getChildrenCount(), 0);
    EXPECT_EQ(node->getParallaxArray()->num, 0);

    Node* first = Node::create();
    Node* second = Node::create();
    node->addChild(first, 0, Vec2(1, 1), Vec2(0, 0));
    node->addChild(second, 0, Vec2(2, 2), Vec2(0, 0));
    node->removeChild(first, true);
    ASSERT_EQ(node->getParallaxArray()->num, 1);
    EXPECT_EQ(static_cast<PointObject*>(node->getParallaxArray()->arr[0])->getChild(), second);
    second->removeFromParent();
    EXPECT_EQ(node->getParallaxArray()->num, 0);

    for (int i = 0; i < 7; ++i) {
        node->addChild(Node::create(), 0, Vec2(1, 1), Vec2(0, 0));
    }
    EXPECT_EQ(node->getParallaxArray()->num, 7);
    node->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(node->getParallaxArray()->num, 0);
    EXPECT_EQ(node->getChildrenCount(), 0);
}

}  // namespace
}  // namespace mirel2d
