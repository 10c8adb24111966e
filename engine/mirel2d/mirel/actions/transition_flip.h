#pragma once

#include "engine/mirel2d/mirel/actions/transition_scene.h"

// The transitions that turn the out scene away and the in scene into view through the camera.
namespace mirel2d {

// The flips and zoom flips share one build: the camera's x angles of the two scenes, the
// orientation that turns them the positive way, and whether the scenes also scale.
class TransitionFlipBase : public TransitionSceneOriented {
public:
    void onEnter() override;

protected:
    TransitionFlipBase(float inAngleX, float outAngleX, Orientation positive, bool zoom)
        : inAngleX(inAngleX), outAngleX(outAngleX), positive(positive), zoom(zoom) {}

private:
    const float inAngleX;
    const float outAngleX;
    const Orientation positive;
    const bool zoom;
};

// About the vertical axis.
class TransitionFlipX : public TransitionFlipBase {
public:
    static TransitionFlipX* create(float duration, Scene* scene, Orientation orientation);
    static TransitionFlipX* create(float duration, Scene* scene);

private:
    TransitionFlipX() : TransitionFlipBase(0.0f, 0.0f, Orientation::RIGHT_OVER, false) {}
};

// About the horizontal axis.
class TransitionFlipY : public TransitionFlipBase {
public:
    static TransitionFlipY* create(float duration, Scene* scene, Orientation orientation);
    static TransitionFlipY* create(float duration, Scene* scene);

private:
    TransitionFlipY() : TransitionFlipBase(90.0f, 90.0f, Orientation::UP_OVER, false) {}
};

// About a diagonal.
class TransitionFlipAngular : public TransitionFlipBase {
public:
    static TransitionFlipAngular* create(float duration, Scene* scene, Orientation orientation);
    static TransitionFlipAngular* create(float duration, Scene* scene);

private:
    TransitionFlipAngular() : TransitionFlipBase(-45.0f, 45.0f, Orientation::RIGHT_OVER, false) {}
};

// About the vertical axis, the scenes at half size while turned.
class TransitionZoomFlipX : public TransitionFlipBase {
public:
    static TransitionZoomFlipX* create(float duration, Scene* scene, Orientation orientation);
    static TransitionZoomFlipX* create(float duration, Scene* scene);

private:
    TransitionZoomFlipX() : TransitionFlipBase(0.0f, 0.0f, Orientation::RIGHT_OVER, true) {}
};

// About the horizontal axis, zoomed.
class TransitionZoomFlipY : public TransitionFlipBase {
public:
    static TransitionZoomFlipY* create(float duration, Scene* scene, Orientation orientation);
    static TransitionZoomFlipY* create(float duration, Scene* scene);

private:
    TransitionZoomFlipY() : TransitionFlipBase(90.0f, 90.0f, Orientation::UP_OVER, true) {}
};

// About a diagonal, zoomed.
class TransitionZoomFlipAngular : public TransitionFlipBase {
public:
    static TransitionZoomFlipAngular* create(float duration, Scene* scene, Orientation orientation);
    static TransitionZoomFlipAngular* create(float duration, Scene* scene);

private:
    TransitionZoomFlipAngular() : TransitionFlipBase(-45.0f, 45.0f, Orientation::RIGHT_OVER, true) {}
};

}  // namespace mirel2d
