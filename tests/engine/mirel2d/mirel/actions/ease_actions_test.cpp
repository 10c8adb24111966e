#include "engine/mirel2d/mirel/actions/action_ease.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_rotate.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"

namespace mirel2d {
namespace {

using actiontest::ActionStage;
using actiontest::UpdateProbe;
using Make = std::function<ActionEase*(ActionInterval*)>;
using Curve = std::function<float(float)>;

template <typename T>
Make Plain() {
    return [](ActionInterval* inner) { return T::create(inner); };
}

struct CurveCase {
    const char* name;
    Make make;
    Curve curve;
};

// Run through the action manager over a probe, every ease hands its inner action its tween
// function of the time.
TEST(MirelEaseActionsTest, EachEaseIsItsTweenFunction) {
    ActionStage stage;
    auto bezier = [](ActionInterval* inner) {
        EaseBezierAction* ease = EaseBezierAction::create(inner);
        ease->setBezierParamer(0, 0.1f, 1, 1);
        return ease;
    };
    const CurveCase cases[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); },
         [](float t) { return easing::easeIn(t, 2.5f); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.5f); },
         [](float t) { return easing::easeOut(t, 2.5f); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); },
         [](float t) { return easing::easeInOut(t, 3); }},
        {"EaseExponentialIn", Plain<EaseExponentialIn>(), easing::expoEaseIn},
        {"EaseExponentialOut", Plain<EaseExponentialOut>(), easing::expoEaseOut},
        {"EaseExponentialInOut", Plain<EaseExponentialInOut>(), easing::expoEaseInOut},
        {"EaseSineIn", Plain<EaseSineIn>(), easing::sineEaseIn},
        {"EaseSineOut", Plain<EaseSineOut>(), easing::sineEaseOut},
        {"EaseSineInOut", Plain<EaseSineInOut>(), easing::sineEaseInOut},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](float t) { return easing::elasticEaseIn(t, 0.3f); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); },
         [](float t) { return easing::elasticEaseOut(t, 0.5f); }},
        {"EaseElasticInOut period 0", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0); },
         [](float t) { return easing::elasticEaseInOut(t, 0.45f); }},
        {"EaseBounceIn", Plain<EaseBounceIn>(), easing::bounceEaseIn},
        {"EaseBounceOut", Plain<EaseBounceOut>(), easing::bounceEaseOut},
        {"EaseBounceInOut", Plain<EaseBounceInOut>(), easing::bounceEaseInOut},
        {"EaseBackIn", Plain<EaseBackIn>(), easing::backEaseIn},
        {"EaseBackOut", Plain<EaseBackOut>(), easing::backEaseOut},
        {"EaseBackInOut", Plain<EaseBackInOut>(), easing::backEaseInOut},
        {"EaseQuadraticActionIn", Plain<EaseQuadraticActionIn>(), easing::quadraticIn},
        {"EaseQuadraticActionOut", Plain<EaseQuadraticActionOut>(), easing::quadraticOut},
        {"EaseQuadraticActionInOut", Plain<EaseQuadraticActionInOut>(), easing::quadraticInOut},
        {"EaseCubicActionIn", Plain<EaseCubicActionIn>(), easing::cubicEaseIn},
        {"EaseCubicActionOut", Plain<EaseCubicActionOut>(), easing::cubicEaseOut},
        {"EaseCubicActionInOut", Plain<EaseCubicActionInOut>(), easing::cubicEaseInOut},
        {"EaseQuarticActionIn", Plain<EaseQuarticActionIn>(), easing::quartEaseIn},
        {"EaseQuarticActionOut", Plain<EaseQuarticActionOut>(), easing::quartEaseOut},
        {"EaseQuarticActionInOut", Plain<EaseQuarticActionInOut>(), easing::quartEaseInOut},
        {"EaseQuinticActionIn", Plain<EaseQuinticActionIn>(), easing::quintEaseIn},
        {"EaseQuinticActionOut", Plain<EaseQuinticActionOut>(), easing::quintEaseOut},
        {"EaseQuinticActionInOut", Plain<EaseQuinticActionInOut>(), easing::quintEaseInOut},
        {"EaseCircleActionIn", Plain<EaseCircleActionIn>(), easing::circEaseIn},
        {"EaseCircleActionOut", Plain<EaseCircleActionOut>(), easing::circEaseOut},
        {"EaseCircleActionInOut", Plain<EaseCircleActionInOut>(), easing::circEaseInOut},
        {"EaseBezierAction", bezier, [](float t) { return easing::bezierAt(0, 0.1f, 1, 1, t); }},
    };
    const std::vector<float> times = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateProbe* probe = UpdateProbe::create(1);
        ActionEase* ease = c.make(probe);
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(ease->getInnerAction(), probe);
        EXPECT_EQ(ease->getDuration(), 1);
        Node* node = stage.node();
        node->runAction(ease->clone());
        node->runAction(ease);
        stage.frames({0, 0.25f, 0.25f, 0.25f, 0.25f});
        std::vector<float> expected;
        for (float t : times) {
            expected.push_back(c.curve(t));
        }
        EXPECT_EQ(probe->updates, expected);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        EXPECT_EQ(probe->getTarget(), nullptr) << "stopped with the ease";
    }
}

