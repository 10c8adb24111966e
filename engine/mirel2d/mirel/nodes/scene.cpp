/*
 * Draws the scene's tree once per visible camera, making that camera's view-projection the
 * director's current projection for the pass. renderCameras picks the cameras and their order, and
 * drawPass does one visit and flush between a matrix push and pop. The static visiting camera is
 * set before each pass and null again after the last. The constructor adds the default camera and
 * listens for projection changes, and the destructor undoes that listening before the scene goes.
 */
#include "engine/mirel2d/mirel/nodes/scene.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/camera.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

Scene* Scene::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Scene(), [](Scene* s) { return s->init(); });
}

Scene* Scene::createWithSize(const Size& size) {
    return autoreleasedIfInitialised(new (std::nothrow) Scene(), [&](Scene* s) { return s->initWithSize(size); });
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    defaultCamera = Camera::create();
    addChild(defaultCamera);
    projectionListener = director->getEventDispatcher()->addCustomEventListener(Director::EVENT_PROJECTION_CHANGED,
                                                                                [this](EventCustom*) {
                                                                                    if (defaultCamera != nullptr) {
                                                                                        defaultCamera->initDefault();
                                                                                    }
                                                                                });
    // The scene keeps its own reference so that the destructor can still name the listener when
    // removing it. The callback captures this, so the removal must happen before the scene is
    // gone.
    projectionListener->retain();
}

Scene::~Scene() {
    director->getEventDispatcher()->removeEventListener(projectionListener);
    projectionListener->release();
    // Cameras and lights still inside forget the scene going away.
    for (Camera* camera : std::vector<Camera*>(cameras)) {
        camera->setScene(nullptr);
    }
}

bool Scene::init() { return initWithSize(director->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

std::string Scene::getDescription() const { return formatText("<Scene | tag = %d>", tag); }

// Non-default cameras are drawn in list order and the default one is held back to the end: for
// default, A, hidden B, C the passes are A, C, default. If several visible cameras have exactly
// the DEFAULT flag, only the last of them is drawn.
void Scene::renderCameras(IRenderer* renderer) {
    const Mat4& transform = getNodeToParentTransform();
    Camera* lastDefault = nullptr;
    // A pass may add or remove cameras: the walk goes over the list as it was.
    for (Camera* camera : std::vector<Camera*>(cameras)) {
        if (!camera->isVisible()) {
            continue;
        }
        Camera::setVisitingCamera(camera);
        if (camera->getCameraFlag() == static_cast<uint16_t>(CameraFlag::DEFAULT)) {
            lastDefault = camera;
            continue;
        }
        drawPass(renderer, camera, transform);
    }
    if (lastDefault != nullptr) {
        // Set again because cameras later in the list may have replaced it since the default one
        // was met.
        Camera::setVisitingCamera(lastDefault);
        drawPass(renderer, lastDefault, transform);
    }
    Camera::setVisitingCamera(nullptr);
}

void Scene::drawPass(IRenderer* renderer, Camera* camera, const Mat4& transform) {
    director->pushMatrix(Director::MATRIX_STACK_TYPE::PROJECTION);
    director->loadMatrix(Director::MATRIX_STACK_TYPE::PROJECTION, camera->getViewProjectionMatrix());
    visit(renderer, transform, 0);
    // The flush belongs inside the push and pop: commands queued by this visit must be drawn
    // before the next camera's projection is loaded.
    if (renderer != nullptr) {
        renderer->render();
    }
    director->popMatrix(Director::MATRIX_STACK_TYPE::PROJECTION);
}

// Climbs to the topmost node, so a scene without a parent returns itself. The result is null when
// the tree's root is not a Scene, as for a node not yet added to one.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->getParent() != nullptr) {
        root = root->getParent();
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

}  // namespace mirel2d
