/*
 * Plays keyframed sequences on plain nodes and reads the node values back after steps of known
 * length. The fixture's helpers build keyframes into properties, attach them to a node under a
 * sequence id and register the sequence with the manager; a run call then starts it and the
 * scheduler moves it. The root node resolves callback names, and a delegate hears completions.
 * Where timing matters, a test takes a zero step first, because the first step after a start
 * counts no time. The last two tests use a manager of their own and follow reference counts to see
 * what it holds.
 */
#include "engine/mirel2d/mirel/mirelbuilder/ccb_animation_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_actions.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_values.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "tests/engine/mirel2d/mirel/mirelbuilder/builder_fixture.h"

namespace mirelbuilder {
namespace {

using mirel2d::Node;
using mirel2d::Value;

// A document root that resolves its callback keyframes to a counter.
struct CountingRoot : Node, CCBSelectorResolver {
    static CountingRoot* create() {
        auto* made = new CountingRoot();
        made->init();
        made->autorelease();
        return made;
    }
    void hit(Node* sender) {
        ++hits;
        lastSender = sender;
    }
    MenuItemHandler onResolveMenuItemSelector(mirel2d::Ref*, const char*) override { return nullptr; }
    CallFuncHandler onResolveCallFuncSelector(mirel2d::Ref*, const char* name) override {
        // Only "hit" resolves. Any other name gives null, which the callback test uses to reach
        // the manager's log line for an unresolved selector.
        return std::string(name) == "hit" ? static_cast<CallFuncHandler>(&CountingRoot::hit) : nullptr;
    }
    mirel2d::extension::ControlHandler onResolveControlSelector(mirel2d::Ref*, const char*) override { return nullptr; }
    int hits = 0;
    Node* lastSender = nullptr;
};

struct Completions : CCBAnimationManagerDelegate {
    // Stores a copy of the name, so it does not matter how long the manager's pointer stays good.
    void onSequenceCompleted(const char* name) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

class MirelCcbAnimationTest : public zubo::testing::BuilderTest {
protected:
    MirelCcbAnimationTest() {
        // The manager must outlast any clearing of the autorelease pool, so the fixture keeps a
        // reference of its own until its destructor.
        manager->retain();
        // No scene runs these nodes, so the test enters them itself.
        root->onEnter();
        manager->setRootNode(root);
    }
    // Runs before the base destructor clears the pool, so the autoreleased root still exists here.
    // The actions go first, while the nodes they work on are still there.
    ~MirelCcbAnimationTest() override {
        actions->removeAllActions();
        root->onExit();
        manager->release();
    }

    // The default easing of 1 is linear. The code is taken as a plain int so that a test can also
    // pass one that names no easing, such as 14.
    static CCBKeyframe* key(float time, const Value& value, int easing = 1, float option = 0.0f) {
        CCBKeyframe* k = CCBKeyframe::create();
        k->setTime(time);
        k->setValue(value);
        k->setEasingType(static_cast<CCBKeyframe::EasingType>(easing));
        k->setEasingOpt(option);
        return k;
    }
    static CCBSequenceProperty* property(const char* name, PropertyType type, std::vector<CCBKeyframe*> keys) {
        CCBSequenceProperty* p = CCBSequenceProperty::create();
        p->setName(name);
        p->setType(static_cast<int32_t>(type));
        for (CCBKeyframe* k : keys) {
            p->getKeyframes().pushBack(k);
        }
        return p;
    }
    // A chained id of -1 means that nothing follows; a sequence's own id makes it loop. The
    // sequence is registered at once, and it must be before it is run, since an id that is not
    // found only logs a line.
    CCBSequence* sequence(int32_t id, float duration, int32_t chained = -1, const char* name = "s") {
        CCBSequence* s = CCBSequence::create();
        s->setSequenceId(id);
        s->setDuration(duration);
        s->setChainedSequenceId(chained);
        s->setName(name);
        manager->getSequences().pushBack(s);
        return s;
    }
    void animate(Node* node, std::map<int32_t, std::vector<CCBSequenceProperty*>> byId) {
        CCBAnimationManager::NodeSequences sequences;
        for (auto& [id, properties] : byId) {
            for (CCBSequenceProperty* p : properties) {
                // Properties are keyed by name within a sequence id, so a node has one property of
                // a given name in each sequence.
                sequences[id].insert(p->getName(), p);
            }
        }
        manager->addNodeSequences(node, sequences);
    }
    Node* child() {
        Node* node = Node::create();
        // The root holds the child, so the returned pointer stays good for the whole test.
        root->addChild(node);
        node->onEnter();
        return node;
    }

