/*
 * Builds an endless frame animation on a sprite, asking the caller's function for picture names
 * from 0 upwards. Each name is tried first as a picture of its own through the texture cache and
 * then as a named frame in the sprite-frame cache.
 */
#include "engine/mirel2d/mirel/label/emote_animation.h"

#include "engine/mirel2d/mirel/actions/action_repeat.h"
#include "engine/mirel2d/mirel/actions/animate.h"
#include "engine/mirel2d/mirel/nodes/animation.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {
namespace {

constexpr int32_t kEmoteFrames = 10;
constexpr float kEmoteFrameSeconds = 0.15f;

SpriteFrame* FrameNamed(const std::string& name) {
    if (TextureCache* textures = Director::getInstance()->getTextureCache()) {
        if (Texture2D* texture = textures->addImage(name)) {
            const Size content = texture->getContentSize();
            // A picture of its own is used whole, so the frame spans the full content size.
            return SpriteFrame::createWithTexture(texture, Rect(0.0f, 0.0f, content.width, content.height));
        }
    }
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

}  // namespace

void runEmoteAnimation(Sprite* sprite, const std::function<std::string(int32_t frame)>& frameName) {
    Vector<SpriteFrame*> frames;
    for (int32_t i = 0; i < kEmoteFrames; ++i) {
        SpriteFrame* frame = FrameNamed(frameName(i));
        // A gap ends the list: with pictures 0, 1 and 3 only 0 and 1 are shown.
        if (frame == nullptr) {
            break;
        }
        frames.pushBack(frame);
    }
    sprite->runAction(
        RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, kEmoteFrameSeconds))));
}

}  // namespace mirel2d
