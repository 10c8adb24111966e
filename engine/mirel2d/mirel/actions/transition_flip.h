#pragma once

#include <new>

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

// A flip kind made with its positive orientation unless given another.
template <class Kind, TransitionScene::Orientation Positive>
class TransitionFlipKind : public TransitionFlipBase {
public:
    static Kind* create(float duration, Scene* scene, Orientation orientation) {
        return autoreleasedIfInitialised(new (std::nothrow) Kind(), [&](Kind* kind) {
            return kind->initWithDuration(duration, scene, orientation);
        });
    }
    static Kind* create(float duration, Scene* scene) { return create(duration, scene, Positive); }

protected:
    TransitionFlipKind(float inAngleX, float outAngleX, bool zoom)
        : TransitionFlipBase(inAngleX, outAngleX, Positive, zoom) {}
};

// About the vertical axis.
class TransitionFlipX : public TransitionFlipKind<TransitionFlipX, TransitionScene::Orientation::RIGHT_OVER> {
    friend TransitionFlipKind;
    TransitionFlipX() : TransitionFlipKind(0.0f, 0.0f, false) {}
};

// About the horizontal axis.
class TransitionFlipY : public TransitionFlipKind<TransitionFlipY, TransitionScene::Orientation::UP_OVER> {
    friend TransitionFlipKind;
    TransitionFlipY() : TransitionFlipKind(90.0f, 90.0f, false) {}
};

// About a diagonal.
class TransitionFlipAngular
    : public TransitionFlipKind<TransitionFlipAngular, TransitionScene::Orientation::RIGHT_OVER> {
    friend TransitionFlipKind;
    TransitionFlipAngular() : TransitionFlipKind(-45.0f, 45.0f, false) {}
};

// About the vertical axis, the scenes at half size while turned.
class TransitionZoomFlipX : public TransitionFlipKind<TransitionZoomFlipX, TransitionScene::Orientation::RIGHT_OVER> {
    friend TransitionFlipKind;
    TransitionZoomFlipX() : TransitionFlipKind(0.0f, 0.0f, true) {}
};

// About the horizontal axis, zoomed.
class TransitionZoomFlipY : public TransitionFlipKind<TransitionZoomFlipY, TransitionScene::Orientation::UP_OVER> {
    friend TransitionFlipKind;
    TransitionZoomFlipY() : TransitionFlipKind(90.0f, 90.0f, true) {}
};

// About a diagonal, zoomed.
class TransitionZoomFlipAngular
    : public TransitionFlipKind<TransitionZoomFlipAngular, TransitionScene::Orientation::RIGHT_OVER> {
    friend TransitionFlipKind;
    TransitionZoomFlipAngular() : TransitionFlipKind(-45.0f, 45.0f, true) {}
};

}  // namespace mirel2d
