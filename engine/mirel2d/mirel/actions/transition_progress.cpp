/*
 * Sweeps a picture of one scene on or off the screen with a progress timer. On entry
 * setupTransition picks the scene and the percentages, the scene is drawn once into a render
 * texture, and the timer made from that texture runs from one percentage to the other before
 * finish is called. Subclasses supply the timer's shape and, where the in scene is swept in, their
 * own setupTransition. The timer is a tagged child that onExit removes, while the texture is
 * retained until the destructor.
 */
#include "engine/mirel2d/mirel/actions/transition_progress.h"

#include <new>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_progress.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/nodes/render_texture.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d {

namespace {

// Shapes a timer as a bar: midpoint is the point the bar closes in on or opens from, and rate says
// which axes change. A null timer passes through, so onEnter sees it and ends the transition
// early.
ProgressTimer* bar(ProgressTimer* timer, const Vec2& midpoint, const Vec2& rate, float percentage) {
    if (timer != nullptr) {
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
        timer->setPercentage(percentage);
    }
    return timer;
}

ProgressTimer* radial(ProgressTimer* timer, bool reverse) {
    if (timer != nullptr) {
        timer->setType(ProgressTimer::Type::RADIAL);
        timer->setReverseDirection(reverse);
        timer->setPercentage(100.0f);
    }
    return timer;
}

}  // namespace

TransitionProgress* TransitionProgress::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionProgress(), duration, scene);
}

// Releases the reference onEnter took on the texture; there is none if the transition never got as
// far as a picture.
TransitionProgress::~TransitionProgress() {
    if (picture != nullptr) {
        picture->release();
    }
}

// Having no timer makes onEnter finish at once, so a sweep is seen only from a subclass that
// overrides this.
ProgressTimer* TransitionProgress::progressTimerNodeWithRenderTexture(RenderTexture*) { return nullptr; }

void TransitionProgress::setupTransition() {
    sceneToBeModified = outScene;
    from = 100.0f;
    to = 0.0f;
}

// Expects a texture that is not null, which onEnter checks before asking for a timer. The sprite
// is flipped because a render texture's rows run bottom to top, and the picture would otherwise be
// upside down.
ProgressTimer* TransitionProgress::centredTimer(RenderTexture* texture) const {
    ProgressTimer* timer = ProgressTimer::create(texture->getSprite());
    if (timer != nullptr) {
        const Size size = Director::getInstance()->getWinSize();
        timer->getSprite()->setFlippedY(true);
        timer->setPosition(size.width / 2, size.height / 2);
        timer->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    return timer;
}

void TransitionProgress::onEnter() {
    TransitionScene::onEnter();
    // Must come before the drawing and the action below, which read sceneToBeModified, from and
    // to.
    setupTransition();
    const Size size = Director::getInstance()->getWinSize();
    RenderTexture* texture =
        RenderTexture::create(static_cast<int32_t>(size.width), static_cast<int32_t>(size.height), 2, 0);
    ProgressTimer* node = texture != nullptr ? progressTimerNodeWithRenderTexture(texture) : nullptr;
    if (node == nullptr) {
        // Nothing to sweep: the in scene takes over at once, and input with it.
        hideOutShowIn();
        finish();
        return;
    }
    // Drops the picture of an earlier entry, so entering again does not leak it.
    if (picture != nullptr) {
        picture->release();
    }
    picture = texture;
    picture->retain();
    texture->getSprite()->setAnchorPoint(Vec2(0.5f, 0.5f));
    texture->setPosition(size.width / 2, size.height / 2);
    texture->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Cleared to opaque black, so parts the scene leaves empty still cover the scene beneath
    // during the sweep.
    texture->beginWithClear(0, 0, 0, 1);
    sceneToBeModified->visit();
    texture->end();
    // Done only after the picture is taken, since a hidden scene would draw nothing into it. When
    // the in scene is the one pictured, the out scene stays visible for the picture to grow over.
    if (sceneToBeModified == outScene) {
        hideOutShowIn();
    }
    node->runAction(
        Sequence::create(ProgressFromTo::create(duration, from, to), CallFunc::create([this] { finish(); })));
    addChild(node, 2, kTransitionProgressTag);
}

void TransitionProgress::onExit() {
    // The tag matches the one given in addChild, and cleanup is requested so the timer's action
    // stops with it.
    removeChildByTag(kTransitionProgressTag, true);
    TransitionScene::onExit();
}

TransitionProgressRadialCCW* TransitionProgressRadialCCW::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionProgressRadialCCW(), duration, scene);
}

ProgressTimer* TransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return radial(centredTimer(texture), false);
}

TransitionProgressRadialCW* TransitionProgressRadialCW::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionProgressRadialCW(), duration, scene);
}

ProgressTimer* TransitionProgressRadialCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return radial(centredTimer(texture), true);
}

TransitionProgressHorizontal* TransitionProgressHorizontal::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionProgressHorizontal(), duration, scene);
}

ProgressTimer* TransitionProgressHorizontal::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // The rate lets only the width change, and the midpoint keeps the remaining picture against
    // the right edge.
    return bar(centredTimer(texture), Vec2(1, 0), Vec2(1, 0), 100.0f);
}

TransitionProgressVertical* TransitionProgressVertical::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionProgressVertical(), duration, scene);
}

ProgressTimer* TransitionProgressVertical::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return bar(centredTimer(texture), Vec2(0, 0), Vec2(0, 1), 100.0f);
}

TransitionProgressInOut* TransitionProgressInOut::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionProgressInOut(), duration, scene);
}

// Starts at 0 to match the from value set below, so the in scene's picture is not shown whole
// before the action's first step.
ProgressTimer* TransitionProgressInOut::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return bar(centredTimer(texture), Vec2(0.5f, 0.5f), Vec2(1, 1), 0.0f);
}

void TransitionProgressInOut::setupTransition() {
    sceneToBeModified = inScene;
    from = 0.0f;
    to = 100.0f;
}

TransitionProgressOutIn* TransitionProgressOutIn::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionProgressOutIn(), duration, scene);
}

// Keeps the inherited setup, so the out scene's picture shrinks on both axes into the centre, from
// 100 to 0.
ProgressTimer* TransitionProgressOutIn::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return bar(centredTimer(texture), Vec2(0.5f, 0.5f), Vec2(1, 1), 100.0f);
}

}  // namespace mirel2d
