#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

using mirel2d::Director;
using zubo::testing::DirectorStage;
using zubo::testing::StageScene;

TEST(DirectorFrame, DeltaTimesOnTheInjectedClock) {
    DirectorStage stage;
    Director* director = stage.director;
    std::vector<std::string> events;
    director->runWithScene(StageScene::create(&events, "a"));
    stage.now += 500;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "the first step after the start";
    stage.now += 16;
    director->updateLogic();
    EXPECT_NEAR(director->getDeltaTime(), 0.016f, 1e-6f);
    director->setNextDeltaTimeZero(true);
    stage.now += 40;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    stage.now -= 300;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "a clock gone back";
    stage.now += 20;
    director->updateLogic();
    EXPECT_NEAR(director->getDeltaTime(), 0.020f, 1e-6f);

    zubo::testing::CapturedMirelLog log;
    stage.clockWorks = false;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, "error in gettimeofday");
}

TEST(DirectorFrame, PausedStepsRunNoSchedulerButSwitchScenesAndDrainThePool) {
    DirectorStage stage;
    Director* director = stage.director;
    director->getEventDispatcher()->setEnabled(true);
    int updates = 0;
    int afterUpdates = 0;
    mirel2d::Node* target = mirel2d::Node::create();
    director->getScheduler()->schedulePerFrame([&](float) { ++updates; }, target, 0, false);
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_UPDATE,
                                                           [&](mirel2d::EventCustom*) { ++afterUpdates; });
    director->setAnimationInterval(1.0 / 30);
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(director->getAnimationInterval(), 0.25);
    director->pause();
    std::vector<std::string> events;
    director->runWithScene(StageScene::create(&events, "a"));
    mirel2d::Node* loose = mirel2d::Node::create();
    loose->retain();
    director->updateLogic();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(afterUpdates, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"a enter", "a entered"}));
    EXPECT_EQ(loose->getReferenceCount(), 1u) << "the pool was drained while paused";
    loose->release();
    director->resume();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 30) << "the second pause kept the saved interval";
    stage.now += 30;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "the first step after resume";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(afterUpdates, 1);
    director->getScheduler()->unschedulePerFrame(target);
}

TEST(DirectorScenes, PushPopAndReplaceWithTheirStageEvents) {
    DirectorStage stage;
    Director* director = stage.director;
    std::vector<std::string> events;
    StageScene* a = StageScene::create(&events, "a");
    StageScene* b = StageScene::create(&events, "b");
    StageScene* c = StageScene::create(&events, "c");
    // The step drains the pool: scenes not yet handed over are held here.
    b->retain();
    c->retain();
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr) << "a scene runs from the next step";
    director->updateLogic();
    EXPECT_EQ(director->getRunningScene(), a);
    director->pushScene(b);
    director->updateLogic();
    EXPECT_EQ(events,
              (std::vector<std::string>{"a enter", "a entered", "a leaving", "a exit", "b enter", "b entered"}));
    events.clear();
    director->popScene();
    director->updateLogic();
    EXPECT_EQ(events, (std::vector<std::string>{"b leaving", "b exit", "b cleanup", "a enter", "a entered"}));
    events.clear();
    director->replaceScene(c);
    director->replaceScene(c);
    director->updateLogic();
    EXPECT_EQ(events, (std::vector<std::string>{"a leaving", "a exit", "a cleanup", "c enter", "c entered"}));
    EXPECT_EQ(director->getSceneStack(), (std::vector<mirel2d::Scene*>{c}));
    EXPECT_FALSE(director->isEnded());
    events.clear();
    director->popScene();
    EXPECT_TRUE(director->isEnded()) << "the last pop ends the director";
    EXPECT_EQ(events, (std::vector<std::string>{"c exit", "c cleanup"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    b->release();
    c->release();
}

TEST(DirectorScenes, TwoPushesBeforeAStepRunOnlyTheSecond) {
    DirectorStage stage;
    Director* director = stage.director;
    std::vector<std::string> events;
    StageScene* a = StageScene::create(&events, "a");
    StageScene* b = StageScene::create(&events, "b");
    director->pushScene(a);
    director->pushScene(b);
    director->updateLogic();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(director->getSceneStack(), (std::vector<mirel2d::Scene*>{a, b}));
    EXPECT_EQ(events, (std::vector<std::string>{"b enter", "b entered"}));
}

TEST(DirectorScenes, PopToALevel) {
    DirectorStage stage;
    Director* director = stage.director;
    std::vector<std::string> events;
    StageScene* scenes[4];
    for (int i = 0; i < 4; ++i) {
        scenes[i] = StageScene::create(&events, std::string(1, static_cast<char>('a' + i)));
        director->pushScene(scenes[i]);
        director->updateLogic();
    }
    events.clear();
    director->popToSceneStackLevel(4);
    director->popToSceneStackLevel(9);
    EXPECT_EQ(director->getSceneStack().size(), 4u) << "a level at or above the stack size does nothing";
    director->popToSceneStackLevel(2);
    EXPECT_EQ(events, (std::vector<std::string>{"c cleanup"})) << "the running top leaves at the switch";
    director->updateLogic();
    EXPECT_EQ(events,
              (std::vector<std::string>{"c cleanup", "d leaving", "d exit", "d cleanup", "b enter", "b entered"}));
    EXPECT_EQ(director->getRunningScene(), scenes[1]);
    events.clear();
    director->popToSceneStackLevel(0);
    EXPECT_TRUE(director->isEnded());
    EXPECT_TRUE(director->getSceneStack().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"b exit", "b cleanup"}));
}

TEST(DirectorFrame, TheHalvesCallTheDeviceInOrder) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    zubo::testing::RecordingRenderer renderer;
    Director* director = stage.director;
    director->setRenderer(&renderer);
    mirel2d::GLViewImpl* view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(), 1.0f);
    view->setFrameSize(1280.5f, 720);
    director->setOpenGLView(view);
    EXPECT_TRUE(renderer.isViewAttached());
    std::vector<std::string> heard;
    for (const char* name : {Director::EVENT_AFTER_VISIT, Director::EVENT_AFTER_DRAW}) {
        director->getEventDispatcher()->addCustomEventListener(name, [&heard, name](mirel2d::EventCustom* event) {
            heard.push_back(name);
            EXPECT_EQ(event->getUserData(), Director::getInstance());
        });
    }
    std::vector<std::string> events;
    director->runWithScene(StageScene::create(&events, "a"));
    director->updateLogic();
    size_t viewports = drawing.hal.viewports.size();
    director->renderVisit();
    EXPECT_EQ(renderer.recycles, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{Director::EVENT_AFTER_VISIT}));
    ASSERT_EQ(drawing.hal.viewports.size(), viewports + 2) << "the view's, then the frame's";
    EXPECT_EQ(drawing.hal.viewports.back(), (zubo::testing::RecordingHalRenderer::Area{0, 0, 1280, 720}))
        << "whole pixels";
    EXPECT_TRUE(drawing.hal.clears.empty());
    director->renderDraw();
    ASSERT_EQ(drawing.hal.clears.size(), 1u);
    EXPECT_EQ(drawing.hal.clears[0].flags, 2u);
    EXPECT_EQ(drawing.hal.clears[0].depth, 1.0f);
    EXPECT_EQ(drawing.hal.clears[0].stencil, 0);
    EXPECT_EQ(drawing.hal.viewports.size(), viewports + 3);
    EXPECT_EQ(heard.back(), Director::EVENT_AFTER_DRAW);
    EXPECT_EQ(director->getTotalFrames(), 1u);
    director->setRenderer(nullptr);
}

}  // namespace
