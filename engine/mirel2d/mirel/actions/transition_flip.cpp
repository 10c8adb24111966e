/*
 * Runs a flip in two halves of the duration: the out scene orbits away from the camera and hides,
 * then the in scene shows and orbits to face it. Angles, positive orientation and zoom come from
 * the constructor values of the concrete kinds. The in scene's sequence ends last and calls
 * finish.
 */
#include "engine/mirel2d/mirel/actions/transition_flip.h"

#include "engine/mirel2d/mirel/actions/action_camera.h"
#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"

namespace mirel2d {

namespace {

template <class Kind>
Kind* oriented(Kind* made, float duration, Scene* scene, TransitionScene::Orientation orientation) {
    return autoreleasedIfInitialised(made,
                                     [&](Kind* kind) { return kind->initWithDuration(duration, scene, orientation); });
}

}  // namespace

void TransitionFlipBase::onEnter() {
    TransitionScene::onEnter();
    inScene->setVisible(false);
    const bool turnsPositive = orientation == positive;
    // The in scene starts a quarter turn away so that adding deltaZ brings it round to face the
    // camera: 270 + 90 = 360, or 90 - 90 = 0.
    const float inAngleZ = turnsPositive ? 270.0f : 90.0f;
    const float deltaZ = turnsPositive ? 90.0f : -90.0f;
    const float half = duration / 2;
    auto finishing = [this] { return CallFunc::create([this] { finish(); }); };
    if (!zoom) {
        inScene->runAction(Sequence::create(DelayTime::create(half), Show::create(),
                                            OrbitCamera::create(half, 1, 0, inAngleZ, deltaZ, inAngleX, 0),
                                            finishing()));
        outScene->runAction(Sequence::create(OrbitCamera::create(half, 1, 0, 0, deltaZ, outAngleX, 0), Hide::create(),
                                             DelayTime::create(half)));
        return;
    }
    // Both scenes are at half size at the handover: the out scene has shrunk to 0.5 as the in
    // scene starts growing from it.
    inScene->setScale(0.5f);
    inScene->runAction(Sequence::create(DelayTime::create(half),
                                        Spawn::create(OrbitCamera::create(half, 1, 0, inAngleZ, deltaZ, inAngleX, 0),
                                                      ScaleTo::create(half, 1.0f), Show::create()),
                                        finishing()));
    outScene->runAction(Sequence::create(
        Spawn::create(OrbitCamera::create(half, 1, 0, 0, deltaZ, outAngleX, 0), ScaleTo::create(half, 0.5f)),
        Hide::create(), DelayTime::create(half)));
}

}  // namespace mirel2d
