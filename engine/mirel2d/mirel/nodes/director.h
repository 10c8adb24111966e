#pragma once

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

class ActionManagerProtocol;
class EventDispatcher;
class IRenderer;
class Node;
class Scheduler;
class TextureCache;

// The camera a screen point is cast from when a node is turned in 3D or lifted off its plane.
class SceneCamera {
public:
    virtual ~SceneCamera() = default;
    // The world point on the near plane under the screen point, for a view of that size.
    virtual Vec3 unproject(const Size& viewSize, const Vec3& screenPoint) const = 0;
};

// The one director: it owns the scheduler, the action manager and the event dispatcher every
// node takes when made and the texture cache, and knows the window. UI thread only.
class Director {
public:
    static Director* getInstance();
    static void destroyInstance();

    Scheduler* getScheduler() const { return scheduler; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher; }
    ActionManagerProtocol* getActionManager() const { return actionManager; }
    TextureCache* getTextureCache() const { return textureCache; }
    // Retained, and stepped by the scheduler ahead of every other per-frame callback.
    void setActionManager(ActionManagerProtocol* manager);

    const Size& getWinSize() const { return winSize; }
    void setWinSize(const Size& size) { winSize = size; }
    const Size& getDesignResolutionSize() const { return designResolutionSize; }
    void setDesignResolutionSize(const Size& size) { designResolutionSize = size; }
    float getContentScaleFactor() const { return contentScaleFactor; }
    void setContentScaleFactor(float factor) { contentScaleFactor = factor; }
    IRenderer* getRenderer() const { return renderer; }
    void setRenderer(IRenderer* value) { renderer = value; }
    // The running scene's default camera; not owned. Null until a scene runs.
    const SceneCamera* getDefaultCamera() const { return defaultCamera; }
    void setDefaultCamera(const SceneCamera* camera) { defaultCamera = camera; }
    // Retained; the event dispatcher orders scene-graph listeners by its drawing order.
    Node* getRunningScene() const { return runningScene; }
    void setRunningScene(Node* scene);
    // A window point (y down) in the toolkit's coordinates (y up), for the two-dimensional
    // projection over the window size, until a view brings its own scale and viewport.
    Vec2 convertToGL(const Vec2& windowPoint) const;

private:
    Director();
    ~Director();

    Scheduler* scheduler;
    EventDispatcher* eventDispatcher;
    TextureCache* textureCache;
    ActionManagerProtocol* actionManager = nullptr;
    Size winSize;
    Size designResolutionSize;
    float contentScaleFactor = 1.0f;
    IRenderer* renderer = nullptr;
    const SceneCamera* defaultCamera = nullptr;
    Node* runningScene = nullptr;
};

}  // namespace mirel2d
