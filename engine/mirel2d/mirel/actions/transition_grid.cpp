/*
 * Plays grid effects on scenes by drawing them through node grids that the transition retains
 * itself. On entry a proxy gets a scene as its target and runs a sequence of the effect, finish
 * and StopGrid; on exit the target is cleared again. The proxies are not added as children, so
 * entering, leaving and visiting them is forwarded by hand. If a proxy could not be made, the
 * transition finishes at once. Variants mostly replace just the action that a shared onEnter runs.
 */
#include "engine/mirel2d/mirel/actions/transition_grid.h"

#include <new>

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_grid.h"
#include "engine/mirel2d/mirel/actions/action_grid3d.h"
#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_reverse_targeted.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/actions/action_tiled_grid.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node_grid.h"

namespace mirel2d {

namespace {

// A retained node grid, or null.
NodeGrid* madeProxy() {
    NodeGrid* grid = NodeGrid::create();
    if (grid != nullptr) {
        grid->retain();
    }
    return grid;
}

// A null node is skipped, because draw can still be called on a transition whose proxy could not
// be made.
void visitEither(Node* node, IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    if (node != nullptr) {
        node->visit(renderer, transform, flags);
    }
}

}  // namespace

TransitionGridProxyScene::TransitionGridProxyScene() : proxy(madeProxy()) {}

// Balances the retain taken in madeProxy; the proxy lives as long as the transition, across
// onEnter and onExit.
TransitionGridProxyScene::~TransitionGridProxyScene() {
    if (proxy != nullptr) {
        proxy->release();
    }
}

Size TransitionGridProxyScene::tilesForWindow() {
    const Size size = Director::getInstance()->getWinSize();
    // The column count follows the aspect ratio, truncated to a whole number: 1280 by 720 gives 12
    // * 1.78 = 21.3, so 21 by 12 tiles. A window of zero height counts as square and gets 12 by 12
    // instead of dividing by zero.
    const float aspect = size.height > 0.0f ? size.width / size.height : 1.0f;
    return Size(static_cast<float>(static_cast<int32_t>(12.0f * aspect)), 12.0f);
}

// Needs a proxy that is not null; each onEnter that calls this tests for that first. Entering the
// proxy here is paired with its onExit in the transition's own onExit.
void TransitionGridProxyScene::showOutThroughProxy() {
    proxy->setTarget(outScene);
    proxy->onEnter();
}

void TransitionGridProxyScene::onExit() {
    if (proxy != nullptr) {
        proxy->setTarget(nullptr);
        proxy->onExit();
    }
    TransitionScene::onExit();
}

// Whatever is visited later lands on top, so inSceneOnTop picks the order. The proxy stands for
// the out scene here, which is why outScene itself is not visited.
void TransitionGridProxyScene::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    if (inSceneOnTop) {
        visitEither(proxy, renderer, transform, flags);
        inScene->visit(renderer, transform, flags);
    } else {
        inScene->visit(renderer, transform, flags);
        visitEither(proxy, renderer, transform, flags);
    }
}

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionTurnOffTiles(), duration, scene);
}

void TransitionTurnOffTiles::onEnter() {
    TransitionScene::onEnter();
    if (proxy == nullptr) {
        finish();
        return;
    }
    showOutThroughProxy();
    // The tile action covers the whole duration; finish follows it and StopGrid comes last, after
    // the effect has run.
    proxy->runAction(Sequence::create(easeActionWithAction(TurnOffTiles::create(duration, tilesForWindow())),
                                      CallFunc::create([this] { finish(); }), StopGrid::create()));
}

TransitionSplitCols* TransitionSplitCols::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionSplitCols(), duration, scene);
}

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return EaseInOut::create(action, 3.0f);
}

// Half the duration, because onEnter plays the split forwards and then reversed: a transition of 1
// second splits for 0.5 and joins for 0.5.
ActionInterval* TransitionSplitCols::action() { return SplitCols::create(duration / 2, 3); }

void TransitionSplitCols::switchTargetToInscene() { proxy->setTarget(inScene); }

// The target changes between the split and its reverse, when the out scene's strips are fully
// apart, so the swap is not seen. The ease wraps the pair as a whole, not each half. Subclasses
// change the strips by overriding action alone.
void TransitionSplitCols::onEnter() {
    TransitionScene::onEnter();
    if (proxy == nullptr) {
        finish();
        return;
    }
    showOutThroughProxy();
    ActionInterval* split = action();
    Sequence* both = Sequence::create(split, CallFunc::create([this] { switchTargetToInscene(); }), split->reverse());
    proxy->runAction(
        Sequence::create(easeActionWithAction(both), CallFunc::create([this] { finish(); }), StopGrid::create()));
}

