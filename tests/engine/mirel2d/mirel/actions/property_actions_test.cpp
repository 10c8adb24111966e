#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_fade_tint.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_rotate.h"
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"

namespace mirel2d {
namespace {

using actiontest::ActionStage;

// One frame of a case: its delta time, then what must hold (and what the test does next).
struct Frame {
    float dt;
    std::function<void(Node*)> then;
};

struct PropertyCase {
    const char* name;
    std::function<void(Node*)> start;
    std::vector<Frame> frames;
};

void ExpectPosition(const Node* node, float x, float y) {
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_FLOAT_EQ(node->getPositionY(), y);
}

TEST(MirelPropertyActionsTest, ThePartsCasesThroughTheActionManager) {
    ActionStage stage;
    MoveTo* moveTo = nullptr;
    FadeOut* fadeOut = nullptr;
    ScaleBy* scaleBy = nullptr;
    auto nothing = [](Node*) {};
    const PropertyCase cases[] = {
        {"two moves stack",
         [](Node* n) {
             n->setPosition(10, 20);
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
             n->runAction(MoveBy::create(1, Vec2(0, 100)));
         },
         {{0, nothing},
          {0.5f, [](Node* n) { ExpectPosition(n, 60, 70); }},
          {0.5f,
           [](Node* n) {
               ExpectPosition(n, 110, 120);
               EXPECT_EQ(n->getNumberOfRunningActions(), 0);
           }}}},
        {"a drag during a move is kept",
         [](Node* n) { n->runAction(MoveBy::create(1, Vec2(100, 0))); },
         {{0, nothing},
          {0.5f,
           [](Node* n) {
               ExpectPosition(n, 50, 0);
               n->setPosition(50, 30);
           }},
          {0.5f, [](Node* n) { ExpectPosition(n, 100, 30); }}}},
        {"MoveTo takes its delta at start and reverses into a MoveBy of it",
         [&](Node* n) {
             n->setPosition(10, 10);
             moveTo = MoveTo::create(1, Vec2(110, 10));
             EXPECT_EQ(moveTo->reverse()->getPositionDelta(), Vec3(0, 0, 0)) << "before a start";
             n->runAction(moveTo->clone());
             moveTo->startWithTarget(n);
         },
         {{0,
           [&](Node*) {
               EXPECT_EQ(moveTo->getPositionDelta(), Vec3(100, 0, 0));
               EXPECT_EQ(moveTo->reverse()->getPositionDelta(), Vec3(-100, 0, 0));
           }},
          {1, [](Node* n) { ExpectPosition(n, 110, 10); }}}},
        {"jumps peak at a quarter and three quarters",
         [](Node* n) { n->runAction(JumpBy::create(1, Vec2(100, 0), 50, 2)); },
         {{0, nothing},
          {0.25f, [](Node* n) { ExpectPosition(n, 25, 50); }},
          {0.25f, [](Node* n) { ExpectPosition(n, 50, 0); }},
          {0.25f, [](Node* n) { ExpectPosition(n, 75, 50); }},
          {0.25f, [](Node* n) { ExpectPosition(n, 100, 0); }}}},
        {"a JumpTo's clone lands where the JumpTo does",
         [](Node* n) {
             n->setPosition(5, 5);
             n->runAction(JumpTo::create(1, Vec2(40, -20), 10, 3)->clone());
             EXPECT_EQ(JumpTo::create(1, Vec2(40, -20), 10, 3)->reverse(), nullptr);
         },
         {{0, nothing}, {1, [](Node* n) { ExpectPosition(n, 40, -20); }}}},
        {"RotateTo from 350 to 10 turns by +20",
         [](Node* n) {
             n->setRotation(350);
             n->runAction(RotateTo::create(1, 10));
         },
         {{0, nothing},
          {0.5f, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotationSkewX(), 360); }},
          {0.5f,
           [](Node* n) {
               EXPECT_FLOAT_EQ(n->getRotationSkewX(), 370);
               EXPECT_FLOAT_EQ(n->getRotationSkewY(), 370);
           }}}},
        {"RotateTo from -350 to 10 does not turn",
         [](Node* n) {
             n->setRotation(-350);
             n->runAction(RotateTo::create(1, 10));
         },
         {{0, nothing},
          {0.5f, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotationSkewX(), -350); }},
          {0.5f, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotationSkewX(), -350); }}}},
        {"RotateBy in 3D and its reverse",
         [](Node* n) {
             RotateBy* turn = RotateBy::create(1, Vec3(10, 20, 30));
             n->runAction(Sequence::create(turn, turn->reverse(), nullptr));
         },
         {{0, nothing},
          {1, [](Node* n) { EXPECT_EQ(n->getRotation3D(), Vec3(10, 20, 30)); }},
          {1, [](Node* n) { EXPECT_EQ(n->getRotation3D(), Vec3(0, 0, 0)); }}}},
        {"the skew start wraps by 180 on x and 360 on y",
         [](Node* n) {
             n->setSkewX(190);
             n->setSkewY(190);
             n->runAction(SkewTo::create(1, 10, 190));
         },
         {{0,
           [](Node* n) {
               EXPECT_FLOAT_EQ(n->getSkewX(), 10);
               EXPECT_FLOAT_EQ(n->getSkewY(), 190);
           }}}},
        {"SkewBy and its reverse",
         [](Node* n) {
             SkewBy* skew = SkewBy::create(1, 20, -30);
             n->runAction(Sequence::create(skew, skew->reverse(), nullptr));
         },
         {{0, nothing},
          {1,
           [](Node* n) {
               EXPECT_FLOAT_EQ(n->getSkewX(), 20);
               EXPECT_FLOAT_EQ(n->getSkewY(), -30);
           }},
          {1,
           [](Node* n) {
               EXPECT_FLOAT_EQ(n->getSkewX(), 0);
               EXPECT_FLOAT_EQ(n->getSkewY(), 0);
           }}}},
        {"ScaleBy (2, 2, 1) from 1.5 ends at 3 and its reverse comes back",
         [&](Node* n) {
             n->setScale(1.5f, 1.5f);
             scaleBy = ScaleBy::create(1, 2, 2, 1);
             n->runAction(scaleBy);
         },
         {{0, nothing},
          {1,
           [&](Node* n) {
               EXPECT_FLOAT_EQ(n->getScaleX(), 3);
               EXPECT_FLOAT_EQ(n->getScaleY(), 3);
               EXPECT_FLOAT_EQ(n->getScaleZ(), 1);
               n->runAction(scaleBy->reverse());
           }},
          {0, nothing},
          {1,
           [](Node* n) {
               EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);
               EXPECT_FLOAT_EQ(n->getScaleY(), 1.5f);
               EXPECT_FLOAT_EQ(n->getScaleZ(), 1);
           }}}},
        {"Blink is hidden the first half of each blink and restores the visibility",
         [](Node* n) { n->runAction(Blink::create(1, 5)); },
         {{0, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
          {0.15f, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
          {0.1f, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
          {0.1f, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
          {0.5f, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
          {0.2f,
           [](Node* n) {
               EXPECT_TRUE(n->isVisible()) << "restored by the stop";
               EXPECT_EQ(n->getNumberOfRunningActions(), 0);
           }}}},
        {"a FadeOut's reverse goes back to where the FadeOut started",
         [&](Node* n) {
             n->setOpacity(128);
             fadeOut = FadeOut::create(1);
             n->runAction(fadeOut);
         },
         {{0, nothing},
          {1,
           [&](Node* n) {
               EXPECT_EQ(n->getOpacity(), 0);
               n->runAction(fadeOut->reverse());
           }},
          {0, nothing},
          {0.5f, [](Node* n) { EXPECT_EQ(n->getOpacity(), 64); }},
          {0.5f, [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }}}},
        {"FadeIn goes to 255 and FadeTo to its value",
         [](Node* n) {
             n->setOpacity(10);
             n->runAction(Sequence::create(FadeIn::create(1), FadeTo::create(1, 7), nullptr));
         },
         {{0, nothing},
          {1, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
          {1, [](Node* n) { EXPECT_EQ(n->getOpacity(), 7); }}}},
        {"TintBy +100 on a red of 200 wraps to 44",
         [](Node* n) {
             n->setColor(Color3B(200, 10, 20));
             n->runAction(TintBy::create(1, 100, 0, -20));
         },
         {{0, nothing}, {1, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(44, 10, 0)); }}}},
        {"a TintBy's clone keeps its negative delta",
         [](Node* n) {
             n->setColor(Color3B(200, 200, 200));
             n->runAction(TintBy::create(1, -50, 0, 0)->clone());
         },
         {{0, nothing}, {1, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(150, 200, 200)); }}}},
        {"TintTo reaches its colour",
         [](Node* n) {
             n->setColor(Color3B(0, 100, 255));
             n->runAction(TintTo::create(1, Color3B(100, 0, 55)));
         },
         {{0, nothing},
          {0.5f, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(50, 50, 155)); }},
          {0.5f, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(100, 0, 55)); }}}},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = stage.node();
        c.start(node);
        int index = 0;
        for (const Frame& frame : c.frames) {
            SCOPED_TRACE(testing::Message() << "frame " << index++);
            stage.frame(frame.dt);
            frame.then(node);
        }
        node->stopAllActions();
    }
}

TEST(MirelPropertyActionsTest, NegativeCountsAreRefused) {
    ActionStage stage;
    EXPECT_EQ(JumpBy::create(1, Vec2(1, 1), 5, -1), nullptr);
    EXPECT_EQ(JumpTo::create(1, Vec2(1, 1), 5, -1), nullptr);
    EXPECT_EQ(Blink::create(1, -2), nullptr);
    EXPECT_NE(Blink::create(1, 0), nullptr);
}

TEST(MirelPropertyActionsTest, TheToActionsHaveNoReverse) {
    ActionStage stage;
    EXPECT_EQ(RotateTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(SkewTo::create(1, 5, 5)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1, 5, 5, 5)->reverse(), nullptr);
}

}  // namespace
}  // namespace mirel2d
