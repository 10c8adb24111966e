/*
 * Moves, scales and turns the two scenes with actions that run on the scenes themselves. In each
 * onEnter the base is entered first, then starting positions, scales or anchors are set, and then
 * the actions start; a CallFunc at the end of one scene's sequence calls finish. The move and
 * slide families share an onEnter in their left-hand class, and the other directions override
 * initScenes, plus action where the distance is relative. Those two overrides must agree, or the
 * in scene does not end at the origin.
 */
#include "engine/mirel2d/mirel/actions/transition_move.h"

#include <new>

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_rotate.h"
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/nodes/director.h"

namespace mirel2d {

namespace {

Size windowSize() { return Director::getInstance()->getWinSize(); }

}  // namespace

TransitionRotoZoom* TransitionRotoZoom::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionRotoZoom(), duration, scene);
}

void TransitionRotoZoom::onEnter() {
    TransitionScene::onEnter();
    inScene->setScale(0.001f);
    outScene->setScale(1.0f);
    inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The out scene shrinks through two full turns in the first half and then waits. Reversed, the
    // wait comes first, so the in scene grows only in the second half: scaling by 0.001 is undone
    // as scaling by 1000, taking it from 0.001 to 1. That is why its starting scale must match the
    // ScaleBy factor and must not be zero.
    Sequence* rotoZoom = Sequence::create(
        Spawn::create(ScaleBy::create(duration / 2, 0.001f), RotateBy::create(duration / 2, 360.0f * 2)),
        DelayTime::create(duration / 2));
    outScene->runAction(rotoZoom);
    inScene->runAction(Sequence::create(rotoZoom->reverse(), CallFunc::create([this] { finish(); })));
}

TransitionJumpZoom* TransitionJumpZoom::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionJumpZoom(), duration, scene);
}

// Works in quarters of the duration: the out scene shrinks, then jumps left; the in scene waits
// for both, jumps in from one window width to the right, then grows. With a width of 800 each jump
// moves 800 to the left in two hops 200 high, so the in scene goes from x 800 to 0.
void TransitionJumpZoom::onEnter() {
    TransitionScene::onEnter();
    const Size size = windowSize();
    inScene->setScale(0.5f);
    inScene->setPosition(size.width, 0.0f);
    inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Each scene has a jump of its own: the same jump playing on two targets would share state.
    JumpBy* jump = JumpBy::create(duration / 4, Vec2(-size.width, 0), size.width / 4, 2);
    outScene->runAction(Sequence::create(ScaleTo::create(duration / 4, 0.5f), jump));
    inScene->runAction(Sequence::create(DelayTime::create(duration / 2),
                                        Sequence::create(jump->clone(), ScaleTo::create(duration / 4, 1.0f)),
                                        CallFunc::create([this] { finish(); })));
}

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionMoveInL(), duration, scene);
}

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// The target is absolute, so this one action serves every side the in scene can start from; the
// right, top and bottom variants override only initScenes.
ActionInterval* TransitionMoveInL::action() { return MoveTo::create(duration, Vec2(0, 0)); }

void TransitionMoveInL::initScenes() { inScene->setPosition(-windowSize().width, 0.0f); }

void TransitionMoveInL::onEnter() {
    TransitionScene::onEnter();
    // Runs before the action starts, since the move begins from wherever the scene stands at that
    // point.
    initScenes();
    inScene->runAction(Sequence::create(easeActionWithAction(action()), CallFunc::create([this] { finish(); })));
}

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionMoveInR(), duration, scene);
}

void TransitionMoveInR::initScenes() { inScene->setPosition(windowSize().width, 0.0f); }

TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionMoveInT(), duration, scene);
}

void TransitionMoveInT::initScenes() { inScene->setPosition(0.0f, windowSize().height); }

TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionMoveInB(), duration, scene);
}

void TransitionMoveInB::initScenes() { inScene->setPosition(0.0f, -windowSize().height); }

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionSlideInL(), duration, scene);
}

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// Relative, because the same movement is applied to two scenes at different places. The distance
// is half a unit short of the window so the scenes overlap slightly and no gap opens between them:
// with a width of 800 the in scene goes from -799.5 to 0 and the out scene from 0 to 799.5.
ActionInterval* TransitionSlideInL::action() { return MoveBy::create(duration, Vec2(windowSize().width - 0.5f, 0)); }

void TransitionSlideInL::initScenes() { inScene->setPosition(-(windowSize().width - 0.5f), 0.0f); }

// action is called once for each scene, as a running action keeps the state of its one target.
// Both take the same time, so finish on the out scene's sequence also marks the end of the in
// scene's slide.
void TransitionSlideInL::onEnter() {
    TransitionScene::onEnter();
    initScenes();
    inScene->runAction(easeActionWithAction(action()));
    outScene->runAction(Sequence::create(easeActionWithAction(action()), CallFunc::create([this] { finish(); })));
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionSlideInR(), duration, scene);
}

// The sign is opposite to the starting offset in initScenes, so the two cancel and the in scene
// stops at 0.
ActionInterval* TransitionSlideInR::action() { return MoveBy::create(duration, Vec2(-(windowSize().width - 0.5f), 0)); }

void TransitionSlideInR::initScenes() { inScene->setPosition(windowSize().width - 0.5f, 0.0f); }

TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionSlideInB(), duration, scene);
}

ActionInterval* TransitionSlideInB::action() { return MoveBy::create(duration, Vec2(0, windowSize().height - 0.5f)); }

void TransitionSlideInB::initScenes() { inScene->setPosition(0.0f, -(windowSize().height - 0.5f)); }

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionSlideInT(), duration, scene);
}

ActionInterval* TransitionSlideInT::action() {
    return MoveBy::create(duration, Vec2(0, -(windowSize().height - 0.5f)));
}

void TransitionSlideInT::initScenes() { inScene->setPosition(0.0f, windowSize().height - 0.5f); }

TransitionShrinkGrow* TransitionShrinkGrow::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionShrinkGrow(), duration, scene);
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// Scaling is about the anchors, so the out scene closes in on a point a third of the way across
// while the in scene opens from two thirds. Both scalings last the full duration, and finish hangs
// on the out scene's.
void TransitionShrinkGrow::onEnter() {
    TransitionScene::onEnter();
    inScene->setScale(0.001f);
    outScene->setScale(1.0f);
    inScene->setAnchorPoint(Vec2(2.0f / 3.0f, 0.5f));
    outScene->setAnchorPoint(Vec2(1.0f / 3.0f, 0.5f));
    inScene->runAction(easeActionWithAction(ScaleTo::create(duration, 1.0f)));
    outScene->runAction(Sequence::create(easeActionWithAction(ScaleTo::create(duration, 0.01f)),
                                         CallFunc::create([this] { finish(); })));
}

}  // namespace mirel2d
