#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"

namespace mirel2d::ui {
namespace {

using zubo::testing::UiWindow;
using TouchType = Widget::TouchEventType;

const char* Name(TouchType type) {
    switch (type) {
        case TouchType::BEGAN:
            return "BEGAN";
        case TouchType::MOVED:
            return "MOVED";
        case TouchType::ENDED:
            return "ENDED";
        case TouchType::CANCELED:
            return "CANCELED";
    }
    return "?";
}

// A widget whose repaint hooks and events land in one list.
class NotingWidget : public Widget {
public:
    static NotingWidget* create(std::vector<std::string>* heard) {
        auto* widget = new NotingWidget(heard);
        widget->init();
        widget->autorelease();
        return widget;
    }

protected:
    void showNormalState() override { heard->push_back("normal"); }
    void showPressedState() override { heard->push_back("pressed"); }
    void showDisabledState() override { heard->push_back("disabled"); }

private:
    explicit NotingWidget(std::vector<std::string>* heard) : heard(heard) {}
    std::vector<std::string>* heard;
};

// A plain node that takes its children's touches.
class InterceptingNode : public Node {
public:
    static InterceptingNode* create() {
        auto* node = new InterceptingNode();
        node->init();
        node->autorelease();
        node->setProcessTransitionEventFlag(true);
        return node;
    }
    void interceptTouchEventByNode(int32_t event, Node* sender, Touch*) override {
        heard.push_back(std::to_string(event) + " from " + sender->getName());
    }
    std::vector<std::string> heard;
};

class MirelWidgetTouchTest : public ::testing::Test {
protected:
    // A 100 x 60 widget with its lower left corner at (50, 40).
    NotingWidget* addWidget(Node* parent = nullptr) {
        NotingWidget* widget = NotingWidget::create(&heard);
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(Size(100, 60));
        widget->setPosition(Vec2(100, 70));
        widget->setTouchEnabled(true);
        widget->addTouchEventListener([this](Ref*, TouchType type) { heard.push_back(Name(type)); });
        widget->addClickListener([this](Ref*) { heard.push_back("click"); });
        (parent != nullptr ? parent : window.scene->root)->addChild(widget);
        heard.clear();
        return widget;
    }

