#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/actions/transition_scene.h"

namespace mirel2d {

class ProgressTimer;
class RenderTexture;

// The tag of the progress timer the progress transitions draw over the scenes.
inline constexpr int32_t kTransitionProgressTag = 0xC001;

// A picture of one scene shown through a progress timer that sweeps it away (or in). Without
// room for the picture it finishes at once.
class TransitionProgress : public TransitionScene {
public:
    static TransitionProgress* create(float duration, Scene* scene);
    ~TransitionProgress() override;
    void onEnter() override;
    void onExit() override;

protected:
    TransitionProgress() = default;
    void sceneOrder() override { inSceneOnTop = false; }
    // The timer over the picture, per kind; the plain kind has none.
    virtual ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture);
    // Which scene is pictured and the percentages the timer runs between.
    virtual void setupTransition();
    // The timer's sprite flipped, centred in the window.
    ProgressTimer* centredTimer(RenderTexture* texture) const;

    float to = 0.0f;
    float from = 0.0f;
    Scene* sceneToBeModified = nullptr;

private:
    // Kept until the picture's commands have drawn.
    RenderTexture* picture = nullptr;
};

// The out scene's picture swept away anticlockwise.
class TransitionProgressRadialCCW : public TransitionProgress {
public:
    static TransitionProgressRadialCCW* create(float duration, Scene* scene);

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;

private:
    TransitionProgressRadialCCW() = default;
};

// Clockwise.
class TransitionProgressRadialCW : public TransitionProgress {
public:
    static TransitionProgressRadialCW* create(float duration, Scene* scene);

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;

private:
    TransitionProgressRadialCW() = default;
};

// Shrinking towards the right edge.
class TransitionProgressHorizontal : public TransitionProgress {
public:
    static TransitionProgressHorizontal* create(float duration, Scene* scene);

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;

private:
    TransitionProgressHorizontal() = default;
};

// Shrinking towards the bottom edge.
class TransitionProgressVertical : public TransitionProgress {
public:
    static TransitionProgressVertical* create(float duration, Scene* scene);

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;

private:
    TransitionProgressVertical() = default;
};

// The in scene's picture growing from the middle.
class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create(float duration, Scene* scene);

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
    void setupTransition() override;
    void sceneOrder() override { inSceneOnTop = false; }

private:
    TransitionProgressInOut() = default;
};

// The out scene's picture shrinking to the middle.
class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create(float duration, Scene* scene);

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;

private:
    TransitionProgressOutIn() = default;
};

}  // namespace mirel2d
