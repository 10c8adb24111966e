#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/base/clock.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

namespace hal {
class Renderer;
}

class ActionManagerProtocol;
struct Color4F;
class Console;
class EventDispatcher;
class GLView;
class IRenderer;
class LabelAtlas;
class Node;
class Scene;
class Scheduler;
class TextureCache;

// The camera a screen point is cast from when a node is turned in 3D or lifted off its plane.
class SceneCamera {
public:
    virtual ~SceneCamera() = default;
    // The world point on the near plane under the screen point, for a view of that size.
    virtual Vec3 unproject(const Size& viewSize, const Vec3& screenPoint) const = 0;
};

// The one director: it owns the scheduler, the action manager, the event dispatcher, the
// texture cache and the scene stack, keeps the matrix stacks and the projection, and turns the
// engine's frame into the toolkit's. UI thread only.
class Director {
public:
    enum class MATRIX_STACK_TYPE : int32_t { MODELVIEW = 0, PROJECTION = 1, TEXTURE = 2 };
    enum class Projection : int32_t { _2D = 0, _3D = 1, CUSTOM = 2 };
    // Commands queued outside the draw pass keep the autorelease pool for the next render while it
    // holds fewer objects than this; past that they are dropped.
    static constexpr size_t kObjectsAwaitingRender = 65536;

    static constexpr const char* EVENT_PROJECTION_CHANGED = "director_projection_changed";
    static constexpr const char* EVENT_AFTER_DRAW = "director_after_draw";
    static constexpr const char* EVENT_AFTER_VISIT = "director_after_visit";
    static constexpr const char* EVENT_AFTER_UPDATE = "director_after_update";

    static Director* getInstance();
    static void destroyInstance();
    // The director is whole once getInstance made it: nothing is left to set up.
    bool init() { return true; }

    Scheduler* getScheduler() const { return scheduler; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher; }
    ActionManagerProtocol* getActionManager() const { return actionManager; }
    TextureCache* getTextureCache() const { return textureCache; }
    Console* getConsole() const { return console; }
    // Retained, and stepped by the scheduler ahead of every other per-frame callback.
    void setActionManager(ActionManagerProtocol* manager);
    // Retained; null is refused (the frame steps through them).
    void setScheduler(Scheduler* value);
    void setEventDispatcher(EventDispatcher* value);

    // Frame: the logic step once per engine frame, then the two halves of the draw.
    void updateLogic();
    void doRender() {
        renderVisit();
        renderDraw();
    }
    void renderVisit();
    void renderDraw();
    // Logic and drawing in one call, for scripts; the engine drives the halves instead.
    void drawScene();
    // The engine drives the frames: the toolkit's own loop does nothing.
    void mainLoop() {}
    void setAnimationInterval(double interval);
    double getAnimationInterval() const { return animationInterval; }
    void stopAnimation() { invalid = true; }
    void startAnimation();
    void pause();
    void resume();
    bool isPaused() const { return paused; }
    float getDeltaTime() const { return deltaTime; }
    uint32_t getTotalFrames() const { return totalFrames; }
    bool isNextDeltaTimeZero() const { return nextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool value) { nextDeltaTimeZero = value; }
    bool isSendCleanupToScene() const { return sendCleanupToScene; }
    // Ends the run: every callback, listener and scene goes, and the caches with them.
    void end();
    void endToLua() { end(); }
    bool isEnded() const { return ended; }
    // Recorded for scripts that ask for it; the engine restarts nothing.
    void restart() { restartRequested = true; }
    bool isRestartRequested() const { return restartRequested; }
    // Lets go of cached frames and textures nothing else holds, and of the file lookups.
    void purgeCachedData();
    void setDisplayStats(bool value) { displayStats = value; }
    bool isDisplayStats() const { return displayStats; }
    float getFrameRate() const { return frameRate; }
    float getSecondsPerFrame() const { return secondsPerFrame; }
    uint32_t getRenderBatch() const { return renderBatchCount; }
    // Built over the embedded glyph picture when the view's resolution is set.
    void createStatsLabel();
    LabelAtlas* getStatsLabel(int32_t row) const { return row == 0 ? fpsLabel : row == 1 ? drawsLabel : verticesLabel; }

