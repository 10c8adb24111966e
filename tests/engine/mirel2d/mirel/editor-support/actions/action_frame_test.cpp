/*
 * Checks which actions the editor's key frames build and where those actions take a node. A test
 * sets up a frame, asks getAction for an action of a given duration, then looks at the action's
 * type or plays it through Played, which jumps to a normalised time without running a clock. The
 * frames belong to the autorelease pool, so the tests do not release them. The log test installs a
 * callback that has to be taken out again.
 */
#include "engine/mirel2d/mirel/editor-support/actions/action_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_fade_tint.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_rotate.h"
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"

namespace mirelstudio {
namespace {

using mirel2d::ActionInterval;
using mirel2d::actiontest::ActionStage;

// The frame is reference counted: the test's frames are made as the readers make them.
template <typename Frame>
Frame* NewFrame() {
    // The new object starts with one reference, and autorelease hands that to the pool. Callers
    // must not release the frame, and need a retain to keep it past a clear of the pool.
    auto* frame = new Frame();
    frame->autorelease();
    return frame;
}

// Runs the action from its start to the normalised time on a fresh running node.
mirel2d::Node* Played(
    ActionStage& stage, ActionInterval* action, float t, void (*prepare)(mirel2d::Node*) = [](mirel2d::Node*) {}) {
    // The node is prepared before the start, because the action takes its starting values from it
    // then. A fresh node per call lets one action be played several times without one run
    // affecting the next.
    mirel2d::Node* node = stage.node();
    prepare(node);
    action->startWithTarget(node);
    action->update(t);
    return node;
}

TEST(EditorActionFrameTest, EachEasingTypeWrapsTheFramesActionInItsEase) {
    ActionStage stage;
    using namespace mirel2d;
    // The index is the easing type, so the order must follow the type numbers: entry 0 is the bare
    // move and entry 30 is EaseBounceInOut.
    const std::vector<std::type_index> wrappers = {
        typeid(MoveTo),
        typeid(EaseSineIn),
        typeid(EaseSineOut),
        typeid(EaseSineInOut),
        typeid(EaseQuadraticActionIn),
        typeid(EaseQuadraticActionOut),
        typeid(EaseQuadraticActionInOut),
        typeid(EaseCubicActionIn),
        typeid(EaseCubicActionOut),
        typeid(EaseCubicActionInOut),
        typeid(EaseQuarticActionIn),
        typeid(EaseQuarticActionOut),
        typeid(EaseQuarticActionInOut),
        typeid(EaseQuinticActionIn),
        typeid(EaseQuinticActionOut),
        typeid(EaseQuinticActionInOut),
        typeid(EaseExponentialIn),
        typeid(EaseExponentialOut),
        typeid(EaseExponentialInOut),
        typeid(EaseCircleActionIn),
        typeid(EaseCircleActionOut),
        typeid(EaseCircleActionInOut),
        typeid(EaseElasticIn),
        typeid(EaseElasticOut),
        typeid(EaseElasticInOut),
        typeid(EaseBackIn),
        typeid(EaseBackOut),
        typeid(EaseBackInOut),
        typeid(EaseBounceIn),
        typeid(EaseBounceOut),
        typeid(EaseBounceInOut),
    };
    // Keeps wrappers[type] in range for types 0 to 30.
    ASSERT_EQ(wrappers.size(), 31u);
    for (int32_t type = 0; type <= 30; ++type) {
        SCOPED_TRACE(type);
        ActionMoveFrame* frame = NewFrame<ActionMoveFrame>();
        frame->setPosition(Vec2(100, 40));
        frame->setEasingType(type);
        ActionInterval* action = frame->getAction(2);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(std::type_index(typeid(*action)), wrappers[type]);
        EXPECT_FLOAT_EQ(action->getDuration(), 2);
        // The linear type has no wrapper, so there is no inner action to look at.
        if (type != kLinear) {
            auto* ease = dynamic_cast<ActionEase*>(action);
            ASSERT_NE(ease, nullptr);
            EXPECT_EQ(typeid(*ease->getInnerAction()), typeid(MoveTo));
        }
        // Every curve ends where the frame says (the exponential ones within their 0.001 offset).
        Node* node = Played(stage, action, 1);
        // An offset of 0.001 on a distance of 100 is 0.1, which the tolerance allows for.
        EXPECT_NEAR(node->getPositionX(), 100, 0.1);
        EXPECT_NEAR(node->getPositionY(), 40, 0.1);
    }
    // Types outside the table fall back to the bare move; kCustomEasing is handled separately and
    // has its own test.
    for (int32_t type : {31, -2, 9999, static_cast<int32_t>(kTweenEasingMax)}) {
        SCOPED_TRACE(type);
        ActionMoveFrame* frame = NewFrame<ActionMoveFrame>();
        frame->setEasingType(type);
        ActionInterval* action = frame->getAction(1);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(typeid(*action), typeid(MoveTo));
    }
}

// The custom curve is the Bezier ease with the frame's first four parameters; missing ones are 0
// and extra ones are not used.
TEST(EditorActionFrameTest, TheCustomCurveTakesFourParametersMissingOnesZero) {
    ActionStage stage;
    struct Case {
        std::vector<float> parameters;
        float p0, p1, p2, p3;
    };
    const Case cases[] = {
        {{0.1f, 0.9f, 0.2f, 1.0f}, 0.1f, 0.9f, 0.2f, 1.0f},
        {{0.1f, 0.9f, 0.2f, 1.0f, 7.0f}, 0.1f, 0.9f, 0.2f, 1.0f},
        {{0.6f, 0.8f}, 0.6f, 0.8f, 0, 0},
        {{}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters.size());
        ActionMoveFrame* frame = NewFrame<ActionMoveFrame>();
        frame->setPosition(mirel2d::Vec2(100, 0));
        frame->setEasingType(kCustomEasing);
        frame->setEasingParameter(c.parameters);
        ActionInterval* action = frame->getAction(1);
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(typeid(*action), typeid(mirel2d::EaseBezierAction));
        // The reference is a Bezier ease built by hand from the same move and the four resolved
        // values, so the test needs no curve formula of its own. For {0.6, 0.8} those values are
        // 0.6, 0.8, 0, 0.
        mirel2d::EaseBezierAction* expected = mirel2d::EaseBezierAction::create(mirel2d::MoveTo::create(1, {100, 0}));
        expected->setBezierParamer(c.p0, c.p1, c.p2, c.p3);
        for (float t : {0.25f, 0.5f, 0.8f}) {
            EXPECT_FLOAT_EQ(Played(stage, action, t)->getPositionX(), Played(stage, expected, t)->getPositionX()) << t;
        }
    }
}

TEST(EditorActionFrameTest, EachKindReachesItsValue) {
    ActionStage stage;
    ActionScaleFrame* scale = NewFrame<ActionScaleFrame>();
    EXPECT_EQ(scale->getFrameType(), kKeyframeScale);
    EXPECT_FLOAT_EQ(scale->getScaleX(), 1);
    EXPECT_FLOAT_EQ(scale->getScaleY(), 1);
    scale->setScaleX(2);
    scale->setScaleY(0.5f);
    mirel2d::Node* scaled = Played(stage, scale->getAction(1, nullptr), 1);
    EXPECT_FLOAT_EQ(scaled->getScaleX(), 2);
    EXPECT_FLOAT_EQ(scaled->getScaleY(), 0.5f);

    ActionTintFrame* tint = NewFrame<ActionTintFrame>();
    EXPECT_EQ(tint->getFrameType(), kKeyframeTint);
    EXPECT_EQ(tint->getColor(), mirel2d::Color3B(255, 255, 255));
    tint->setColor({10, 20, 30});
    mirel2d::Node* tinted = Played(stage, tint->getAction(1), 1);
    EXPECT_EQ(tinted->getColor(), mirel2d::Color3B(10, 20, 30));

    // The fade takes the opacity modulo 256: 300 fades to 44.
    ActionFadeFrame* fade = NewFrame<ActionFadeFrame>();
    EXPECT_EQ(fade->getFrameType(), kKeyframeFade);
    EXPECT_EQ(fade->getOpacity(), 255);
    fade->setOpacity(300);
    // The frame keeps 300 as set; the reduction to 300 - 256 = 44 shows in the opacity the action
    // reaches.
    EXPECT_EQ(fade->getOpacity(), 300);
    EXPECT_EQ(Played(stage, fade->getAction(1), 1)->getOpacity(), 44);

    // Nothing is set on this frame, so these are the defaults.
    ActionMoveFrame* move = NewFrame<ActionMoveFrame>();
    EXPECT_EQ(move->getFrameType(), kKeyframeMove);
    EXPECT_EQ(move->getPosition(), mirel2d::Vec2(0, 0));
    EXPECT_EQ(move->getEasingType(), kLinear);
    EXPECT_EQ(move->getFrameIndex(), 0);
    EXPECT_FLOAT_EQ(move->getFrameTime(), 0);
}

// Absolute, the rotation frame turns to its angle the short way (350 on to 370); relative to a
// source frame it turns by the difference, so 350 to 10 goes back through 180.
TEST(EditorActionFrameTest, TheRotationFrameTurnsByTheDifferenceFromItsSource) {
    ActionStage stage;
    ActionRotationFrame* from = NewFrame<ActionRotationFrame>();
    EXPECT_EQ(from->getFrameType(), kKeyframeRotate);
    from->setRotation(350);
    ActionRotationFrame* to = NewFrame<ActionRotationFrame>();
    to->setRotation(10);

    // The difference is 10 - 350 = -340. Half of it takes the node from 350 to 350 - 170 = 180,
    // and the whole of it to 10.
    ActionInterval* relative = to->getAction(1, from);
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(typeid(*relative), typeid(mirel2d::RotateBy));
    // The node has to be put at the source angle by hand, because the relative turn starts from
    // wherever the node is.
    auto at350 = [](mirel2d::Node* node) { node->setRotation(350); };
    EXPECT_FLOAT_EQ(Played(stage, relative, 0.5f, at350)->getRotation(), 180);
    EXPECT_FLOAT_EQ(Played(stage, to->getAction(1, from), 1, at350)->getRotation(), 10);

    // Without a source the short way is +20, so halfway is 360 and the end 370: the same heading
    // as 10, but the node's rotation is not wrapped.
    ActionInterval* absolute = to->getAction(1, nullptr);
    EXPECT_EQ(typeid(*absolute), typeid(mirel2d::RotateTo));
    EXPECT_FLOAT_EQ(Played(stage, absolute, 0.5f, at350)->getRotation(), 360);
    EXPECT_FLOAT_EQ(Played(stage, to->getAction(1), 1, at350)->getRotation(), 370);

    // The relative turn passes through the frame's easing too.
    to->setEasingType(kBounceEaseOut);
    EXPECT_EQ(typeid(*to->getAction(1, from)), typeid(mirel2d::EaseBounceOut));
}

// Kept outside the test so that the log callback can reach it without a capture. It outlives a
// test run, so it has to be cleared before use.
std::vector<std::string> loggedLines;

TEST(EditorActionFrameTest, ThePlainFrameMakesNoActionAndSaysSo) {
    loggedLines.clear();
    mirel2d::setLogCallback([](const char* text) { loggedLines.emplace_back(text); });
    ActionFrame* frame = NewFrame<ActionFrame>();
    EXPECT_EQ(frame->getAction(1), nullptr);
    EXPECT_EQ(frame->getAction(1, frame), nullptr);
    EXPECT_EQ(frame->applyEasing(nullptr), nullptr);
    // The callback comes off before the assertions below, since a failed ASSERT returns at once
    // and would leave it installed.
    mirel2d::setLogCallback(nullptr);
    // The two getAction calls log one line each; applyEasing passes null through and adds none.
    // The size is asserted first because the next check reads index 0.
    ASSERT_EQ(loggedLines.size(), 2u);
    EXPECT_NE(loggedLines[0].find("Need a definition of <getAction> for ActionFrame"), std::string::npos);
    // Drops the pool's reference to the frame, so the pointer must not be used after this.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(EditorActionFrameTest, TheEasingParametersAreACopyAndCountInTheSize) {
    ActionFadeFrame* frame = NewFrame<ActionFadeFrame>();
    // Measured before the parameters are set, as the base for the growth checked below.
    const size_t bare = frame->GetMemSize();
    std::vector<float> parameters(8, 0.5f);
    frame->setEasingParameter(parameters);
    // Changing the caller's vector afterwards must not reach the frame, which still reads 0.5.
    parameters[0] = 3;
    EXPECT_FLOAT_EQ(frame->getEasingParameter()[0], 0.5f);
    // The bound is a minimum because a vector may hold more room than its elements need.
    EXPECT_GE(frame->GetMemSize(), bare + 8 * sizeof(float));
    EXPECT_GE(bare, sizeof(ActionFadeFrame));
    EXPECT_GE(NewFrame<ActionMoveFrame>()->GetMemSize(), sizeof(ActionMoveFrame));
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace mirelstudio
