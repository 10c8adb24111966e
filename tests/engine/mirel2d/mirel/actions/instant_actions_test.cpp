#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d {
namespace {

using actiontest::ActionStage;
using zubo::testing::CapturedMirelLog;

struct InstantCase {
    const char* name;
    std::function<ActionInstant*()> make;
    std::function<void(Sprite*)> prepare;
    std::function<void(const Sprite*)> expect;
};

// Each instant runs in one frame of the action manager and is gone after it.
TEST(MirelInstantActionsTest, EachDoesItsWorkInOneFrame) {
    ActionStage stage;
    auto none = [](Sprite*) {};
    const InstantCase cases[] = {
        {"Show", [] { return Show::create(); }, [](Sprite* s) { s->setVisible(false); },
         [](const Sprite* s) { EXPECT_TRUE(s->isVisible()); }},
        {"Hide", [] { return Hide::create(); }, none, [](const Sprite* s) { EXPECT_FALSE(s->isVisible()); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }, none,
         [](const Sprite* s) { EXPECT_FALSE(s->isVisible()); }},
        {"ToggleVisibility twice", [] { return ToggleVisibility::create(); },
         [](Sprite* s) { s->runAction(ToggleVisibility::create()); },
         [](const Sprite* s) { EXPECT_TRUE(s->isVisible()); }},
        {"Place", [] { return Place::create(Vec2(3, -4)); }, none,
         [](const Sprite* s) { EXPECT_EQ(s->getPosition(), Vec2(3, -4)); }},
        {"FlipX", [] { return FlipX::create(true); }, none, [](const Sprite* s) { EXPECT_TRUE(s->isFlippedX()); }},
        {"FlipX reversed", [] { return FlipX::create(true)->reverse(); }, [](Sprite* s) { s->setFlippedX(true); },
         [](const Sprite* s) { EXPECT_FALSE(s->isFlippedX()); }},
        {"FlipY", [] { return FlipY::create(true); }, none, [](const Sprite* s) { EXPECT_TRUE(s->isFlippedY()); }},
        {"Show reversed hides", [] { return Show::create()->reverse(); }, none,
         [](const Sprite* s) { EXPECT_FALSE(s->isVisible()); }},
        {"Hide reversed shows", [] { return Hide::create()->reverse(); }, [](Sprite* s) { s->setVisible(false); },
         [](const Sprite* s) { EXPECT_TRUE(s->isVisible()); }},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, none,
         [](const Sprite* s) { EXPECT_EQ(s->getParent(), nullptr); }},
    };
    Node* parent = stage.node();
    for (const InstantCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::create();
        parent->addChild(sprite);
        c.prepare(sprite);
        FiniteTimeAction* action = c.make();
        ASSERT_NE(action, nullptr);
        sprite->runAction(action);
        stage.frame(0.1f);
        c.expect(sprite);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
        sprite->removeFromParent();
    }
}

TEST(MirelInstantActionsTest, CallsReachTheirFunctionsAndClonesKeepThem) {
    ActionStage stage;
    Node* node = stage.node();
    std::vector<std::string> journal;
    Node* seen = nullptr;
    CallFunc* call = CallFunc::create([&] { journal.push_back("call"); });
    node->runAction(call->clone());
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; })->clone());
    node->runAction(CallFunc::create(nullptr));
    stage.frame(0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"call"});
    EXPECT_EQ(seen, node);

    Ref* holder = Node::create();
    call->setTargetCallback(holder);
    CallFunc* copy = call->clone();
    EXPECT_EQ(copy->getTargetCallback(), holder);
    node->runAction(copy);
    stage.frame(0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"call"}) << "a clone made with a target callback has no function";
}

TEST(MirelInstantActionsTest, FlipsOnANodeOfAnotherKindDoNothingAndSaySo) {
    ActionStage stage;
    CapturedMirelLog log;
    Node* plain = stage.node();
    plain->runAction(FlipX::create(true));
    plain->runAction(FlipY::create(true));
    stage.frame(0.1f);
    EXPECT_TRUE(log.Contains("FlipX: the target"));
    EXPECT_TRUE(log.Contains("FlipY: the target"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace mirel2d
