#include "engine/mirel2d/mirel/nodes/director.h"

#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

namespace {
Director* instance = nullptr;
}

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
    : scheduler(new Scheduler()), eventDispatcher(new EventDispatcher()), textureCache(new TextureCache()) {}

Director::~Director() {
    setRunningScene(nullptr);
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
    if (runningScene != nullptr) {
        runningScene->release();
    }
    runningScene = scene;
}

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    return Vec2(windowPoint.x, winSize.height - windowPoint.y);
}

}  // namespace mirel2d
