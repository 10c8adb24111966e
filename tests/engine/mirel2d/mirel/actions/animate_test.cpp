#include "engine/mirel2d/mirel/actions/animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

using actiontest::ActionStage;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

// Sprite frames side by side in one texture, and a sprite showing a frame of its own.
class MirelAnimateTest : public ::testing::Test {
protected:
    SpriteFrame* Frame(int index) {
        return SpriteFrame::createWithTexture(texture, Rect(8.0f * static_cast<float>(index), 0, 8, 8));
    }
    // Frames 0, 1, 2... of the given delay units; a frame with a name carries it as user info.
    Animation* Frames(const std::vector<float>& units, float delayPerUnit, uint32_t loops = 1,
                      const std::vector<std::string>& names = {}) {
        Vector<AnimationFrame*> frames;
        for (size_t i = 0; i < units.size(); ++i) {
            ValueMap info;
            if (i < names.size() && !names[i].empty()) {
                info["name"] = Value(names[i]);
            }
            frames.pushBack(AnimationFrame::create(Frame(static_cast<int>(i)), units[i], info));
        }
        return Animation::create(frames, delayPerUnit, loops);
    }
    bool Shows(int index) { return sprite->isFrameDisplayed(Frame(index)); }

    DrawingScope scope;
    ActionStage stage;
    Texture2D* texture = scope.makeTexture(37, 64, 16);
    Sprite* sprite = stage.running(Sprite::createWithSpriteFrame(Frame(7)));
};

TEST_F(MirelAnimateTest, FramesStartAtTheirShareOfTheLoop) {
    sprite->runAction(Animate::create(Frames({1, 2, 1}, 1)));
    stage.frame(0);
    EXPECT_TRUE(Shows(0));
    stage.frame(0.9f);
    EXPECT_TRUE(Shows(0));
    stage.frame(0.2f);
    EXPECT_TRUE(Shows(1)) << "split at 0.25";
    stage.frame(1.8f);
    EXPECT_TRUE(Shows(1));
    stage.frame(0.2f);
    EXPECT_TRUE(Shows(2)) << "split at 0.75";
    stage.frame(1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(Shows(2)) << "without restore the last frame stays";
}

TEST_F(MirelAnimateTest, ASecondLoopStartsAgainAtHalfTime) {
    sprite->runAction(Animate::create(Frames({1, 1, 1, 1}, 0.25f, 2)));
    stage.frames({0, 0.7f});
    EXPECT_TRUE(Shows(2));
    stage.frame(0.3f);
    EXPECT_TRUE(Shows(0));
    stage.frame(0.25f);
    EXPECT_TRUE(Shows(1));
}

TEST_F(MirelAnimateTest, ASlowFrameShowsEveryFramePassedAndAnnouncesEach) {
    std::vector<std::string> heard;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Switched on with the view, which this test has none of.
    dispatcher->setEnabled(true);
    EventListenerCustom* listener =
        dispatcher->addCustomEventListener(Animate::kFrameDisplayedEvent, [&](EventCustom* e) {
            auto* info = static_cast<AnimationFrame::DisplayedEventInfo*>(e->getUserData());
            EXPECT_EQ(info->target, sprite);
            heard.push_back(info->userInfo->at("name").asString());
        });
    sprite->runAction(Animate::create(Frames({1, 1, 1}, 1, 1, {"", "second", "third"})));
    stage.frame(0);
    EXPECT_TRUE(heard.empty()) << "the first frame has no user info";
    stage.frame(2.5f);
    EXPECT_TRUE(Shows(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "third"}));
    dispatcher->removeEventListener(listener);
}

TEST_F(MirelAnimateTest, TheOriginalFrameComesBackOnlyWhenAsked) {
    Animation* animation = Frames({1, 1}, 0.5f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    stage.frames({0, 0.6f});
    EXPECT_TRUE(Shows(1));
    stage.frame(0.5f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(Shows(7));

    Animate* stopped = Animate::create(animation);
    stopped->startWithTarget(sprite);
    stopped->step(0);
    stopped->step(0.6f);
    EXPECT_TRUE(Shows(1));
    stopped->stop();
    EXPECT_TRUE(Shows(7)) << "a stop before the end restores too";
}

TEST_F(MirelAnimateTest, TheReversePlaysLastToFirst) {
    Animate* forward = Animate::create(Frames({1, 1, 1}, 1));
    sprite->runAction(forward->reverse());
    stage.frame(0);
    EXPECT_TRUE(Shows(2));
    stage.frame(1.1f);
    EXPECT_TRUE(Shows(1));
    stage.frame(1);
    EXPECT_TRUE(Shows(0));
    EXPECT_EQ(forward->clone()->getAnimation()->getFrames().at(0), forward->getAnimation()->getFrames().at(0))
        << "clones share the frames";
}

TEST_F(MirelAnimateTest, ADelayOfZeroShowsNothing) {
    sprite->runAction(Animate::create(Frames({1, 1}, 0)));
    stage.frames({0, 0.1f});
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(Shows(7));
}

TEST_F(MirelAnimateTest, ANodeThatIsNoSpriteIsLeftAlone) {
    CapturedMirelLog log;
    Node* plain = stage.node();
    plain->runAction(Animate::create(Frames({1}, 0.1f)));
    stage.frames({0, 0.2f});
    EXPECT_TRUE(log.Contains("Animate: the target"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(MirelAnimateTest, FramesAddedOneByOneCountAUnitEach) {
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i) {
        animation->addSpriteFrame(Frame(i));
    }
    EXPECT_EQ(animation->getTotalDelayUnits(), 3);
    EXPECT_EQ(animation->getLoops(), 1u);
    animation->addSpriteFrameWithTexture(texture, Rect(0, 8, 4, 4));
    animation->addSpriteFrameWithFile("no such picture.png");
    animation->addSpriteFrameWithFile(std::string(ZUBO_IMAGE_FIXTURE_DIR) + "png32.png");
    ASSERT_EQ(animation->getFrames().size(), 5u);
    EXPECT_EQ(animation->getFrames().at(3)->getSpriteFrame()->getRect(), Rect(0, 8, 4, 4));
    EXPECT_EQ(animation->getFrames().at(4)->getSpriteFrame()->getRect(), Rect(0, 0, 13, 7)) << "the whole picture";
    animation->setDelayPerUnit(0.5f);
    EXPECT_EQ(animation->getDuration(), 2.5f);
}

}  // namespace
}  // namespace mirel2d
