#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/scene.h"

namespace mirel2d {

class ActionInterval;

// A scene the director runs in place of the outgoing one while it animates the change to the
// incoming one, with input switched off; its last action asks the director for the incoming
// scene. The kinds build their actions in onEnter.
class TransitionScene : public Scene {
public:
    enum class Orientation : int32_t { LEFT_OVER = 0, RIGHT_OVER = 1, UP_OVER = 0, DOWN_OVER = 1 };

    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;

    // The out scene is the director's running one, or a new empty scene.
    virtual bool initWithDuration(float duration, Scene* scene);
    bool isTransition() const override { return true; }
    // Both scenes put back in place (the out scene hidden) and the switch asked for next tick.
    void finish();
    void hideOutShowIn();
    Scene* getInScene() const { return inScene; }
    Scene* getOutScene() const { return outScene; }
    float getDuration() const { return duration; }
    bool isInSceneOnTop() const { return inSceneOnTop; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TransitionScene() = default;
    virtual void sceneOrder() { inSceneOnTop = true; }
    // The made kind initialised with the duration and in scene and autoreleased; null (the kind
    // released) when that fails.
    template <class Kind>
    static Kind* initialised(Kind* made, float seconds, Scene* scene) {
        return autoreleasedIfInitialised(made, [&](Kind* kind) { return kind->initWithDuration(seconds, scene); });
    }
    void setNewScene(float dt);

    Scene* inScene = nullptr;
    Scene* outScene = nullptr;
    float duration = 0.0f;
    bool inSceneOnTop = false;
    bool sendCleanupToScene = false;
};

// A transition with a direction.
class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float duration, Scene* scene, Orientation orientation);
    bool initWithDuration(float duration, Scene* scene, Orientation value);

protected:
    TransitionSceneOriented() = default;

    Orientation orientation = Orientation::LEFT_OVER;
};

// The kinds that ease their actions.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

}  // namespace mirel2d