    // Scenes: a scene pushed or replaced runs from the next logic step.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    void popToSceneStackLevel(int32_t level);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene; }
    // Scenes, bottom first.
    const std::vector<Scene*>& getSceneStack() const { return sceneStack; }
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode; }

    // Matrix stacks: nodes push and pop the model-view stack while they are visited.
    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);
    // Any type but the projection and texture stacks reads the model-view stack.
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    void resetMatrixStack();
    size_t getMatrixStackSize(MATRIX_STACK_TYPE type) const;

    // Projection and geometry.
    void setProjection(Projection projection);
    // The device viewport over the window, in points, through the view.
    void setViewport();
    // The default render states, then the projection again.
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    // The frame rate, statistics, projection and texture format from the configuration.
    void setDefaultValues();
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Projection getProjection() const { return projection; }
    float getZEye() const { return winSize.height / 1.1566f; }
    // The perspective's field of view, in degrees, at which the plane z = 0 seen from the eye
    // distance fills the window: a UI point then lands on its own pixel, where 60 degrees would draw
    // everything 0.16% larger about the centre, blurred and shifted off the pixel grid.
    static float uiFieldOfView();
    const Size& getWinSize() const { return winSize; }
    Size getWinSizeInPixels() const { return winSize * contentScaleFactor; }
    void setWinSize(const Size& size) { winSize = size; }
    const Size& getDesignResolutionSize() const { return designResolutionSize; }
    void setDesignResolutionSize(const Size& size) { designResolutionSize = size; }
    float getContentScaleFactor() const { return contentScaleFactor; }
    // A new factor rebuilds the statistics labels.
    void setContentScaleFactor(float factor);
    // A window point (y down) in the toolkit's coordinates, and back, through the projection.
    Vec2 convertToGL(const Vec2& windowPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // The current renderer: the default one (made by the renderer factory when the director is)
    // unless another is set.
    IRenderer* getRenderer() const { return renderer; }
    // Makes a renderer the director does not own current; null makes none current.
    void setRenderer(IRenderer* value) { renderer = value; }
    // False makes the default renderer current again. Nothing installs an optional renderer, so
    // choosing it keeps the current one (and says so).
    void useOptRenderer(bool use);
    void setClearColor(const Color4F& color);
    // Depth testing stays with the render states of each command.
    void setDepthTest(bool) {}
    // How far a touch may move before a scroll view takes it from a focused child.
    static void setScrollViewChildFocusCancelOffset(float offset) { scrollViewChildFocusCancelOffset = offset; }
    static float getScrollViewChildFocusCancelOffset() { return scrollViewChildFocusCancelOffset; }
    // The running scene's default camera unless one is set here; not owned.
    const SceneCamera* getDefaultCamera() const;
    void setDefaultCamera(const SceneCamera* camera) { defaultCamera = camera; }
    // Makes the node the running root at once, retained, with no stage events; a node that is
    // not a scene is walked by the event dispatcher but answers no running scene.
    void setRunningScene(Node* scene);
    Node* getRunningNode() const { return runningNode; }

private:
    Director();
    ~Director();

    void measureDeltaTime();
    void switchToNextScene();
    void purge();
    void showStats();
    void calculateMPF();
    void releaseStatsLabels();
    void pushOnStack(Scene* scene);
    void popStack();
    void clearStack();
    Mat4 clipTransform() const;
    // The frame in pixels, its scale and viewport: the window itself until a view is attached.
    Size frameSize() const;
    float frameScaleX() const;
    float frameScaleY() const;
    Vec2 viewportOrigin() const;
    std::vector<Mat4>* stackOf(MATRIX_STACK_TYPE type);

    Scheduler* scheduler;
    EventDispatcher* eventDispatcher;
    TextureCache* textureCache;
    Console* console;
    ActionManagerProtocol* actionManager = nullptr;
    std::vector<Mat4> modelViewStack;
    std::vector<Mat4> projectionStack;
    std::vector<Mat4> textureStack;
    float deltaTime = 0.0f;
    double animationInterval = 1.0 / 60.0;
    double oldAnimationInterval = 1.0 / 60.0;
    bool paused = false;
    // Logic frames that left the pool for after the render.
    int64_t framesAwaitingRender = 0;
    bool displayStats = false;
    float accumulatedTime = 0.0f;
    float frameRate = 0.0f;
    float secondsPerFrame = 1.0f;
    uint32_t renderBatchCount = 0;
    LabelAtlas* fpsLabel = nullptr;
    LabelAtlas* drawsLabel = nullptr;
    LabelAtlas* verticesLabel = nullptr;
    bool invalid = false;
    bool ended = false;
    uint32_t totalFrames = 0;
    Node* runningNode = nullptr;
    Scene* runningScene = nullptr;
    Scene* nextScene = nullptr;
    bool sendCleanupToScene = false;
    // Each scene holds one reference of the stack.
    std::vector<Scene*> sceneStack;
    timeval lastUpdate{0, 0};
    bool nextDeltaTimeZero = false;
    Projection projection = Projection::_3D;
    Size winSize;
    Size designResolutionSize;
    float contentScaleFactor = 1.0f;
    Node* notificationNode = nullptr;
    GLView* view = nullptr;
    std::unique_ptr<IRenderer> defaultRenderer;
    IRenderer* renderer = nullptr;
    // Made here when no device layer was installed before the director.
    std::unique_ptr<hal::Renderer> ownHalRenderer;
    bool restartRequested = false;
    const SceneCamera* defaultCamera = nullptr;
    static float scrollViewChildFocusCancelOffset;
};

}  // namespace mirel2d
