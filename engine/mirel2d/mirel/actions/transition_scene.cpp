/*
 * Stands in as the running scene while one scene replaces another, holding a reference to both
 * until it is destroyed. Initialisation picks the pair, and entering starts the incoming scene
 * with event dispatch switched off. Each draw then visits both scenes, the lower one first. The
 * finish step schedules the switch, in which the director is asked for the incoming scene; leaving
 * the transition turns dispatch back on and ends the outgoing scene.
 */
#include "engine/mirel2d/mirel/actions/transition_scene.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"

namespace mirel2d {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return autoreleasedIfInitialised(new (std::nothrow) TransitionScene(), [&](TransitionScene* transition) {
        return transition->initWithDuration(duration, scene);
    });
}

TransitionScene::~TransitionScene() {
    // Either pointer is still null when initialisation failed before the scenes were chosen.
    if (inScene != nullptr) {
        inScene->release();
    }
    if (outScene != nullptr) {
        outScene->release();
    }
}

bool TransitionScene::initWithDuration(float seconds, Scene* scene) {
    if (scene == nullptr || !Scene::init()) {
        return false;
    }
    duration = seconds;
    inScene = scene;
    inScene->retain();
    outScene = Director::getInstance()->getRunningScene();
    // The empty scene lets the rest of the class use outScene without null checks.
    if (outScene == nullptr) {
        outScene = Scene::create();
    }
    outScene->retain();
    // Called here and not from the constructor, where a derived kind's override would not yet be
    // reached.
    sceneOrder();
    return true;
}

void TransitionScene::finish() {
    for (Scene* scene : {inScene, outScene}) {
        scene->setVisible(scene == inScene);
        scene->setPosition(0.0f, 0.0f);
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
        scene->setAdditionalTransform(nullptr);
    }
    schedule(static_cast<SEL_SCHEDULE>(&TransitionScene::setNewScene), 0.0f);
}

void TransitionScene::setNewScene(float) {
    // The selector takes itself off first, so the switch is asked for once and not on every tick.
    unschedule(static_cast<SEL_SCHEDULE>(&TransitionScene::setNewScene));
    Director* director = Director::getInstance();
    // Read before replaceScene, so cleanup() goes by the setting as it stood before this switch.
    sendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(inScene);
    // Undoes the hiding done by finish(), so the scene is visible if it is shown again.
    outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn() {
    inScene->setVisible(true);
    outScene->setVisible(false);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    // The outgoing scene is only told that the change begins; its onExit waits for this scene's
    // own onExit, so it keeps running during the animation.
    outScene->onExitTransitionDidStart();
    inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    outScene->onExit();
    inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Stays false until setNewScene has run, so a transition cleaned up earlier leaves the
    // outgoing scene alone.
    if (sendCleanupToScene) {
        outScene->cleanup();
    }
}

void TransitionScene::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    Scene* first = inSceneOnTop ? outScene : inScene;
    Scene* second = inSceneOnTop ? inScene : outScene;
    first->visit(renderer, transform, flags);
    second->visit(renderer, transform, flags);
}

TransitionSceneOriented* TransitionSceneOriented::create(float duration, Scene* scene, Orientation orientation) {
    return autoreleasedIfInitialised(new (std::nothrow) TransitionSceneOriented(),
                                     [&](TransitionSceneOriented* transition) {
                                         return transition->initWithDuration(duration, scene, orientation);
                                     });
}

bool TransitionSceneOriented::initWithDuration(float seconds, Scene* scene, Orientation value) {
    if (!TransitionScene::initWithDuration(seconds, scene)) {
        return false;
    }
    orientation = value;
    return true;
}

}  // namespace mirel2d
