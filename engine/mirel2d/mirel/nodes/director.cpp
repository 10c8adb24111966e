#include "engine/mirel2d/mirel/nodes/director.h"

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/camera.h"
#include "engine/mirel2d/mirel/nodes/console.h"
#include "engine/mirel2d/mirel/nodes/engine_caches.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/renderer_factories.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

float Director::scrollViewChildFocusCancelOffset = 5.0f;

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
    : scheduler(new Scheduler()),
      eventDispatcher(new EventDispatcher()),
      textureCache(new TextureCache(scheduler)),
      console(new Console()) {
    setDefaultValues();
    sceneStack.reserve(kSceneStackReserve);
    if (ActionManagerProtocol* manager = createActionManager()) {
        setActionManager(manager);
    }
    resetMatrixStack();
    if (hal::getRenderer() == nullptr) {
        ownHalRenderer = createHalRenderer();
        if (ownHalRenderer != nullptr && hal::getRenderer() == nullptr) {
            hal::setRenderer(ownHalRenderer.get());
        }
    }
    defaultRenderer = createRenderer();
    renderer = defaultRenderer.get();
    // Drawing reads the director's matrices, frame count, viewport and scale through these.
    setDirectorFactsSource([this] {
        DirectorFacts facts;
        facts.projection = getMatrix(MATRIX_STACK_TYPE::PROJECTION);
        facts.totalFrames = totalFrames;
        facts.animationInterval = static_cast<float>(animationInterval);
        if (view != nullptr) {
            facts.viewportWidth = view->getViewPortRect().size.width;
            facts.viewportHeight = view->getViewPortRect().size.height;
        }
        facts.contentScaleFactor = contentScaleFactor;
        facts.winSize = getWinSize();
        facts.visibleOrigin = getVisibleOrigin();
        facts.renderer = renderer;
        return facts;
    });
    setCameraDepthSource([](const Mat4& modelView) {
        const Camera* camera = Camera::getDefaultCamera();
        return camera != nullptr ? camera->getDepthInView(modelView) : -modelView.m[14];
    });
    console->update(*this);
}

Director::~Director() {
    logWithLevel(20, "deallocing Director: %p", static_cast<void*>(this));
    setDirectorFactsSource(nullptr);
    releaseStatsLabels();
    setRunningScene(nullptr);
    setNotificationNode(nullptr);
    setOpenGLView(nullptr);
    clearStack();
    setActionManager(nullptr);
    // Its thread goes before anything it queues work for.
    console->release();
    textureCache->release();
    eventDispatcher->release();
    scheduler->release();
    renderer = nullptr;
    defaultRenderer.reset();
    setCameraDepthSource(nullptr);
    if (ownHalRenderer != nullptr && hal::getRenderer() == ownHalRenderer.get()) {
        hal::setRenderer(nullptr);
    }
    ownHalRenderer.reset();
    Configuration::destroyInstance();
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

void Director::setScheduler(Scheduler* value) {
    if (value == nullptr) {
        log("Director: a null scheduler is not set");
        return;
    }
    replaceRetained(&scheduler, value);
    textureCache->setScheduler(value);
}

void Director::setEventDispatcher(EventDispatcher* value) {
    if (value == nullptr) {
        log("Director: a null event dispatcher is not set");
        return;
    }
    replaceRetained(&eventDispatcher, value);
}

void Director::setDefaultValues() {
    Configuration* configuration = Configuration::getInstance();
    double framesPerSecond = configuration->getValue("mirel2d.fps", Value(60)).asDouble();
    animationInterval = oldAnimationInterval = 1.0 / framesPerSecond;
    displayStats = configuration->getValue("mirel2d.display_fps", Value(false)).asBool();
    std::string projectionText = configuration->getValue("mirel2d.gl.projection", Value("3d")).asString();
    if (projectionText == "3d") {
        projection = Projection::_3D;
    } else if (projectionText == "2d") {
        projection = Projection::_2D;
    } else if (projectionText == "custom") {
        projection = Projection::CUSTOM;
    }
    std::string pngFormat =
        configuration->getValue("mirel2d.texture.pixel_format_for_png", Value("rgba8888")).asString();
    if (pngFormat == "rgba8888") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    } else if (pngFormat == "rgba4444") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    } else if (pngFormat == "rgba5551") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
    }
    // Read for the record; it changes nothing.
    configuration->getValue("mirel2d.texture.pvrv2_has_alpha_premultiplied", Value(false));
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

void Director::setNotificationNode(Node* node) { replaceRetained(&notificationNode, node); }

void Director::useOptRenderer(bool use) {
    if (use) {
        log("Director: no optional renderer is installed; the current renderer stays");
        return;
    }
    renderer = defaultRenderer.get();
}

void Director::setClearColor(const Color4F& color) {
    if (renderer != nullptr) {
        renderer->setClearColor(color);
    }
}

void Director::purgeCachedData() {
    if (EngineCaches* caches = EngineCaches::getInstance()) {
        caches->purgeFontCaches();
    }
    if (MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance()) {
        merged->reset();
    }
    if (view != nullptr) {
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        textureCache->removeUnusedTextures();
        logWithLevel(0, "%s", textureCache->getDescription().c_str());
    }
    FileUtils::getInstance()->purgeCachedEntries();
}

const SceneCamera* Director::getDefaultCamera() const {
    if (defaultCamera != nullptr || runningScene == nullptr) {
        return defaultCamera;
    }
    return runningScene->getDefaultCamera();
}

}  // namespace mirel2d
