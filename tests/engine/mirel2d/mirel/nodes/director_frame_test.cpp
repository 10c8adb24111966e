/*
 * Steps a director by hand and checks what each step sends out and in what order. DirectorStage
 * supplies the director and a clock the test moves in milliseconds; updateLogic is the logic half
 * of a frame, renderVisit and renderDraw are the drawing halves, and drawScene does the whole in
 * one call. Recording scenes, views, renderers and caches append to a shared list of strings, so
 * an order across several objects becomes one comparison. A logic step may drain the autorelease
 * pool, so objects looked at afterwards are retained by the test or held by the director.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/camera.h"
#include "engine/mirel2d/mirel/nodes/engine_caches.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/renderer_factories.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_hal.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

using mirel2d::Director;
using zubo::testing::DirectorStage;
using zubo::testing::StageScene;

// Follows one director through a row of steps; each expectation depends on the clock and flags
// left by the step before it.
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
    // The flag lasts for one step and swallows the 40 ms that follow.
    director->setNextDeltaTimeZero(true);
    stage.now += 40;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    stage.now -= 300;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "a clock gone back";
    // The step before took the moved-back time as its new base. Had it kept the old one, the clock
    // would still be 280 ms behind here and the delta would be 0 instead of 0.020.
    stage.now += 20;
    director->updateLogic();
    EXPECT_NEAR(director->getDeltaTime(), 0.020f, 1e-6f);

    // A fixed step stands in for the clock's, after a zero step as before.
    mirel2d::uiSwitches().fixedFrameStep = 0.25f;
    // The clock alone would give 0.007; the fixed step replaces it with 0.25.
    stage.now += 7;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.25f);
    director->setNextDeltaTimeZero(true);
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    // With a fixed step a clock that goes back no longer forces a zero, unlike the same jump
    // earlier.
    stage.now -= 300;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.25f);
    // The switches are shared by the whole process, so the fixed step is taken out again before
    // the clock is read and before other tests run.
    mirel2d::uiSwitches().fixedFrameStep = 0.0f;

    zubo::testing::CapturedMirelLog log;
    // From here reading the clock fails: the step still runs, with a delta of 0 and a log line.
    stage.clockWorks = false;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, "error in gettimeofday");
}

TEST(DirectorFrame, PausedStepsRunNoSchedulerButSwitchScenesAndDrainThePool) {
    DirectorStage stage;
    Director* director = stage.director;
    // Makes sure events are delivered, so a count of 0 below means that the event was not sent and
    // not that nobody could hear it.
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
    // If the second pause saved the interval again, it would save 0.25, and resume would bring
    // back that instead of 1/30.
    director->pause();
    std::vector<std::string> events;
    director->runWithScene(StageScene::create(&events, "a"));
    mirel2d::Node* loose = mirel2d::Node::create();
    // The node now has two references, the pool's and the test's. A drain takes it to 1, which can
    // be read without touching a freed object.
    loose->retain();
    director->updateLogic();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(afterUpdates, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"a enter", "a entered"}));
    EXPECT_EQ(loose->getReferenceCount(), 1u) << "the pool was drained while paused";
    loose->release();
    director->resume();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 30) << "the second pause kept the saved interval";
    // These 30 ms do not show up in the delta: resuming makes the next step a zero one, so the
    // time spent paused never arrives as one big jump.
    stage.now += 30;
    director->updateLogic();
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "the first step after resume";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(afterUpdates, 1);
    // The callback refers to counters of this test, which are destroyed before the stage and its
    // scheduler.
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
    // The push only queues the switch; both scenes hear of it in the next step.
    director->pushScene(b);
    director->updateLogic();
    // The covered scene exits without a cleanup because it stays on the stack and will be entered
    // again. The popped one below does get its cleanup.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a enter", "a entered", "a leaving", "a exit", "b enter", "b entered"}));
    events.clear();
    director->popScene();
    director->updateLogic();
    EXPECT_EQ(events, (std::vector<std::string>{"b leaving", "b exit", "b cleanup", "a enter", "a entered"}));
    events.clear();
    director->replaceScene(c);
    // Asking twice for the same scene before a step must not enter it twice or leave it on the
    // stack twice.
    director->replaceScene(c);
    director->updateLogic();
    EXPECT_EQ(events, (std::vector<std::string>{"a leaving", "a exit", "a cleanup", "c enter", "c entered"}));
    EXPECT_EQ(director->getSceneStack(), (std::vector<mirel2d::Scene*>{c}));
    EXPECT_FALSE(director->isEnded());
    events.clear();
    // The last pop works at once, without a step, and the scene goes straight to its exit with no
    // "leaving" before it.
    director->popScene();
    EXPECT_TRUE(director->isEnded()) << "the last pop ends the director";
    EXPECT_EQ(events, (std::vector<std::string>{"c exit", "c cleanup"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // Gives back the references taken above for surviving the drains.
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
    // The first scene is covered before it ever ran, so it hears nothing, yet it keeps its place
    // on the stack.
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
        // Stepping after each push lets each scene really run, so a, b and c have already exited
        // by the time d is on top.
        director->updateLogic();
    }
    events.clear();
    // The stack holds four scenes, so 4 tests the boundary itself and 9 a level beyond it.
    director->popToSceneStackLevel(4);
    director->popToSceneStackLevel(9);
    EXPECT_EQ(director->getSceneStack().size(), 4u) << "a level at or above the stack size does nothing";
    // Level 2 keeps a and b. Scene c is not running and is cleaned up inside the call; d is
    // running and has to wait for the next step, which then enters b.
    director->popToSceneStackLevel(2);
    EXPECT_EQ(events, (std::vector<std::string>{"c cleanup"})) << "the running top leaves at the switch";
    director->updateLogic();
    EXPECT_EQ(events,
              (std::vector<std::string>{"c cleanup", "d leaving", "d exit", "d cleanup", "b enter", "b entered"}));
    EXPECT_EQ(director->getRunningScene(), scenes[1]);
    events.clear();
    // Level 0 ends the director inside the call, so the running scene exits without waiting for a
    // step.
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
    // The renderer is set before the view, and setting the view then attaches it.
    director->setRenderer(&renderer);
    mirel2d::GLViewImpl* view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(), 1.0f);
    // The half pixel is there to be cut off: the viewport checked below is 1280 wide, not 1280.5
    // or 1281.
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
    // Setting up the view may already have set viewports, so the checks count from here: two more
    // for the visit half, a third for the draw half.
    size_t viewports = drawing.hal.viewports.size();
    director->renderVisit();
    EXPECT_EQ(renderer.recycles, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{Director::EVENT_AFTER_VISIT}));
    ASSERT_EQ(drawing.hal.viewports.size(), viewports + 2) << "the view's, then the frame's";
    EXPECT_EQ(drawing.hal.viewports.back(), (zubo::testing::RecordingHalRenderer::Area{0, 0, 1280, 720}))
        << "whole pixels";
    // Clearing belongs to the draw half; a clear made during the visit would show up here.
    EXPECT_TRUE(drawing.hal.clears.empty());
    director->renderDraw();
    ASSERT_EQ(drawing.hal.clears.size(), 1u);
    EXPECT_EQ(drawing.hal.clears[0].flags, 2u);
    EXPECT_EQ(drawing.hal.clears[0].depth, 1.0f);
    EXPECT_EQ(drawing.hal.clears[0].stencil, 0);
    EXPECT_EQ(drawing.hal.viewports.size(), viewports + 3);
    EXPECT_EQ(heard.back(), Director::EVENT_AFTER_DRAW);
    // The visit and the draw together count as one frame.
    EXPECT_EQ(director->getTotalFrames(), 1u);
    // The renderer is a local that is destroyed before the stage, so the director must let go of
    // it first.
    director->setRenderer(nullptr);
}

// A view that writes the frame calls the combined frame makes of it, and its end (before it lets
// go of itself).
class FrameView : public mirel2d::GLViewImpl {
public:
    // There is no window to ask for a size, so the view is given one. A view made with new carries
    // a reference of its own, which the tests release once the director has it.
    explicit FrameView(std::vector<std::string>* heard) : heard(heard) { setFrameSize(1280, 720); }
    void pollEvents() override { heard->push_back("poll"); }
    void swapBuffers() override { heard->push_back("swap"); }
    void end() override {
        heard->push_back("view end");
        GLViewImpl::end();
    }

private:
    std::vector<std::string>* heard;
};

// Notes two of the renderer's calls in the shared list before passing them on, so their place
// among the view's and the scene's calls can be compared.
class HeardRenderer : public zubo::testing::RecordingRenderer {
public:
    explicit HeardRenderer(std::vector<std::string>* heard) : heard(heard) {}
    void render() override {
        heard->push_back("render");
        RecordingRenderer::render();
    }
    void clearDrawStats() override {
        heard->push_back("clear stats");
        RecordingRenderer::clearDrawStats();
    }

private:
    std::vector<std::string>* heard;
};

// Counts its own end.
class Watched final : public mirel2d::Ref {
public:
    // The counter has to outlive the object, which may sit in the pool until a much later drain.
    explicit Watched(int* ends) : ends(ends) {}
    ~Watched() override { ++*ends; }

private:
    int* ends;
};

TEST(DirectorFrame, CommandsQueuedInTheLogicFrameKeepThePoolUntilTheRender) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    zubo::testing::RecordingRenderer renderer;
    Director* director = stage.director;
    director->setRenderer(&renderer);
    std::vector<std::string> events;
    director->runWithScene(StageScene::create(&events, "a"));
    // Starts from an empty pool with the scene already entered, so the counts below concern just
    // the objects made from here on.
    director->updateLogic();
    int ends = 0;
    mirel2d::CustomCommand command;
    // As a script's visit outside the draw pass queues a command of a node made this frame.
    (new Watched(&ends))->autorelease();
    // The queued command is what makes the next logic step leave the pool alone; without it the
    // object would be freed there.
    renderer.addCommand(&command);
    director->updateLogic();
    EXPECT_EQ(ends, 0) << "the queued command may still reach the object";
    director->renderVisit();
    director->renderDraw();
    EXPECT_EQ(ends, 1) << "the pool drains after the render";
    // Many logic frames without a render (a hidden window): the commands wait for the next render.
    (new Watched(&ends))->autorelease();
    renderer.addCommand(&command);
    // As many steps as a minute at 60 frames a second. The pool holds few objects all that time,
    // so the bound on waiting objects is not reached.
    for (int frame = 0; frame < 3600; ++frame) {
        director->updateLogic();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(renderer.hasQueuedCommands()) << "nothing queued is lost";
    // The draw half alone is enough to run the queue and free what waited for it; no visit is
    // needed first.
    director->renderDraw();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(renderer.hasQueuedCommands());
    (new Watched(&ends))->autorelease();
    director->updateLogic();
    EXPECT_EQ(ends, 3) << "nothing queued: the logic frame drains its pool";
}

// What waits for a render is bounded: a pool of that many objects drops the commands, with a line.
TEST(DirectorFrame, CommandsWaitingForARenderAreDroppedPastTheBound) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    zubo::testing::RecordingRenderer renderer;
    zubo::testing::CapturedMirelLog log;
    Director* director = stage.director;
    director->setRenderer(&renderer);
    std::vector<std::string> events;
    director->runWithScene(StageScene::create(&events, "a"));
    director->updateLogic();
    mirel2d::CustomCommand command;
    renderer.addCommand(&command);
    int ends = 0;
    // Makes one object fewer than the bound, 65535, in a pool the step above has emptied. The next
    // step must still keep the commands; one more object then reaches 65536 and tips it over.
    for (size_t i = 0; i + 1 < Director::kObjectsAwaitingRender; ++i) {
        (new Watched(&ends))->autorelease();
    }
    director->updateLogic();
    EXPECT_TRUE(renderer.hasQueuedCommands());
    EXPECT_EQ(ends, 0);
    (new Watched(&ends))->autorelease();
    director->updateLogic();
    // Dropping the commands and draining the pool happen in the same step, so all 65536 objects
    // are gone afterwards.
    EXPECT_FALSE(renderer.hasQueuedCommands());
    EXPECT_EQ(ends, static_cast<int>(Director::kObjectsAwaitingRender));
    // Two logic steps ran since the command was queued; the message counts 1, and the object count
    // is the bound itself.
    EXPECT_TRUE(
        log.Contains("Director: no render for 1 logic frames and 65536 objects waiting: the commands "
                     "queued outside the draw pass are dropped"));
}

TEST(DirectorFrame, DrawSceneRunsLogicAndDrawingInOneCallAndKeepsThePool) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    std::vector<std::string> heard;
    HeardRenderer renderer(&heard);
    Director* director = stage.director;
    director->setRenderer(&renderer);
    auto* view = new FrameView(&heard);
    director->setOpenGLView(view);
    // Leaves the view to the director, which took a reference of its own in setOpenGLView.
    view->release();
    for (const char* name : {Director::EVENT_AFTER_UPDATE, Director::EVENT_AFTER_VISIT, Director::EVENT_AFTER_DRAW}) {
        director->getEventDispatcher()->addCustomEventListener(
            name, [&heard, name](mirel2d::EventCustom*) { heard.push_back(name); });
    }
    director->runWithScene(StageScene::create(&heard, "a"));
    mirel2d::Node* loose = mirel2d::Node::create();
    loose->retain();
    // Taken before the frame so that a push without its matching pop during drawing shows as a
    // different depth afterwards.
    size_t modelViewDepth = director->getMatrixStackSize(Director::MATRIX_STACK_TYPE::MODELVIEW);
    director->drawScene();
    // The scene enters after the update event, so listeners of that event still run before the
    // switch.
    EXPECT_EQ(heard, (std::vector<std::string>{"poll", Director::EVENT_AFTER_UPDATE, "a enter", "a entered",
                                               "clear stats", "render", Director::EVENT_AFTER_VISIT, "render",
                                               Director::EVENT_AFTER_DRAW, "swap"}))
        << "the default camera's pass, then the queued commands";
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_EQ(director->getMatrixStackSize(Director::MATRIX_STACK_TYPE::MODELVIEW), modelViewDepth);
    EXPECT_TRUE(drawing.hal.clears.empty()) << "the combined frame clears nothing";
    EXPECT_EQ(loose->getReferenceCount(), 2u) << "the combined frame leaves the pool alone";
    // Nothing in the combined frame drains the pool, so the test does it, which leaves just its
    // own reference to the node.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    loose->release();

    heard.clear();
    director->pause();
    // The shorter list shows what a pause takes away: the update event. The view is still polled,
    // drawn and swapped.
    director->drawScene();
    EXPECT_EQ(heard, (std::vector<std::string>{"poll", "clear stats", "render", Director::EVENT_AFTER_VISIT, "render",
                                               Director::EVENT_AFTER_DRAW, "swap"}))
        << "paused: no scheduler step, drawing goes on";
    director->setRenderer(nullptr);
}

// The factories the engine's UI module installs, here recording ones; the director's renderer and
// device layer come from them.
class RecordingFactories {
public:
    // Installs both factories for the lifetime of the object. They are process-wide, so the
    // destructor has to take them out again or a later test's director would use them.
    RecordingFactories() {
        mirel2d::setRendererFactory([] { return std::make_unique<zubo::testing::RecordingRenderer>(); });
        mirel2d::setHalRendererFactory([] { return std::make_unique<zubo::testing::RecordingHalRenderer>(); });
    }
    ~RecordingFactories() {
        mirel2d::setRendererFactory(nullptr);
        mirel2d::setHalRendererFactory(nullptr);
    }
};

TEST(DirectorServices, TheDefaultRendererAndTheDeviceLayerComeFromTheFactories) {
    {
        // Declared ahead of the stage, so the factories are in place before the director needs a
        // renderer and stay until it is gone.
        RecordingFactories factories;
        DirectorStage stage;
        Director* director = stage.director;
        mirel2d::IRenderer* made = director->getRenderer();
        // Has to hold before going on, because the pointer is cast without a check further down.
        ASSERT_NE(dynamic_cast<zubo::testing::RecordingRenderer*>(made), nullptr);
        EXPECT_NE(dynamic_cast<zubo::testing::RecordingHalRenderer*>(mirel2d::hal::getRenderer()), nullptr);
        zubo::testing::RecordingRenderer other;
        director->setRenderer(&other);
        // Attaches the view to two renderers: the default one, although it has been replaced, and
        // the one now in use.
        director->setOpenGLView(mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(), 1.0f));
        EXPECT_TRUE(static_cast<zubo::testing::RecordingRenderer*>(made)->isViewAttached());
        EXPECT_TRUE(other.isViewAttached()) << "the renderer set in its place draws from the view too";
        zubo::testing::CapturedMirelLog log;
        director->useOptRenderer(true);
        EXPECT_EQ(director->getRenderer(), &other) << "no optional renderer is installed";
        EXPECT_EQ(log.Entries().size(), 1u);
        // Also takes the director off the local renderer, which is destroyed before the stage.
        director->useOptRenderer(false);
        EXPECT_EQ(director->getRenderer(), made) << "the default renderer again";
    }
    EXPECT_EQ(mirel2d::hal::getRenderer(), nullptr) << "the director's device layer went with it";

    // Making the object is enough to install it, so the stage's director finds a device layer and
    // leaves the factory's alone.
    zubo::testing::RecordingHalRenderer installed;
    RecordingFactories factories;
    DirectorStage stage;
    EXPECT_EQ(mirel2d::hal::getRenderer(), &installed) << "a device layer installed first stays";
}

// Drawing reads the projection, the frame count, the viewport and the content scale of the
// director, and 3D commands the depth its default camera sees.
TEST(DirectorServices, DrawingReadsTheDirectorsFacts) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    Director* director = stage.director;
    mirel2d::GLViewImpl* view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(), 1.0f);
    view->setFrameSize(1920, 1080);
    director->setOpenGLView(view);
    // The scale is 1920 / 1280 = 1080 / 720 = 1.5 on both axes, so the viewport fills the whole
    // frame and the facts below read 1920 by 1080.
    view->setDesignResolutionSize(1280, 720, mirel2d::ResolutionPolicy::SHOW_ALL);
    // One draw half without a visit, so that the frame count is 1 and not its starting value.
    director->renderDraw();
    director->setContentScaleFactor(2.0f);
    mirel2d::DirectorFacts facts = mirel2d::currentDirectorFacts();
    // Compares the sixteen floats bit for bit: the facts must carry the very matrix on the stack,
    // not one computed again.
    EXPECT_EQ(std::memcmp(facts.projection.m, director->getMatrix(Director::MATRIX_STACK_TYPE::PROJECTION).m,
                          sizeof(facts.projection.m)),
              0);
    EXPECT_EQ(facts.totalFrames, 1u);
    // The director keeps the interval as a double; narrowing it the same way is what makes an
    // exact comparison possible.
    EXPECT_EQ(facts.animationInterval, static_cast<float>(director->getAnimationInterval()));
    EXPECT_EQ(facts.viewportWidth, 1920.0f);
    EXPECT_EQ(facts.viewportHeight, 1080.0f);
    EXPECT_EQ(facts.contentScaleFactor, 2.0f);
    director->setContentScaleFactor(1.0f);

    std::vector<std::string> events;
    director->runWithScene(StageScene::create(&events, "a"));
    // The default camera is asked for after this step, once the scene is running.
    director->updateLogic();
    mirel2d::Mat4 placed;
    mirel2d::Mat4::createTranslation(100.0f, 50.0f, -30.0f, &placed);
    const mirel2d::Camera* camera = mirel2d::Camera::getDefaultCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(mirel2d::cameraDepthOf(placed), camera->getDepthInView(placed));
}

TEST(DirectorServices, SwitchesThatChangeNothingAndTheRecordedOnes) {
    DirectorStage stage;
    zubo::testing::RecordingRenderer renderer;
    Director* director = stage.director;
    director->setRenderer(&renderer);
    // Four different channel values, so a mixed-up order would be noticed: green is the one that
    // is 0.5.
    director->setClearColor(mirel2d::Color4F(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(renderer.clearColor.g, 0.5f);
    auto* scheduler = new mirel2d::Scheduler();
    auto* dispatcher = new mirel2d::EventDispatcher();
    director->setScheduler(scheduler);
    director->setEventDispatcher(dispatcher);
    // The director and its texture cache hold the scheduler.
    EXPECT_EQ(scheduler->getReferenceCount(), 3u);
    EXPECT_EQ(dispatcher->getReferenceCount(), 2u);
    // With the test's own references gone, the pointers stay valid through the director's alone,
    // which the null calls below must not drop.
    scheduler->release();
    dispatcher->release();
    director->setScheduler(nullptr);
    director->setEventDispatcher(nullptr);
    EXPECT_EQ(director->getScheduler(), scheduler) << "the frame needs one";
    EXPECT_EQ(director->getEventDispatcher(), dispatcher);
    EXPECT_FALSE(director->isRestartRequested());
    // Asking for a restart raises a flag here and leaves the running director as it is.
    director->restart();
    EXPECT_TRUE(director->isRestartRequested());
    EXPECT_EQ(Director::getScrollViewChildFocusCancelOffset(), 5.0f) << "the default";
    Director::setScrollViewChildFocusCancelOffset(12.5f);
    EXPECT_EQ(Director::getScrollViewChildFocusCancelOffset(), 12.5f);
    // The fifth value is the depth and the last the stencil; 24 and 8 differ, so swapping them
    // would fail below.
    mirel2d::GLContextAttrs attrs{8, 8, 8, 8, 24, 8};
    mirel2d::GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(mirel2d::GLView::getGLContextAttrs().depthBits, 24);
    EXPECT_EQ(mirel2d::GLView::getGLContextAttrs().stencilBits, 8);
    // The offset and the context attributes are static and outlive this stage, so both are put
    // back for the tests that follow.
    Director::setScrollViewChildFocusCancelOffset(5.0f);
    mirel2d::GLView::setGLContextAttrs({});
    director->setRenderer(nullptr);
}

// The engine's caches and merged pages as the director drives them, written into one list.
class HeardCaches : public mirel2d::EngineCaches, public mirel2d::MergedSpriteFrameMgr {
public:
    // Registers itself as both the caches and the merged pages, so calls to the two land in one
    // list and their order relative to each other can be checked.
    explicit HeardCaches(std::vector<std::string>* heard) : heard(heard) {
        mirel2d::EngineCaches::setInstance(this);
        mirel2d::MergedSpriteFrameMgr::setInstance(this);
    }
    // Unregisters before the object goes. The tests declare it after the stage, so a director torn
    // down later finds no caches instead of a dangling pointer.
    ~HeardCaches() override {
        mirel2d::EngineCaches::setInstance(nullptr);
        mirel2d::MergedSpriteFrameMgr::setInstance(nullptr);
    }
    // The ratio is part of the entry, so comparing the list checks the value passed too: 0.2 is
    // written as "idle letters 0.200000".
    void purgeIdleLettersOfAll(float ratio) override { heard->push_back("idle letters " + std::to_string(ratio)); }
    void flushFontTextures() override { heard->push_back("font textures"); }
    void purgeFontCaches() override { heard->push_back("font caches"); }
    void reopenFontFiles() override { heard->push_back("font files"); }
    void destroyCacheMap() override { heard->push_back("cache map"); }
    void shutDownFreeType() override { heard->push_back("FreeType"); }
    void destroyAnimationCache() override { heard->push_back("animation cache"); }
    void destroyServiceObject() override { heard->push_back("service object"); }
    void destroyRenderResources() override { heard->push_back("render resources"); }
    // The tests care about the order of calls and add no frames through here, so there is nothing
    // to return.
    mirel2d::SpriteFrame* addSpriteFrame(const std::string&) override { return nullptr; }
    void releaseSpriteFrame(const std::string&) override {}
    void updateTextures() override { heard->push_back("merged pages"); }
    void reset() override { heard->push_back("merged reset"); }

private:
    std::vector<std::string>* heard;
};

TEST(DirectorFrame, TheVisitHalfUpdatesTheAtlasesBeforeTheScene) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    zubo::testing::RecordingRenderer renderer;
    Director* director = stage.director;
    director->setRenderer(&renderer);
    std::vector<std::string> heard;
    HeardCaches caches(&heard);
    director->runWithScene(StageScene::create(&heard, "a"));
    director->updateLogic();
    director->getEventDispatcher()->setEnabled(true);
    director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_VISIT, [&heard](mirel2d::EventCustom*) { heard.push_back("after visit"); });
    // Drops the entries the scene wrote while entering, which leaves just those of the visit.
    heard.clear();
    director->renderVisit();
    EXPECT_EQ(heard, (std::vector<std::string>{"merged pages", "idle letters " + std::to_string(0.2f), "font textures",
                                               "after visit"}));
    heard.clear();
    director->renderDraw();
    EXPECT_TRUE(heard.empty()) << "the draw half leaves the atlases";
    // The letters' share comes from the switches; no hot frames skip the shared glyph pages' step.
    mirel2d::uiSwitches().ttfLetterCacheRatio = 0.5f;
    mirel2d::uiSwitches().ttfFontCacheHotFrames = 0;
    heard.clear();
    // Two things change against the first visit: the ratio passed on is 0.5 instead of 0.2, and
    // the font textures are not flushed.
    director->renderVisit();
    EXPECT_EQ(heard, (std::vector<std::string>{"merged pages", "idle letters " + std::to_string(0.5f), "after visit"}));
    // Assigning a fresh set puts all switches back to their defaults at once.
    mirel2d::uiSwitches() = mirel2d::UISwitches();
    director->setRenderer(nullptr);
}

TEST(DirectorScenes, TheEndPurgesInOrder) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    Director* director = stage.director;
    std::vector<std::string> heard;
    HeardCaches caches(&heard);
    auto* view = new FrameView(&heard);
    director->setOpenGLView(view);
    view->release();
    director->runWithScene(StageScene::create(&heard, "a"));
    director->updateLogic();
    mirel2d::Node* target = mirel2d::Node::create();
    // Keeps the node alive past the drain of the step after the end, whatever the scheduler does
    // with its target.
    target->retain();
    int updates = 0;
    director->getScheduler()->schedulePerFrame([&updates](float) { ++updates; }, target, 0, false);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    auto* image = new mirel2d::Image();
    // One pixel of four 8-bit channels, so 1 x 1 x 4 gives the four bytes handed in.
    ASSERT_TRUE(image->initWithRawData(pixel, sizeof(pixel), 1, 1, 8, false));
    ASSERT_NE(director->getTextureCache()->addImage(image, "cached"), nullptr);
    image->release();
    heard.clear();
    director->end();
    // The scene goes first, while caches and view still exist. The view ends before the render
    // resources are destroyed, and "a leaving" is missing because no other scene takes over.
    EXPECT_EQ(heard, (std::vector<std::string>{"a exit", "a cleanup", "cache map", "FreeType", "animation cache",
                                               "service object", "view end", "render resources"}));
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("cached"), nullptr) << "the cache is emptied";
    // A step after the end is still allowed. It would run the per-frame callback if the end had
    // left it scheduled.
    director->updateLogic();
    EXPECT_EQ(updates, 0) << "every per-frame callback went";
    target->release();
}

TEST(DirectorServices, PurgeCachedDataEmptiesTheFontCachesAndResetsTheMergedPagesFirst) {
    DirectorStage stage;
    std::vector<std::string> heard;
    HeardCaches caches(&heard);
    stage.director->purgeCachedData();
    EXPECT_EQ(heard, (std::vector<std::string>{"font caches", "merged reset"}));
}

// Only a director with a view lets go of unused textures; the file lookups go either way.
TEST(DirectorServices, PurgeCachedDataDropsTexturesNothingElseHolds) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    Director* director = stage.director;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    auto* image = new mirel2d::Image();
    ASSERT_TRUE(image->initWithRawData(pixel, sizeof(pixel), 1, 1, 8, false));
    mirel2d::TextureCache* cache = director->getTextureCache();
    ASSERT_NE(cache->addImage(image, "unused"), nullptr);
    // The same image under a second key gives a second entry. From here the two differ in one
    // thing: the test keeps a reference to this one.
    mirel2d::Texture2D* held = cache->addImage(image, "held");
    held->retain();
    image->release();
    // The cache hands its new textures out autoreleased.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    // The textures stay although nothing else holds the first one, because the director has no
    // view.
    director->purgeCachedData();
    EXPECT_NE(cache->getTextureForKey("unused"), nullptr) << "no view yet";

    mirel2d::GLViewImpl* view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(), 1.0f);
    director->setOpenGLView(view);
    zubo::testing::CapturedMirelLog log;
    director->purgeCachedData();
    ASSERT_FALSE(log.Entries().empty());
    // The one texture counted is the retained one, so the line is written after the unused texture
    // has gone.
    EXPECT_EQ(log.Entries().back().text, "<TextureCache | Number of textures = 1>");
    EXPECT_EQ(cache->getTextureForKey("unused"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("held"), held);
    held->release();
}

}  // namespace