    CCBAnimationManager* manager = CCBAnimationManager::create();
    CountingRoot* root = CountingRoot::create();
};

// Each easing code wraps the segment as its ease action would: a node driven by the manager and one
// driven by the ease action itself keep the same angle frame by frame.
TEST_F(MirelCcbAnimationTest, EachEasingCodeEasesAsItsAction) {
    using Make = std::function<mirel2d::ActionInterval*(mirel2d::ActionInterval*)>;
    // Pairs each code with the action expected for it. Only codes 2 to 7 use the option of 2.5;
    // the instant, bounce and back easings take no parameter, so the option on their keyframes
    // must have no effect.
    const std::vector<std::pair<int, Make>> codes = {
        {0, [](auto* a) { return CCBEaseInstant::create(a); }},
        {1, [](auto* a) { return a; }},
        {2, [](auto* a) { return mirel2d::EaseIn::create(a, 2.5f); }},
        {3, [](auto* a) { return mirel2d::EaseOut::create(a, 2.5f); }},
        {4, [](auto* a) { return mirel2d::EaseInOut::create(a, 2.5f); }},
        {5, [](auto* a) { return mirel2d::EaseElasticIn::create(a, 2.5f); }},
        {6, [](auto* a) { return mirel2d::EaseElasticOut::create(a, 2.5f); }},
        {7, [](auto* a) { return mirel2d::EaseElasticInOut::create(a, 2.5f); }},
        {8, [](auto* a) { return mirel2d::EaseBounceIn::create(a); }},
        {9, [](auto* a) { return mirel2d::EaseBounceOut::create(a); }},
        {10, [](auto* a) { return mirel2d::EaseBounceInOut::create(a); }},
        {11, [](auto* a) { return mirel2d::EaseBackIn::create(a); }},
        {12, [](auto* a) { return mirel2d::EaseBackOut::create(a); }},
        {13, [](auto* a) { return mirel2d::EaseBackInOut::create(a); }},
        {14, [](auto* a) { return a; }},  // unknown: logged, linear
    };
    sequence(0, 1.0f);
    std::vector<std::pair<Node*, Node*>> pairs;
    for (const auto& [code, make] : codes) {
        // The easing under test sits on the first keyframe, because a keyframe's easing shapes the
        // segment that leads on from it. The last keyframe's easing is left at its default.
        Node* driven = child();
        animate(
            driven,
            {{0,
              {property("rotation", PropertyType::DEGREES, {key(0, Value(0.0f), code, 2.5f), key(1, Value(90.0f))})}}});
        Node* reference = child();
        // The same turn from 0 to 90 degrees in one second. It is started before any step is
        // taken, so both nodes count time from the same first step.
        reference->runAction(make(CCBRotateTo::create(1.0f, 90.0f)));
        pairs.emplace_back(driven, reference);
    }
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    // The first step counts no time, so twelve steps reach 1.1 s. That passes the end of the
    // segment, and the final angles are compared as well.
    for (int frame = 0; frame < 12; ++frame) {
        step(0.1f);
        for (size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_NEAR(pairs[i].first->getRotation(), pairs[i].second->getRotation(), 1e-3)
                << "easing " << codes[i].first << " frame " << frame;
        }
    }
    EXPECT_TRUE(log.Contains("CCBReader: Unkown easing type 14"));
}

TEST_F(MirelCcbAnimationTest, AFirstKeyframeAtHalfASecondWithATweenWaitsSevenTenths) {
    Node* node = child();
    // Equal to the first keyframe's value, so the tween towards it changes nothing and only the
    // later fade can move the opacity.
    node->setOpacity(100);
    animate(node, {{0,
                    {property("opacity", PropertyType::BYTE,
                              {key(0.5f, Value(uint8_t{100})), key(1.5f, Value(uint8_t{200}))})}}});
    sequence(0, 2.0f);
    // The tween of 0.2 s comes before the sequence's own time, so the fade starts at 0.2 + 0.5 =
    // 0.7 s.
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.2f);
    step(0.0f);  // the first step after a start counts no time
    step(0.69f);
    EXPECT_EQ(node->getOpacity(), 100);
    // Now at 0.75 s. The fade from 100 to 200 has run for 0.05 s of its second, which adds 5.
    step(0.06f);
    EXPECT_EQ(node->getOpacity(), 105) << "0.05 s into a 1 s fade of 100";
}

TEST_F(MirelCcbAnimationTest, OneKeyframeSetsWithoutAnimating) {
    Node* node = child();
    animate(node, {{0,
                    {property("rotation", PropertyType::DEGREES, {key(0.3f, Value(30.0f))}),
                     property("color", PropertyType::COLOR3, {key(0, colourValue({1, 2, 3}))})}}});
    sequence(0, 1.0f);
    // No step follows: a property with a single keyframe is set by the start itself, and the
    // keyframe's time of 0.3 s does not delay it.
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(node->getColor(), mirel2d::Color3B(1, 2, 3));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(MirelCcbAnimationTest, VisibleSwitchesAtTheEndOfItsSegmentWhateverTheEasing) {
    Node* node = child();
    animate(node,
            {{0, {property("visible", PropertyType::CHECK, {key(0, Value(false), 2, 3.0f), key(1, Value(true))})}}});
    sequence(0, 1.0f);
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    EXPECT_FALSE(node->isVisible());
    step(0.0f);
    // A boolean has no values in between, so even at 0.99 s the node keeps the first keyframe's
    // value. The next step passes 1 s, and the second value is set.
    step(0.99f);
    EXPECT_FALSE(node->isVisible());
    step(0.02f);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(MirelCcbAnimationTest, AnotherSequenceTweensTheBaseValuesBack) {
    Node* node = child();
    manager->setBaseValue(Value(mirel2d::ValueVector{Value(10.0f), Value(20.0f), Value(0)}), node, "position");
    animate(node, {{0,
                    {property("position", PropertyType::POSITION,
                              {key(0, Value(mirel2d::ValueVector{Value(100.0f), Value(100.0f)}))})}}});
    sequence(0, 1.0f);
    // Has no properties for the node. Starting it therefore sends the node's position, which
    // sequence 0 had changed, back to the base value.
    sequence(1, 1.0f);
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    EXPECT_EQ(node->getPosition(), mirel2d::Vec2(100, 100));
    manager->runAnimationsForSequenceIdTweenDuration(1, 0.5f);
    step(0.0f);
    step(0.25f);
    // Half of the 0.5 s tween has passed: x is halfway from 100 to 10, y halfway from 100 to 20.
    EXPECT_NEAR(node->getPositionX(), 55.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3);
    // 0.55 s is past the end of the tween, and the node rests exactly on the base value instead of
    // overshooting.
    step(0.3f);
    EXPECT_EQ(node->getPosition(), mirel2d::Vec2(10, 20));
    // Without a tween the base value is set at once; a name never given a base value sets nothing.
    node->setPosition(1, 1);
    node->setRotation(5);
    manager->runAnimationsForSequenceIdTweenDuration(1, 0.0f);
    EXPECT_EQ(node->getPosition(), mirel2d::Vec2(10, 20));
    EXPECT_FLOAT_EQ(node->getRotation(), 5.0f);
}

TEST_F(MirelCcbAnimationTest, ASequenceChainedToItselfRunsOnAndTellsTheDelegateEachTime) {
    Completions completions;
    manager->setDelegate(&completions);
    // The chained id is the sequence's own, so its end starts it again.
    sequence(0, 0.5f, 0, "loop");
    manager->runAnimationsForSequenceNamed("loop");
    EXPECT_STREQ(manager->getRunningSequenceName(), "loop");
    run(2.0f, 0.05f);
    // Two seconds hold four rounds of 0.5 s, but the first step after each start may count no
    // time. At eleven steps of 0.05 s a round, forty steps complete only three, so both counts
    // pass.
    EXPECT_GE(completions.names.size(), 3u);
    EXPECT_LE(completions.names.size(), 4u);
    for (const std::string& name : completions.names) {
        EXPECT_EQ(name, "loop");
    }
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "loop");
    EXPECT_STREQ(manager->getRunningSequenceName(), "loop") << "started again before the delegate heard";
    // The delegate is a local of this test, while the manager lives on until the fixture is
    // destroyed, so it must not keep the pointer.
    manager->setDelegate(nullptr);
}

TEST_F(MirelCcbAnimationTest, ACallbackKeyframeAtZeroRunsAtOnce) {
    CCBSequence* s = sequence(0, 1.0f);
    // The callback channel is no property of a node, so it has no name; each keyframe's value
    // holds a selector name and a number that chooses the target.
    CCBSequenceProperty* channel = property("", PropertyType::POSITION, {});
    channel->getKeyframes().pushBack(key(0, Value(mirel2d::ValueVector{Value("hit"), Value(1)})));
    channel->getKeyframes().pushBack(key(0.5f, Value(mirel2d::ValueVector{Value("hit"), Value(1)})));
    channel->getKeyframes().pushBack(key(0.5f, Value(mirel2d::ValueVector{Value("other"), Value(1)})));
    channel->getKeyframes().pushBack(key(0.5f, Value(mirel2d::ValueVector{Value(""), Value(1)})));
    // The same name as the keyframe above that reaches the root, but with 2 as its target, so it
    // must not add to the root's count.
    channel->getKeyframes().pushBack(key(0.5f, Value(mirel2d::ValueVector{Value("hit"), Value(2)})));
    s->setCallbackChannel(channel);
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    step(0.0f);
    EXPECT_EQ(root->hits, 1);
    EXPECT_EQ(root->lastSender, root);
    // Just before 0.5 s only the keyframe at zero has fired.
    step(0.49f);
    EXPECT_EQ(root->hits, 1);
    step(0.02f);
    // Four keyframes fall due together at 0.5 s, and only the "hit" with target 1 reaches the
    // root. The others do not keep it from running.
    EXPECT_EQ(root->hits, 2);
    EXPECT_TRUE(log.Contains("Skipping selector 'other' since no CCBSelectorResolver is present."));
    EXPECT_TRUE(log.Contains("Unexpected empty selector."));
}

TEST_F(MirelCcbAnimationTest, RotationTurnsBackThroughTheWholeDifference) {
    Node* node = child();
    animate(node, {{0, {property("rotation", PropertyType::DEGREES, {key(0, Value(350.0f)), key(1, Value(10.0f))})}}});
    sequence(0, 1.0f);
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    step(0.0f);
    step(0.5f);
    // The turn does not take the short way of 20 degrees through 360. It covers the full
    // difference of -340, so after half the time the angle is 350 - 170.
    EXPECT_NEAR(node->getRotation(), 180.0f, 1e-3) << "350 - 340 / 2";
    for (auto* action : {static_cast<mirel2d::ActionInterval*>(CCBRotateXTo::create(1, 10)),
                         static_cast<mirel2d::ActionInterval*>(CCBRotateYTo::create(1, 10))}) {
        // Turning to a fixed angle on one axis has no reverse here: the call gives null, which a
        // caller must expect, while clone gives a usable copy.
        EXPECT_EQ(action->reverse(), nullptr);
        ASSERT_NE(action->clone(), nullptr);
    }
}

TEST_F(MirelCcbAnimationTest, MissingPiecesDoNothingWithALine) {
    Node* node = child();
    node->setRotation(7);
    animate(node, {{0,
                    {property("displayFrame", PropertyType::SPRITEFRAME, {key(0, Value()), key(1, Value())}),
                     property("bogus", PropertyType::FLOAT, {key(0, Value(1.0f)), key(1, Value(2.0f))})}}});
    sequence(0, 1.0f);
    manager->runAnimationsForSequenceIdTweenDuration(5, 0.0f);
    EXPECT_TRUE(log.Contains("no sequence has the id 5"));
    // A failed start leaves no sequence running, and the name is then null rather than an empty
    // string.
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    EXPECT_TRUE(log.Contains("CCBReader: Failed to create animation for property: displayFrame"));
    EXPECT_TRUE(log.Contains("unsupported property name is bogus"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // A tweened property without a segment action runs nothing.
    manager->setBaseValue(Value(1.0f), node, "bogus");
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // A frame action on a node that is no sprite leaves it alone.
    CCBSetSpriteFrame* frame = CCBSetSpriteFrame::create(nullptr);
    // The node is no sprite and the frame is null; the step below is what carries the action out.
    node->runAction(frame);
    step(0.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 7.0f);
    // A null object is not held.
    manager->setObject(nullptr, node, "displayFrame");
    EXPECT_EQ(manager->findObject(node, "displayFrame"), nullptr);
}

TEST_F(MirelCcbAnimationTest, SoundKeyframesBecomeActionsThatPlayNothing) {
    CCBSequenceProperty* channel = property("", PropertyType::POSITION, {});
    channel->getKeyframes().pushBack(
        key(0.25f, Value(mirel2d::ValueVector{Value("boom.wav"), Value(1.0f), Value(-0.5f), Value(0.75f)})));
    mirel2d::Sequence* action = manager->actionForSoundChannel(channel);
    ASSERT_NE(action, nullptr);
    // The action's length is the wait before its only keyframe, since the sound itself takes no
    // time.
    EXPECT_FLOAT_EQ(action->getDuration(), 0.25f);
    root->runAction(action);
    run(0.5f);
    // A channel without keyframes gives null and not an empty sequence, so callers must check
    // before running it.
    EXPECT_EQ(manager->actionForSoundChannel(property("", PropertyType::POSITION, {})), nullptr);
    CCBSoundEffect* sound = CCBSoundEffect::createWithSoundFile("a.wav", 1, 2, 3);
    // A sound cannot play backwards as a motion can, so reverse gives an effect with the same file
    // and values.
    CCBSoundEffect* copy = sound->reverse();
    EXPECT_EQ(copy->getSoundFile(), "a.wav");
    EXPECT_FLOAT_EQ(copy->getGain(), 3.0f);
}

TEST_F(MirelCcbAnimationTest, MovingAnimationsHandsBaseValuesObjectsAndSequencesOn) {
    Node* from = child();
    Node* to = child();
    manager->setBaseValue(Value(3.0f), from, "rotation");
    CCBKeyframe* object = CCBKeyframe::create();
    // Counts are compared with this starting value, so the test does not depend on how many
    // references create leaves.
    const auto before = object->getReferenceCount();
    manager->setObject(object, from, "displayFrame");
    manager->setObject(object, to, "displayFrame");
    // The same object is stored for both nodes and is held once for each entry. One count then
    // shows both the entry that is moved and the one that is replaced.
    EXPECT_EQ(object->getReferenceCount(), before + 2);
    animate(from, {{0, {property("rotation", PropertyType::DEGREES, {key(0, Value(9.0f))})}}});
    manager->moveAnimationsFromNode(from, to);
    EXPECT_EQ(object->getReferenceCount(), before + 1) << "the to node's own entry was replaced";
    // The move leaves nothing behind: the source node no longer has a base value under this name.
    EXPECT_TRUE(manager->findBaseValue(from, "rotation").isNull());
    EXPECT_FLOAT_EQ(manager->findBaseValue(to, "rotation").asFloat(), 3.0f);
    EXPECT_EQ(manager->findObject(to, "displayFrame"), object);
    sequence(0, 1.0f);
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    // The sequence properties moved too. The single keyframe is set at the start, so no step is
    // needed to see it on the new node.
    EXPECT_FLOAT_EQ(to->getRotation(), 9.0f);
}

// A script's nodes are held once each however often they are given, and let go with the manager.
TEST(MirelCcbHeldNodesTest, EachNodeIsHeldOnceUntilTheManagerGoes) {
    CCBAnimationManager* manager = CCBAnimationManager::create();
    // Needed because the pool is cleared below, which drops the reference that create left there.
    manager->retain();
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i) {
        nodes.push_back(Node::create());
        nodes.back()->retain();
    }
    // Drops the references left by create, so each node is down to the one the test took.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    for (int round = 0; round < 2; ++round) {
        for (Node* node : nodes) {
            manager->holdNode(node);
        }
    }
    // Null is accepted and must not upset the release of the held nodes later.
    manager->holdNode(nullptr);
    for (Node* node : nodes) {
        // One reference is the test's and one the manager's, even though each node was given
        // twice.
        ASSERT_EQ(node->getReferenceCount(), 2u);
    }
    manager->release();
    for (Node* node : nodes) {
        EXPECT_EQ(node->getReferenceCount(), 1u);
        node->release();
    }
}

// Counts its destruction, so that a test sees a document go.
struct CountedNode : mirel2d::Node {
    static CountedNode* create(int* destroyed) {
        auto* made = new CountedNode();
        made->init();
        made->destroyed = destroyed;
        made->autorelease();
        return made;
    }
    // Writes through the pointer, so the counter must outlive the node. Both tests' nodes get it
    // in create, after init.
    ~CountedNode() override { ++*destroyed; }
    int* destroyed = nullptr;
};

// A script that hands the manager its own document's root (or a node above it) to hold makes no cycle:
// the document goes with its last outside reference, manager and all; an outside node is still held.
TEST(MirelCcbHeldNodesTest, AManagerDoesNotHoldTheNodesThatHoldIt) {
    struct Case {
        const char* name;
        bool parentOfRoot;
    };
    for (const Case& c : {Case{"the document's root", false}, Case{"a node above the root", true}}) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        CountedNode* outside = CountedNode::create(&destroyed);
        outside->retain();
        {
            CountedNode* root = CountedNode::create(&destroyed);
            CountedNode* top = CountedNode::create(&destroyed);
            // The parent holds the root, and the root holds the manager as its user object. If the
            // manager held either node in turn, the references would form a circle and none of the
            // three could go.
            top->addChild(root);
            top->retain();
            CCBAnimationManager* manager = CCBAnimationManager::create();
            root->setUserObject(manager);
            // The node is handed over before the manager is told its root node, so giving up the
            // hold cannot depend on the root being known first.
            manager->holdNode(c.parentOfRoot ? top : root);
            manager->setRootNode(c.parentOfRoot ? top : root);
            manager->holdNode(outside);
            // Removes the references left by create, so the test's reference to top is the only
            // outside one that keeps the document alive.
            mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
            top->release();
        }
        EXPECT_EQ(destroyed, 2) << "the document and the node above it went";
        // The count falls back to the test's own reference only if the manager was really
        // destroyed, so this checks the manager's end as well as the node's.
        EXPECT_EQ(outside->getReferenceCount(), 1u) << "the manager let the outside node go with itself";
        outside->release();
        EXPECT_EQ(destroyed, 3);
    }
}

}  // namespace
}  // namespace mirelbuilder
