#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/console.h"
#include "engine/mirel2d/mirel/nodes/engine_caches.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/user_default.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

// The engine's frame as the toolkit sees it: the logic step with its delta time and scene switch,
// the two halves of the draw, and the scene stack.
namespace mirel2d {

namespace {

constexpr double kPausedInterval = 0.25;
// The device layer's clear flags: depth only (the UI draws over the frame below it).
constexpr uint32_t kClearDepth = 2;

// A transition scene is a scene that leads to another; the switch lets it run the stage events.
bool isTransition(const Scene* scene) { return scene != nullptr && scene->isTransition(); }

}  // namespace

void Director::measureDeltaTime() {
    timeval now{};
    if (gettimeofday(&now, nullptr) != 0) {
        logWithLevel(0, "error in gettimeofday");
        deltaTime = 0.0f;
        return;
    }
    if (nextDeltaTimeZero) {
        deltaTime = 0.0f;
        nextDeltaTimeZero = false;
    } else if (const float step = uiSwitches().fixedFrameStep; step > 0.0f) {
        deltaTime = step;
    } else {
        deltaTime =
            static_cast<float>((now.tv_sec - lastUpdate.tv_sec) + (now.tv_usec - lastUpdate.tv_usec) / 1000000.0f);
        // A clock that went back never gives a negative step.
        if (!(deltaTime > 0.0f)) {
            deltaTime = 0.0f;
        }
    }
    lastUpdate = now;
}

void Director::updateLogic() {
    measureDeltaTime();
    if (!paused) {
        scheduler->update(deltaTime);
        eventDispatcher->dispatchCustomEvent(EVENT_AFTER_UPDATE, this);
    }
    if (nextScene != nullptr) {
        switchToNextScene();
    }
    console->update(*this);
    // Commands a script queued outside the draw pass may point at objects of the pool: it then
    // drains after the next render, however many logic frames run first (a hidden window, a render
    // interval), so what they do still happens. The wait is bounded by what the pool holds.
    if (renderer != nullptr && renderer->hasQueuedCommands()) {
        const size_t held = PoolManager::getInstance()->getCurrentPool()->size();
        if (held < kObjectsAwaitingRender) {
            ++framesAwaitingRender;
            return;
        }
        logWithLevel(0,
                     "Director: no render for %lld logic frames and %zu objects waiting: the commands queued "
                     "outside the draw pass are dropped",
                     static_cast<long long>(framesAwaitingRender), held);
        renderer->clean();
    }
    framesAwaitingRender = 0;
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::switchToNextScene() {
    bool runningIsTransition = isTransition(runningScene);
    if (!isTransition(nextScene) && runningNode != nullptr) {
        runningNode->onExitTransitionDidStart();
        runningNode->onExit();
        if (sendCleanupToScene) {
            runningNode->cleanup();
        }
    }
    Scene* incoming = nextScene;
    nextScene = nullptr;
    setRunningScene(incoming);
    if (!runningIsTransition && runningNode != nullptr) {
        runningNode->onEnter();
        runningNode->onEnterTransitionDidFinish();
    }
}

void Director::renderVisit() {
    if (MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance()) {
        merged->updateTextures();
    }
    if (EngineCaches* caches = EngineCaches::getInstance()) {
        // The share of a font atlas's letters that may stay idle from one drawn frame to the next, and
        // the shared glyph pages' step, which runs only while their hot frames are counted.
        caches->purgeIdleLettersOfAll(uiSwitches().ttfLetterCacheRatio);
        if (uiSwitches().ttfFontCacheHotFrames > 0) {
            caches->flushFontTextures();
        }
    }
    renderstate::invalidateStateCache();
    setViewport();
    pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
    if (runningNode != nullptr) {
        Node::fast_visit_running_scene(renderer, Mat4::IDENTITY, 0);
        eventDispatcher->dispatchCustomEvent(EVENT_AFTER_VISIT, this);
    }
    if (notificationNode != nullptr) {
        notificationNode->visit(renderer, Mat4::IDENTITY, 0);
    }
    if (displayStats) {
        showStats();
        if (runningNode != nullptr && renderer != nullptr) {
            renderer->clearDrawStats();
        }
    }
    if (renderer != nullptr) {
        renderer->recycleBuffers();
    }
    popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
    if (displayStats) {
        calculateMPF();
    }
    if (hal::Renderer* device = hal::getRenderer(); device != nullptr) {
        Size frame = frameSize();
        device->setViewport(0, 0, static_cast<int32_t>(frame.width), static_cast<int32_t>(frame.height));
    }
    renderstate::invalidateStateCache();
}

void Director::renderDraw() {
    renderstate::invalidateStateCache();
    if (hal::Renderer* device = hal::getRenderer(); device != nullptr) {
        device->clear(kClearDepth, Color4F(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    }
    setViewport();
    if (renderer != nullptr) {
        renderer->render();
    }
    if (framesAwaitingRender > 0) {
        framesAwaitingRender = 0;
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    eventDispatcher->dispatchCustomEvent(EVENT_AFTER_DRAW, this);
    ++totalFrames;
    renderstate::invalidateStateCache();
}

void Director::drawScene() {
    measureDeltaTime();
    if (view != nullptr) {
        view->pollEvents();
    }
    if (!paused) {
        scheduler->update(deltaTime);
        eventDispatcher->dispatchCustomEvent(EVENT_AFTER_UPDATE, this);
    }
    if (nextScene != nullptr) {
        switchToNextScene();
    }
    pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
    if (runningScene != nullptr) {
        if (renderer != nullptr) {
            renderer->clearDrawStats();
        }
        runningScene->renderCameras(renderer);
        eventDispatcher->dispatchCustomEvent(EVENT_AFTER_VISIT, this);
    }
    if (notificationNode != nullptr) {
        notificationNode->visit(renderer, Mat4::IDENTITY, 0);
    }
    if (displayStats) {
        showStats();
    }
    if (renderer != nullptr) {
        renderer->render();
    }
    if (framesAwaitingRender > 0) {
        framesAwaitingRender = 0;
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    eventDispatcher->dispatchCustomEvent(EVENT_AFTER_DRAW, this);
    popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
    ++totalFrames;
    if (view != nullptr) {
        view->swapBuffers();
    }
    if (displayStats) {
        calculateMPF();
    }
}

void Director::setAnimationInterval(double interval) {
    animationInterval = interval;
    if (!invalid) {
        stopAnimation();
        startAnimation();
    }
}

void Director::startAnimation() {
    if (gettimeofday(&lastUpdate, nullptr) != 0) {
        logWithLevel(0, "mirel2d: DisplayLinkDirector: Error on gettimeofday");
    }
    invalid = false;
    nextDeltaTimeZero = true;
}

void Director::pause() {
    if (paused) {
        return;
    }
    oldAnimationInterval = animationInterval;
    setAnimationInterval(kPausedInterval);
    paused = true;
}

void Director::resume() {
    if (!paused) {
        return;
    }
    setAnimationInterval(oldAnimationInterval);
    deltaTime = 0.0f;
    paused = false;
    nextDeltaTimeZero = true;
}

void Director::runWithScene(Scene* scene) {
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director: a null scene is not pushed");
        return;
    }
    sendCleanupToScene = false;
    pushOnStack(scene);
    nextScene = scene;
}

void Director::popScene() {
    if (sceneStack.empty()) {
        return;
    }
    popStack();
    if (sceneStack.empty()) {
        end();
        return;
    }
    sendCleanupToScene = true;
    nextScene = sceneStack.back();
}

void Director::popToSceneStackLevel(int32_t level) {
    if (level == 0) {
        end();
        return;
    }
    if (level < 0 || static_cast<size_t>(level) >= sceneStack.size()) {
        return;
    }
    if (sceneStack.back() == runningScene) {
        popStack();
    }
    while (sceneStack.size() > static_cast<size_t>(level)) {
        Scene* top = sceneStack.back();
        if (top->isRunning()) {
            top->onExit();
        }
        top->cleanup();
        popStack();
    }
    nextScene = sceneStack.back();
    sendCleanupToScene = true;
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director: a null scene does not replace the running one");
        return;
    }
    if (runningNode == nullptr) {
        runWithScene(scene);
        return;
    }
    if (scene == nextScene) {
        return;
    }
    if (nextScene != nullptr) {
        if (nextScene->isRunning()) {
            nextScene->onExit();
        }
        nextScene->cleanup();
        nextScene = nullptr;
    }
    sendCleanupToScene = true;
    // The scene is held before the old top lets go, in case they are one.
    scene->retain();
    if (!sceneStack.empty()) {
        popStack();
    }
    pushOnStack(scene);
    scene->release();
    nextScene = scene;
}

void Director::pushOnStack(Scene* scene) {
    scene->retain();
    sceneStack.push_back(scene);
}

void Director::popStack() {
    Scene* top = sceneStack.back();
    sceneStack.pop_back();
    top->release();
}

void Director::clearStack() {
    while (!sceneStack.empty()) {
        popStack();
    }
}

void Director::end() {
    purge();
    if (view != nullptr) {
        // The view's end lets go of the view itself.
        GLView* ending = view;
        view = nullptr;
        ending->end();
    }
    if (EngineCaches* caches = EngineCaches::getInstance()) {
        caches->destroyRenderResources();
    }
    ended = true;
}

void Director::purge() {
    scheduler->removeAll();
    eventDispatcher->removeAllEventListeners();
    if (runningNode != nullptr) {
        runningNode->onExit();
        runningNode->cleanup();
    }
    setRunningScene(nullptr);
    nextScene = nullptr;
    clearStack();
    stopAnimation();
    releaseStatsLabels();
    // The loader thread reads through the file utilities, which go below.
    textureCache->waitForQuit();
    EngineCaches* caches = EngineCaches::getInstance();
    if (caches != nullptr) {
        caches->destroyCacheMap();
        caches->shutDownFreeType();
        caches->destroyAnimationCache();
    }
    SpriteFrameCache::destroyInstance();
    GLProgramCache::destroyInstance();
    GLProgramStateCache::destroyInstance();
    FileUtils::destroyInstance();
    if (caches != nullptr) {
        caches->destroyServiceObject();
    }
    UserDefault::destroyInstance();
    renderstate::invalidateStateCache();
    // The director itself stays until it is destroyed, since the end may come from inside its own
    // scheduler step or event dispatch; so does its texture cache, emptied, for callers still
    // running then.
    textureCache->removeAllTextures();
}

}  // namespace mirel2d
