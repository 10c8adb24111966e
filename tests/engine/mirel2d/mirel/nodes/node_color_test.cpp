/*
 * Checks what nodes pass down to their children, namely displayed opacity, displayed colour and
 * effective font scale, and how protected children are set apart from ordinary ones. Each test
 * builds a small tree of nodes and reads the results straight off them, with no scene or renderer.
 * The font scale switch is shared by all nodes, so its test turns it off again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/protected_node.h"

namespace {

using mirel2d::Color3B;
using mirel2d::Node;
using mirel2d::ProtectedNode;

// Declared first in a test, it is destroyed last and clears the pool that holds the nodes created
// there.
struct ColorPool {
    ~ColorPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST(NodeColor, CascadesModulateAndTruncate) {
    ColorPool pool;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    child->setColor(Color3B(128, 255, 0));
    parent->setOpacity(128);
    parent->setColor(Color3B(128, 128, 128));
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade";
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The product is divided by 255 and truncated: 128 * 128 / 255 is 64.25, so 64. A channel of
    // 255 gives 128, and 0 stays 0.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(64, 128, 0));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 0));
    EXPECT_EQ(parent->getDisplayedColor(), Color3B(128, 128, 128)) << "its own displayed colour stays";
}

TEST(NodeFontScale, PropagatesOnlyWhenSwitchedOn) {
    ColorPool pool;
    struct Case {
        bool enabled;
        float parentScale;
        float originalScaleX;
        float childEffective;
    };
    // An original scale of -1 counts as not set, so the parent's scale of 2 is used; a value of 3
    // takes its place. Switched off, the child stays at 1.
    for (const Case& c : {Case{false, 2, -1, 1}, Case{true, 2, -1, 2}, Case{true, 2, 3, 3}, Case{true, 1, -1, 1}}) {
        Node::setFontScaleEnabled(c.enabled);
        Node* parent = Node::create();
        parent->setScaleX(c.parentScale);
        parent->setOriginalScaleX(c.originalScaleX);
        Node* child = Node::create();
        parent->addChild(child);
        EXPECT_FLOAT_EQ(child->getEffectiveFontScale(), c.childEffective) << c.enabled << " " << c.parentScale;
    }
    Node::setFontScaleEnabled(false);
}

TEST(ProtectedNode, HiddenFromChildQueriesButReachedByLifeAndOpacity) {
    ColorPool pool;
    ProtectedNode* widget = ProtectedNode::create();
    Node* part = Node::create();
    part->setTag(3);
    part->setName("part");
    Node* ordinary = Node::create();
    widget->addProtectedChild(part, -1);
    widget->addChild(ordinary);
    EXPECT_EQ(widget->getChildByTag(3), nullptr);
    EXPECT_EQ(widget->getChildByName("part"), nullptr);
    EXPECT_EQ(widget->getChildrenCount(), 1);
    EXPECT_EQ(widget->getProtectedChildByTag(3), part);
    EXPECT_NE(widget->getVisitFlags() & mirel2d::kVisitProtectedChildren, 0u);

    // No cascade was switched on, yet the protected part follows the widget's opacity while the
    // ordinary child keeps 255.
    widget->setOpacity(100);
    EXPECT_EQ(part->getDisplayedOpacity(), 100);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);

    std::vector<std::string> order;
    part->setOnExitCallback([&] { order.push_back("part"); });
    ordinary->setOnExitCallback([&] { order.push_back("ordinary"); });
    // Called by hand, as the widget is in no scene.
    widget->onEnter();
    EXPECT_TRUE(part->isRunning());
    widget->onExit();
    EXPECT_EQ(order, (std::vector<std::string>{"ordinary", "part"}));
    // Protected children survive this call and need their own removal.
    widget->removeAllChildren();
    EXPECT_EQ(widget->getProtectedChildByTag(3), part);
    EXPECT_EQ(part->getParent(), widget);
    widget->removeProtectedChildByTag(3);
    EXPECT_EQ(part->getParent(), nullptr);
}

}  // namespace