// The in scene is not visited directly as in the base draw: it would show behind the parting
// strips and be drawn twice once the proxy targets it.
void TransitionSplitCols::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    visitEither(proxy, renderer, transform, flags);
}

TransitionSplitRows* TransitionSplitRows::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionSplitRows(), duration, scene);
}

ActionInterval* TransitionSplitRows::action() { return SplitRows::create(duration / 2, 3); }

TransitionFadeTR* TransitionFadeTR::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionFadeTR(), duration, scene);
}

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(duration, size); }

// Shared by the fade variants: they override actionWithSize to choose the direction and inherit
// the proxy handling, the tile count and the finish from here.
void TransitionFadeTR::onEnter() {
    TransitionScene::onEnter();
    if (proxy == nullptr) {
        finish();
        return;
    }
    showOutThroughProxy();
    proxy->runAction(Sequence::create(easeActionWithAction(actionWithSize(tilesForWindow())),
                                      CallFunc::create([this] { finish(); }), StopGrid::create()));
}

TransitionFadeBL* TransitionFadeBL::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionFadeBL(), duration, scene);
}

ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(duration, size); }

TransitionFadeUp* TransitionFadeUp::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionFadeUp(), duration, scene);
}

ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(duration, size); }

TransitionFadeDown* TransitionFadeDown::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionFadeDown(), duration, scene);
}

ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(duration, size);
}

// Both scenes go through a grid of their own, so the page can curl on either one, depending on the
// direction.
TransitionPageTurn::TransitionPageTurn() : inProxy(madeProxy()), outProxy(madeProxy()) {}

TransitionPageTurn::~TransitionPageTurn() {
    for (NodeGrid* grid : {inProxy, outProxy}) {
        if (grid != nullptr) {
            grid->release();
        }
    }
}

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    return autoreleasedIfInitialised(new (std::nothrow) TransitionPageTurn(), [&](TransitionPageTurn* transition) {
        return transition->initWithDuration(duration, scene, backwards);
    });
}

bool TransitionPageTurn::initWithDuration(float seconds, Scene* scene, bool backwards) {
    // Stored before the base initialisation because sceneOrder reads it to decide which scene is
    // on top.
    back = backwards;
    return TransitionScene::initWithDuration(seconds, scene);
}

// Backwards plays the same page turn in reversed time, so the page ends flat instead of curled
// away.
ActionInterval* TransitionPageTurn::actionWithSize(const Size& size) {
    PageTurn3D* turn = PageTurn3D::create(duration, size);
    return back ? static_cast<ActionInterval*>(ReverseTime::create(turn)) : turn;
}

void TransitionPageTurn::onEnter() {
    TransitionScene::onEnter();
    if (inProxy == nullptr || outProxy == nullptr) {
        finish();
        return;
    }
    inProxy->setTarget(inScene);
    outProxy->setTarget(outScene);
    inProxy->onEnter();
    outProxy->onEnter();
    const Size size = Director::getInstance()->getWinSize();
    // The finer division runs along the longer side: 16 by 12 for a landscape window, 12 by 16 for
    // a portrait or square one.
    ActionInterval* turn = actionWithSize(size.width > size.height ? Size(16, 12) : Size(12, 16));
    if (!back) {
        outProxy->runAction(Sequence::create(turn, CallFunc::create([this] { finish(); }), StopGrid::create()));
    } else {
        // Hidden until the sequence's first step shows it, so the in scene does not appear flat on
        // top before the reversed turn has begun.
        inProxy->setVisible(false);
        inProxy->runAction(
            Sequence::create(Show::create(), turn, CallFunc::create([this] { finish(); }), StopGrid::create()));
    }
}

void TransitionPageTurn::onExit() {
    // The same test as in onEnter: unless both proxies exist, neither was given a target or
    // entered, so there is nothing to undo.
    if (inProxy != nullptr && outProxy != nullptr) {
        inProxy->setTarget(nullptr);
        outProxy->setTarget(nullptr);
        outProxy->onExit();
        inProxy->onExit();
    }
    TransitionScene::onExit();
}

void TransitionPageTurn::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    // The proxy visited second covers the first. Backwards that is the in scene's page coming
    // down; forwards it is the out scene's page leaving.
    NodeGrid* first = inSceneOnTop ? outProxy : inProxy;
    NodeGrid* second = inSceneOnTop ? inProxy : outProxy;
    visitEither(first, renderer, transform, flags);
    visitEither(second, renderer, transform, flags);
}

}  // namespace mirel2d
