#include "engine/mirel2d/mirel/nodes/director.h"

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/camera.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

namespace {
Director* instance = nullptr;
constexpr size_t kSceneStackReserve = 15;
}  // namespace

Director* Director::getInstance() {
    if (instance == nullptr) {
        instance = new Director();
    }
    return instance;
}

void Director::destroyInstance() {
    delete instance;
    instance = nullptr;
}

Director::Director()
    : scheduler(new Scheduler()), eventDispatcher(new EventDispatcher()), textureCache(new TextureCache()) {
    sceneStack.reserve(kSceneStackReserve);
    resetMatrixStack();
}

Director::~Director() {
    logWithLevel(20, "deallocing Director: %p", static_cast<void*>(this));
    setRunningScene(nullptr);
    setNotificationNode(nullptr);
    setOpenGLView(nullptr);
    clearStack();
    setActionManager(nullptr);
    textureCache->release();
    eventDispatcher->release();
    scheduler->release();
}

void Director::setActionManager(ActionManagerProtocol* manager) {
    if (manager == actionManager) {
        return;
    }
    if (actionManager != nullptr) {
        scheduler->unschedulePerFrame(actionManager);
        actionManager->release();
    }
    actionManager = manager;
    if (manager != nullptr) {
        manager->retain();
        scheduler->schedulePerFrame([manager](float dt) { manager->update(dt); }, manager, Scheduler::PRIORITY_SYSTEM,
                                    false);
    }
}

void Director::setRunningScene(Node* scene) {
    if (scene != nullptr) {
        scene->retain();
    }
    if (runningNode != nullptr) {
        runningNode->release();
    }
    runningNode = scene;
    runningScene = dynamic_cast<Scene*>(scene);
}

void Director::setNotificationNode(Node* node) {
    if (node == notificationNode) {
        return;
    }
    if (node != nullptr) {
        node->retain();
    }
    if (notificationNode != nullptr) {
        notificationNode->release();
    }
    notificationNode = node;
}

const SceneCamera* Director::getDefaultCamera() const {
    if (defaultCamera != nullptr || runningScene == nullptr) {
        return defaultCamera;
    }
    return runningScene->getDefaultCamera();
}

}  // namespace mirel2d
