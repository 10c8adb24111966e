/*
 * Replaces one scene with another, either through a solid colour or by blending pictures of the
 * two. Both transitions build a layer under a shared tag when they enter, let an action sequence
 * drive the change, and remove the layer by that tag when they exit. The sequences call
 * hideOutShowIn before finish, so the scenes have been swapped by the time the transition ends.
 */
#include "engine/mirel2d/mirel/actions/transition_fade.h"

#include <new>
#include <utility>

#include "engine/mirel2d/mirel/actions/action_fade_tint.h"
#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/render_texture.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d {

namespace {

// The in scene's picture is added: one and one.
constexpr BlendFunc kAdded{2, 2};

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return autoreleasedIfInitialised(new (std::nothrow) TransitionFade(), [&](TransitionFade* transition) {
        return transition->initWithDuration(duration, scene, color);
    });
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B(0, 0, 0));
}

bool TransitionFade::initWithDuration(float seconds, Scene* scene, const Color3B& value) {
    if (!TransitionScene::initWithDuration(seconds, scene)) {
        return false;
    }
    // Alpha starts at 0, so the layer is transparent until FadeIn raises it.
    color = Color4B(value.r, value.g, value.b, 0);
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    LayerColor* layer = LayerColor::create(color);
    inScene->setVisible(false);
    addChild(layer, 2, kTransitionFadeTag);
    // The scenes change places between the two fades, while the colour covers them. With a
    // duration of 1 second the layer is opaque at 0.5, the swap happens there, and the remaining
    // half uncovers the in scene. The callbacks hold a plain pointer to this transition, which
    // must outlive the sequence.
    layer->runAction(Sequence::create(FadeIn::create(duration / 2), CallFunc::create([this] { hideOutShowIn(); }),
                                      FadeOut::create(duration / 2), CallFunc::create([this] { finish(); })));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kTransitionFadeTag, false);
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return initialised(new (std::nothrow) TransitionCrossFade(), duration, scene);
}

void TransitionCrossFade::onEnter() {
    TransitionScene::onEnter();
    const Size size = Director::getInstance()->getWinSize();
    const auto width = static_cast<int32_t>(size.width);
    const auto height = static_cast<int32_t>(size.height);
    RenderTexture* inTexture = RenderTexture::create(width, height, 2, 0);
    RenderTexture* outTexture = RenderTexture::create(width, height, 2, 0);
    if (inTexture == nullptr || outTexture == nullptr) {
        // Nothing to fade: the in scene takes over at once, and input with it.
        hideOutShowIn();
        finish();
        return;
    }
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    // Each scene is drawn once into its own texture between begin and end, so the fade works on
    // two still pictures; what changes in a scene afterwards does not show in them. The anchors
    // and the position centre each picture in the window.
    for (auto [texture, scene] : {std::pair{inTexture, inScene}, std::pair{outTexture, outScene}}) {
        texture->getSprite()->setAnchorPoint(Vec2(0.5f, 0.5f));
        texture->setPosition(size.width / 2, size.height / 2);
        texture->setAnchorPoint(Vec2(0.5f, 0.5f));
        texture->begin();
        scene->visit();
        texture->end();
        texture->getSprite()->setOpacity(255);
        layer->addChild(texture);
    }
    inTexture->getSprite()->setBlendFunc(kAdded);
    outTexture->getSprite()->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Only the out picture fades, from 255 to 0 over the whole duration, while the in picture
    // keeps its full opacity. The swap and the finish follow once the out picture is gone.
    outTexture->getSprite()->runAction(Sequence::create(FadeTo::create(duration, 0),
                                                        CallFunc::create([this] { hideOutShowIn(); }),
                                                        CallFunc::create([this] { finish(); })));
    addChild(layer, 2, kTransitionFadeTag);
}

void TransitionCrossFade::onExit() {
    // When a texture could not be created, onEnter returned before adding the layer, so no child
    // was added under this tag.
    removeChildByTag(kTransitionFadeTag, false);
    TransitionScene::onExit();
}

}  // namespace mirel2d
