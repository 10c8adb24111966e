#pragma once

#include "engine/mirel2d/mirel/actions/transition_scene.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {

class NodeGrid;

// The transitions that draw a scene through a node grid, its proxy: the proxy is drawn in place
// of the scene it shows.
class TransitionGridProxyScene : public TransitionScene, public TransitionEaseScene {
public:
    ~TransitionGridProxyScene() override;
    // The action itself, uneased.
    ActionInterval* easeActionWithAction(ActionInterval* action) override { return action; }
    void onExit() override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TransitionGridProxyScene();
    // The proxy on the out scene, started.
    void showOutThroughProxy();
    // The tiles across a window 12 tiles high.
    static Size tilesForWindow();

    NodeGrid* proxy = nullptr;
};

// The out scene's tiles turn off in a shuffled order over the in scene.
class TransitionTurnOffTiles : public TransitionGridProxyScene {
public:
    static TransitionTurnOffTiles* create(float duration, Scene* scene);
    void onEnter() override;

protected:
    void sceneOrder() override { inSceneOnTop = false; }

private:
    TransitionTurnOffTiles() = default;
};

// The out scene's columns slide apart and the in scene's slide together.
class TransitionSplitCols : public TransitionGridProxyScene {
public:
    static TransitionSplitCols* create(float duration, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    virtual ActionInterval* action();
    void switchTargetToInscene();
    void onEnter() override;
    // The proxy shows one scene and then the other.
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TransitionSplitCols() = default;
};

// Rows instead of columns.
class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float duration, Scene* scene);
    ActionInterval* action() override;

private:
    TransitionSplitRows() = default;
};

// The out scene's tiles shrink away from the bottom left over the in scene.
class TransitionFadeTR : public TransitionGridProxyScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);
    virtual ActionInterval* actionWithSize(const Size& size);
    void onEnter() override;

protected:
    TransitionFadeTR() = default;
    void sceneOrder() override { inSceneOnTop = false; }
};

// From the top right.
class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;

private:
    TransitionFadeBL() = default;
};

// Upwards.
class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;

private:
    TransitionFadeUp() = default;
};

// Downwards.
class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;

private:
    TransitionFadeDown() = default;
};

// A page of the out scene curls away (or, backwards, a page of the in scene curls in).
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    ~TransitionPageTurn() override;
    bool initWithDuration(float duration, Scene* scene, bool backwards);
    ActionInterval* actionWithSize(const Size& size);
    void onEnter() override;
    void onExit() override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void sceneOrder() override { inSceneOnTop = back; }

private:
    TransitionPageTurn();

    NodeGrid* inProxy = nullptr;
    NodeGrid* outProxy = nullptr;
    bool back = false;
};

}  // namespace mirel2d