struct ReverseCase {
    const char* name;
    Make make;
    const std::type_info& reversed;
    float parameter;
};

float ParameterOf(const ActionEase* ease) {
    if (auto* rated = dynamic_cast<const EaseRateAction*>(ease)) {
        return rated->getRate();
    }
    if (auto* elastic = dynamic_cast<const EaseElastic*>(ease)) {
        return elastic->getPeriod();
    }
    return 0;
}

TEST(MirelEaseActionsTest, ReversesWrapTheInnerReverse) {
    ActionStage stage;
    const ReverseCase cases[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, typeid(EaseIn), 0.5f},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 4); }, typeid(EaseOut), 0.25f},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, typeid(EaseInOut), 2},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a, 0.4f); }, typeid(EaseElasticOut),
         0.4f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); }, typeid(EaseElasticIn),
         0.4f},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.4f); },
         typeid(EaseElasticInOut), 0.4f},
        {"EaseExponentialIn", Plain<EaseExponentialIn>(), typeid(EaseExponentialOut), 0},
        {"EaseExponentialOut", Plain<EaseExponentialOut>(), typeid(EaseExponentialIn), 0},
        {"EaseExponentialInOut", Plain<EaseExponentialInOut>(), typeid(EaseExponentialInOut), 0},
        {"EaseSineIn", Plain<EaseSineIn>(), typeid(EaseSineOut), 0},
        {"EaseSineOut", Plain<EaseSineOut>(), typeid(EaseSineIn), 0},
        {"EaseBackIn", Plain<EaseBackIn>(), typeid(EaseBackOut), 0},
        {"EaseBounceOut", Plain<EaseBounceOut>(), typeid(EaseBounceIn), 0},
        {"EaseBounceInOut", Plain<EaseBounceInOut>(), typeid(EaseBounceInOut), 0},
        {"EaseQuadraticActionIn", Plain<EaseQuadraticActionIn>(), typeid(EaseQuadraticActionIn), 0},
        {"EaseCubicActionOut", Plain<EaseCubicActionOut>(), typeid(EaseCubicActionOut), 0},
        {"EaseQuarticActionIn", Plain<EaseQuarticActionIn>(), typeid(EaseQuarticActionIn), 0},
        {"EaseQuinticActionOut", Plain<EaseQuinticActionOut>(), typeid(EaseQuinticActionOut), 0},
        {"EaseCircleActionIn", Plain<EaseCircleActionIn>(), typeid(EaseCircleActionIn), 0},
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoveBy* move = MoveBy::create(1, Vec2(10, 0));
        ActionEase* reversed = c.make(move)->reverse();
        ASSERT_NE(reversed, nullptr);
        EXPECT_EQ(typeid(*reversed), c.reversed);
        EXPECT_FLOAT_EQ(ParameterOf(reversed), c.parameter);
        auto* inner = dynamic_cast<MoveBy*>(reversed->getInnerAction());
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getPositionDelta(), Vec3(-10, 0, 0));
        EXPECT_EQ(c.make(RotateTo::create(1, 5))->reverse(), nullptr) << "an irreversible inner action";
    }
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

TEST(MirelEaseActionsTest, TheBezierReverseTakesItsValuesBackwards) {
    ActionStage stage;
    UpdateProbe* probe = UpdateProbe::create(1);
    EaseBezierAction* ease = EaseBezierAction::create(probe);
    ease->setBezierParamer(0.1f, 0.2f, 0.7f, 0.9f);
    ActionEase* reversed = ease->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(typeid(*reversed), typeid(EaseBezierAction));
    Node* node = stage.node();
    node->runAction(reversed);
    stage.frames({0, 0.3f});
    auto* reversedProbe = dynamic_cast<UpdateProbe*>(reversed->getInnerAction());
    ASSERT_NE(reversedProbe, nullptr);
    EXPECT_EQ(reversedProbe->updates, (std::vector<float>{easing::bezierAt(0.9f, 0.7f, 0.2f, 0.1f, 0),
                                                          easing::bezierAt(0.9f, 0.7f, 0.2f, 0.1f, 0.3f)}));
}

}  // namespace
}  // namespace mirel2d
