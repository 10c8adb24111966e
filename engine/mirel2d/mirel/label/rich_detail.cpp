/*
 * Backs a picture atom with a sprite and keeps the two in step: moving or scaling the atom does
 * the same to the sprite. The atom holds its own reference from construction to destruction,
 * independent of the label's child list.
 */
#include "engine/mirel2d/mirel/label/rich_detail.h"

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d::RichDetail {

AtomImage::AtomImage(const std::string& name) : AtomBase(AtomKind::IMAGE), file(name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(file)) {
        sprite = Sprite::createWithSpriteFrame(frame);
    } else if (TextureCache* textures = Director::getInstance()->getTextureCache();
               textures != nullptr && textures->getTextureForKey(file) != nullptr) {
        sprite = Sprite::create(file);
    }
    if (sprite == nullptr) {
        return;
    }
    sprite->retain();
    // With the top left as anchor, the atom's position is the picture's upper left corner.
    sprite->setAnchorPoint(Vec2(0.0f, 1.0f));
    size = sprite->getContentSize();
}

// The sprite's emote animation would otherwise keep it alive in the action manager after the
// label that showed it has gone.
AtomImage::~AtomImage() {
    if (sprite != nullptr) {
        sprite->stopAllActions();
        sprite->release();
    }
}

void AtomImage::setPositionX(float x) {
    AtomBase::setPositionX(x);
    if (sprite != nullptr) {
        sprite->setPositionX(x);
    }
}

void AtomImage::setPositionY(float y) {
    // addPositionY also ends up here, so shifting a finished layout moves the sprite too.
    AtomBase::setPositionY(y);
    if (sprite != nullptr) {
        sprite->setPositionY(y);
    }
}

void AtomImage::setImageScale(float scale) {
    if (sprite == nullptr) {
        return;
    }
    sprite->setScale(scale);
    // Computed from the unscaled content size, so repeated calls do not compound: 40 x 20 at 0.5
    // gives 20 x 10, and a later 0.25 gives 10 x 5.
    const Size& content = sprite->getContentSize();
    size = Size(content.width * scale, content.height * scale);
}

}  // namespace mirel2d::RichDetail