    UiWindow window;
    std::vector<std::string> heard;
};

struct Gesture {
    const char* name;
    std::vector<std::pair<float, float>> moves;
    std::pair<float, float> release;
    std::vector<std::string> expected;
};

// Leaving only takes the highlight off and coming back puts it on again; the release clicks
// exactly when the widget is highlighted then.
TEST_F(MirelWidgetTouchTest, PressDragAndReleaseFollowTheHighlight) {
    const std::vector<Gesture> gestures = {
        {"release inside", {}, {110, 80}, {"pressed", "BEGAN", "normal", "ENDED", "click"}},
        {"release outside", {{10, 10}}, {10, 10}, {"pressed", "BEGAN", "normal", "MOVED", "CANCELED"}},
        {"out and back",
         {{10, 10}, {20, 20}, {120, 90}},
         {120, 90},
         {"pressed", "BEGAN", "normal", "MOVED", "MOVED", "pressed", "MOVED", "normal", "ENDED", "click"}},
        // Without a move out the release still finds the widget highlighted.
        {"release outside unmoved", {}, {10, 10}, {"pressed", "BEGAN", "normal", "ENDED", "click"}},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        NotingWidget* widget = addWidget();
        EXPECT_TRUE(window.began(1, 100, 70));
        EXPECT_TRUE(widget->isHighlighted());
        for (const auto& [x, y] : gesture.moves) {
            window.moved(1, x, y);
        }
        window.ended(1, gesture.release.first, gesture.release.second);
        EXPECT_EQ(heard, gesture.expected);
        EXPECT_FALSE(widget->isHighlighted());
        EXPECT_NEAR(widget->getTouchBeganPosition().x, 100.0f, 0.5f);
        EXPECT_NEAR(widget->getTouchBeganPosition().y, 70.0f, 0.5f);
        widget->removeFromParent();
    }
}

TEST_F(MirelWidgetTouchTest, AWidgetHighlightedBeforeTheTouchStaysSo) {
    NotingWidget* widget = addWidget();
    widget->setHighlighted(true);
    heard.clear();
    EXPECT_TRUE(window.began(1, 100, 70));
    window.moved(1, 5, 5);
    EXPECT_TRUE(widget->isHighlighted());
    window.ended(1, 5, 5);
    EXPECT_TRUE(widget->isHighlighted());
    EXPECT_EQ(heard, (std::vector<std::string>{"BEGAN", "MOVED", "ENDED", "click"}));
}

// Touches the widget does not claim go on to whatever is behind it.
TEST_F(MirelWidgetTouchTest, UnclaimedTouches) {
    // The view keeps a touch from its began to its end.
    const auto tap = [this](float x, float y) {
        const bool taken = window.began(1, x, y);
        window.cancelled(1, x, y);
        return taken;
    };
    NotingWidget* widget = addWidget();
    EXPECT_FALSE(tap(49, 70)) << "left of the content";
    EXPECT_FALSE(tap(100, 101)) << "above the content";
    widget->setEnabled(false);
    EXPECT_FALSE(tap(100, 70)) << "disabled";
    widget->setEnabled(true);
    widget->setVisible(false);
    EXPECT_FALSE(tap(100, 70)) << "hidden";
    widget->setVisible(true);
    widget->setTouchEnabled(false);
    EXPECT_FALSE(tap(100, 70)) << "not touch enabled";
    EXPECT_FALSE(widget->isSwallowTouches());
    EXPECT_TRUE(heard.empty());

    // A disabled ancestor widget disables it too.
    Widget* parent = Widget::create();
    window.scene->root->addChild(parent);
    NotingWidget* child = addWidget(parent);
    parent->setEnabled(false);
    EXPECT_FALSE(child->isReallyEnabled());
    EXPECT_FALSE(tap(100, 70));
}

// Inside the widget but outside one of the clipping layouts around it is not a hit; every
// clipping layout up the tree has to hold the point.
TEST_F(MirelWidgetTouchTest, NestedClippingLayoutsAllHaveToHoldThePoint) {
    Layout* outer = Layout::create();
    outer->setContentSize(Size(90, 200));
    outer->setClippingEnabled(true);
    window.scene->root->addChild(outer);
    Layout* plain = Layout::create();
    plain->setContentSize(Size(400, 300));
    outer->addChild(plain);
    Layout* inner = Layout::create();
    inner->setContentSize(Size(400, 60));
    inner->setPosition(Vec2(0, 50));
    inner->setClippingEnabled(true);
    plain->addChild(inner);
    NotingWidget* widget = addWidget(inner);
    widget->setPosition(Vec2(100, 20));

    struct Case {
        float x, y;
        bool taken;
    };
    // The widget spans (50..150, 40..100) in the world; the outer layout x < 90, the inner 50..110 in y.
    for (const Case& c : {Case{60, 60, true}, Case{95, 60, false}, Case{60, 45, false}, Case{89, 99, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(window.began(1, c.x, c.y), c.taken);
        window.cancelled(1, c.x, c.y);
        EXPECT_TRUE(widget->isAffectedByClipping());
    }
}

// A child's touches go up through the widgets to a node that intercepts them; the cancel of a
// touch is not passed up.
TEST_F(MirelWidgetTouchTest, PropagationReachesANonWidgetInterceptor) {
    InterceptingNode* interceptor = InterceptingNode::create();
    window.scene->root->addChild(interceptor);
    Widget* middle = Widget::create();
    middle->setName("middle");
    interceptor->addChild(middle);
    NotingWidget* widget = addWidget(middle);
    widget->setName("button");
    EXPECT_TRUE(window.began(1, 100, 70));
    window.moved(1, 101, 70);
    window.ended(1, 101, 70);
    EXPECT_TRUE(window.began(2, 100, 70));
    window.cancelled(2, 100, 70);
    EXPECT_EQ(interceptor->heard,
              (std::vector<std::string>{"0 from button", "1 from button", "2 from button", "0 from button"}));
    widget->setPropagateTouchEvents(false);
    EXPECT_TRUE(window.began(3, 100, 70));
    window.ended(3, 100, 70);
    EXPECT_EQ(interceptor->heard.size(), 4u);
}

// Bright, highlight and disabled repaint through the hooks; a dim widget repaints disabled on a
// highlight change, and setEnabled repaints nothing.
TEST_F(MirelWidgetTouchTest, StatesRepaintThroughTheirHooks) {
    NotingWidget* widget = addWidget();
    EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::NORMAL);
    widget->setHighlighted(true);
    widget->setHighlighted(true);
    widget->setHighlighted(false);
    widget->setBright(false);
    widget->setHighlighted(true);
    widget->setEnabled(false);
    widget->setBright(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed", "normal", "disabled", "disabled", "normal"}));
}

}  // namespace
}  // namespace mirel2d::ui
