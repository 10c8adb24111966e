#pragma once

#include "engine/mirel2d/mirel/actions/transition_scene.h"

// The transitions that move, scale and turn the two scenes.
namespace mirel2d {

// The out scene shrinks away turning; the in scene grows back turning.
class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create(float duration, Scene* scene);
    void onEnter() override;

private:
    TransitionRotoZoom() = default;
};

// The out scene shrinks and jumps away; the in scene jumps in and grows.
class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create(float duration, Scene* scene);
    void onEnter() override;

private:
    TransitionJumpZoom() = default;
};

// The in scene moves in from the left over the out scene.
class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    virtual ActionInterval* action();
    virtual void initScenes();
    void onEnter() override;

protected:
    TransitionMoveInL() = default;
};

// From the right.
class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
    void initScenes() override;

private:
    TransitionMoveInR() = default;
};

// From the top.
class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);
    void initScenes() override;

private:
    TransitionMoveInT() = default;
};

// From the bottom.
class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);
    void initScenes() override;

private:
    TransitionMoveInB() = default;
};

// Both scenes slide by a window's width from the left, the in scene under the out scene.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    virtual ActionInterval* action();
    virtual void initScenes();
    void onEnter() override;

protected:
    TransitionSlideInL() = default;
    void sceneOrder() override { inSceneOnTop = false; }
};

// From the right, the in scene over the out scene.
class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);
    ActionInterval* action() override;
    void initScenes() override;

protected:
    void sceneOrder() override { inSceneOnTop = true; }

private:
    TransitionSlideInR() = default;
};

// From the bottom, the in scene over the out scene.
class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float duration, Scene* scene);
    ActionInterval* action() override;
    void initScenes() override;

protected:
    void sceneOrder() override { inSceneOnTop = true; }

private:
    TransitionSlideInB() = default;
};

// From the top, the in scene under the out scene.
class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);
    ActionInterval* action() override;
    void initScenes() override;

private:
    TransitionSlideInT() = default;
};

// The out scene shrinks towards its left third while the in scene grows from its right third.
class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void onEnter() override;

private:
    TransitionShrinkGrow() = default;
};

}  // namespace mirel2d
