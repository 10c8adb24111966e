#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_fade_tint.h"
#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_repeat.h"
#include "engine/mirel2d/mirel/actions/action_reverse_targeted.h"
#include "engine/mirel2d/mirel/actions/action_rotate.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"

namespace mirel2d {
namespace {

using actiontest::ActionStage;
using actiontest::Noting;
using actiontest::UpdateProbe;
using Journal = std::vector<std::string>;

TEST(MirelCompositeActionsTest, RemoveSelfEndsTheSequenceItRunsIn) {
    ActionStage stage;
    Node* parent = stage.node();
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(Sequence::create(MoveBy::create(1, Vec2(10, 0)), RemoveSelf::create(), nullptr));
    stage.frames({0, 0.5f});
    EXPECT_EQ(child->getParent(), parent);
    stage.frame(0.5f);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getPosition(), Vec2(10, 0)) << "the move ended first";
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    stage.frame(0.5f);
}

TEST(MirelCompositeActionsTest, ASingleActionIsPaddedWithAnExtraAction) {
    ActionStage stage;
    UpdateProbe* probe = UpdateProbe::create(2);
    Sequence* sequence = Sequence::create(probe, nullptr);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getDuration(), 2);
    EXPECT_EQ(Sequence::create(static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    Vector<FiniteTimeAction*> one;
    one.pushBack(UpdateProbe::create(3));
    EXPECT_EQ(Spawn::create(one)->getDuration(), 3);
    Node* node = stage.node();
    node->runAction(sequence);
    stage.frames({0, 1, 1});
    EXPECT_EQ(probe->updates, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST(MirelCompositeActionsTest, InstantsRunAtTheFrontAndBackOfSequences) {
    ActionStage stage;
    Journal journal;
    Node* node = stage.node();
    node->runAction(Sequence::create(Noting(&journal, "front"), UpdateProbe::create(1, &journal),
                                     Noting(&journal, "back"), nullptr));
    stage.frame(0);
    EXPECT_EQ(journal, (Journal{"front", "probe start", "probe 0.000000"})) << "the front instant runs at t = 0";
    journal.clear();
    stage.frame(0.5f);
    EXPECT_EQ(journal, (Journal{"probe 0.500000"}));
    journal.clear();
    stage.frame(0.5f);
    EXPECT_EQ(journal, (Journal{"probe 1.000000", "probe stop", "back"})) << "the back instant after the final update";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST(MirelCompositeActionsTest, ReversingASequenceReversesAndSwapsItsParts) {
    ActionStage stage;
    Journal journal;
    Sequence* forward =
        Sequence::create(UpdateProbe::create(1, &journal, "a"), UpdateProbe::create(1, &journal, "b"), nullptr);
    Node* node = stage.node();
    node->runAction(forward->reverse());
    stage.frames({0, 1});
    EXPECT_EQ(journal, (Journal{"b' start", "b' 0.000000", "b' 1.000000", "b' stop", "a' start", "a' 0.000000"}));
}

TEST(MirelCompositeActionsTest, ASpawnPadsItsShorterPartWithADelay) {
    ActionStage stage;
    UpdateProbe* shortOne = UpdateProbe::create(1);
    UpdateProbe* longOne = UpdateProbe::create(3);
    Spawn* spawn = Spawn::create(shortOne, longOne, nullptr);
    EXPECT_EQ(spawn->getDuration(), 3);
    Node* node = stage.node();
    node->runAction(spawn);
    stage.frames({0, 1.5f});
    EXPECT_EQ(shortOne->updates, (std::vector<float>{0, 1})) << "done after its second";
    EXPECT_EQ(longOne->updates, (std::vector<float>{0, 0.5f}));
    stage.frame(1.5f);
    EXPECT_EQ(longOne->updates.back(), 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST(MirelCompositeActionsTest, RepeatUpdatesItsInnerActionWithOneOncePerRun) {
    ActionStage stage;
    UpdateProbe* probe = UpdateProbe::create(0.5f);
    Repeat* repeat = Repeat::create(probe, 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    Node* node = stage.node();
    node->runAction(repeat);
    stage.frame(0);
    for (int i = 0; i < 15 && node->getNumberOfRunningActions() > 0; ++i) {
        stage.frame(0.1f);
    }
    EXPECT_EQ(std::count(probe->updates.begin(), probe->updates.end(), 1.0f), 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST(MirelCompositeActionsTest, RepeatedInstantsRunOnceFewerAsDoTheirClonesAndReverses) {
    ActionStage stage;
    struct Case {
        uint32_t times;
        size_t runs;
    };
    for (const Case& c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
        Journal journal;
        Repeat* repeat = Repeat::create(Noting(&journal, "call"), c.times);
        for (Action* action : {static_cast<Action*>(repeat), static_cast<Action*>(repeat->clone()),
                               static_cast<Action*>(repeat->reverse())}) {
            journal.clear();
            Node* node = stage.node();
            node->runAction(action);
            stage.frames({0, 0.1f, 0.1f});
            EXPECT_EQ(journal.size(), c.runs) << c.times << " times";
            EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        }
    }
}

TEST(MirelCompositeActionsTest, RepeatForeverCarriesItsOvershootAndNeverEnds) {
    ActionStage stage;
    UpdateProbe* probe = UpdateProbe::create(1);
    RepeatForever* forever = RepeatForever::create(probe);
    Node* node = stage.node();
    node->runAction(forever);
    stage.frames({0, 0.6f, 0.6f});
    ASSERT_EQ(probe->updates.size(), 5u);
    EXPECT_EQ(probe->updates[2], 1);
    EXPECT_EQ(probe->updates[3], 0);
    EXPECT_NEAR(probe->updates[4], 0.2f, 1e-6f) << "the overshoot of the first run";
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    node->stopAction(forever);
    EXPECT_EQ(probe->getTarget(), node) << "stopping it leaves the inner action alone";
}

TEST(MirelCompositeActionsTest, ReverseTimeUpdatesItsCloneWithOneMinusTime) {
    ActionStage stage;
    Journal journal;
    UpdateProbe* probe = UpdateProbe::create(1, &journal, "p");
    ReverseTime* backwards = ReverseTime::create(probe);
    Node* node = stage.node();
    node->runAction(backwards);
    stage.frames({0, 0.5f, 0.5f});
    EXPECT_EQ(journal, (Journal{"p start", "p 1.000000", "p 0.500000", "p 0.000000", "p stop"}));
    EXPECT_TRUE(probe->updates.empty()) << "it plays a clone";
    EXPECT_NE(backwards->reverse(), nullptr);
    EXPECT_EQ(ReverseTime::create(nullptr), nullptr);
}

TEST(MirelCompositeActionsTest, TargetedActionRunsOnItsOwnNode) {
    ActionStage stage;
    Node* runner = stage.node();
    Node* other = stage.node();
    runner->runAction(TargetedAction::create(other, MoveBy::create(1, Vec2(5, 0))));
    stage.frames({0, 1});
    EXPECT_EQ(other->getPosition(), Vec2(5, 0));
    EXPECT_EQ(runner->getPosition(), Vec2(0, 0));
}

// A null forced target (allowed at creation and by the setter) leaves the inner action unrun
// rather than starting it on no node.
TEST(MirelCompositeActionsTest, TargetedActionWithoutAForcedTargetRunsNothing) {
    ActionStage stage;
    Node* runner = stage.node();
    runner->runAction(TargetedAction::create(nullptr, MoveBy::create(1, Vec2(5, 0))));
    runner->runAction(TargetedAction::create(nullptr, Hide::create()));
    stage.frames({0, 1});
    EXPECT_EQ(runner->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(runner->isVisible());
    EXPECT_EQ(runner->getNumberOfRunningActions(), 0);
}

// A To action answers no reverse (MoveTo excepted, which reverses into a MoveBy of its delta):
// every container of one answers none instead of holding a null.
TEST(MirelCompositeActionsTest, ContainersOfAnIrreversibleActionHaveNoReverse) {
    ActionStage stage;
    Node* node = stage.node();
    auto rotateTo = [] { return RotateTo::create(1, 90); };
    auto moveBy = [] { return MoveBy::create(1, Vec2(1, 1)); };
    EXPECT_EQ(Sequence::create(moveBy(), rotateTo(), nullptr)->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(rotateTo(), moveBy(), nullptr)->reverse(), nullptr);
    EXPECT_EQ(Spawn::create(moveBy(), rotateTo(), nullptr)->reverse(), nullptr);
    EXPECT_EQ(Repeat::create(rotateTo(), 2)->reverse(), nullptr);
    EXPECT_EQ(RepeatForever::create(rotateTo())->reverse(), nullptr);
    EXPECT_EQ(TargetedAction::create(node, rotateTo())->reverse(), nullptr);
    EXPECT_NE(Sequence::create(moveBy(), moveBy(), nullptr)->reverse(), nullptr);
    EXPECT_NE(Sequence::create(moveBy(), MoveTo::create(1, Vec2(1, 1)), nullptr)->reverse(), nullptr);
}

// The reverse keeps the FadeOut it came from alive (AddressSanitizer watches the read).
TEST(MirelCompositeActionsTest, AFadeOutsReverseOutlivesTheFadeOut) {
    ActionStage stage;
    Node* first = stage.node();
    first->setOpacity(100);
    FadeOut* fadeOut = FadeOut::create(1);
    first->runAction(fadeOut);
    stage.frames({0, 1});
    FadeTo* back = fadeOut->reverse();
    back->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Node* second = stage.node();
    second->setOpacity(0);
    second->runAction(back);
    back->release();
    stage.frames({0, 1});
    EXPECT_EQ(second->getOpacity(), 100);
}

}  // namespace
}  // namespace mirel2d
