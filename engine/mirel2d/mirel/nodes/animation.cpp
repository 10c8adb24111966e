/*
 * Builds frame animations: an AnimationFrame pairs a retained sprite frame with a length in delay
 * units, and an Animation lists such frames with the seconds per unit. The create functions run an
 * init method on a new object and return it autoreleased. Sprite frames, files and textures all
 * end up in addSpriteFrame, which keeps the list and the running unit total in step.
 */
#include "engine/mirel2d/mirel/nodes/animation.h"

#include <new>

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    return autoreleasedIfInitialised(new (std::nothrow) AnimationFrame(), [&](AnimationFrame* made) {
        return made->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
    });
}

AnimationFrame::~AnimationFrame() {
    logWithLevel(20, "deallocing AnimationFrame: %p", static_cast<void*>(this));
    // Setting null gives up the reference that replaceRetained took on the sprite frame.
    setSpriteFrame(nullptr);
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* frame, float units, const ValueMap& info) {
    setSpriteFrame(frame);
    delayUnits = units;
    // Copying is skipped when the caller passes this frame's own map back in.
    if (&info != &userInfo) {
        userInfo = info;
    }
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) { replaceRetained(&spriteFrame, frame); }

AnimationFrame* AnimationFrame::clone() const {
    // A frame without a sprite frame can be cloned too; the copy then has none either.
    return create(spriteFrame != nullptr ? spriteFrame->clone() : nullptr, delayUnits, userInfo);
}

Animation* Animation::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Animation(), [](Animation* made) { return made->init(); });
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, uint32_t loops) {
    return autoreleasedIfInitialised(new (std::nothrow) Animation(), [&](Animation* made) {
        return made->initFromAnimationFrames(frames, delayPerUnit, loops);
    });
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, uint32_t loops) {
    return autoreleasedIfInitialised(new (std::nothrow) Animation(),
                                     [&](Animation* made) { return made->initFromSpriteFrames(frames, delay, loops); });
}

Animation::~Animation() { logWithLevel(20, "deallocing Animation: %p", static_cast<void*>(this)); }

// Gives a valid animation with no frames that plays once; without this call the loop count would
// stay at its default of 0.
bool Animation::init() { return initFromSpriteFrames(Vector<SpriteFrame*>(), 0.0f, 1); }

bool Animation::initFromAnimationFrames(const Vector<AnimationFrame*>& list, float seconds, uint32_t count) {
    delayPerUnit = seconds;
    loops = count;
    frames = list;
    // Frames may have different lengths, so their units are summed. For a new animation, frames of
    // 1, 2 and 1 units give 4, and at 0.5 seconds per unit getDuration returns 2 seconds.
    for (AnimationFrame* frame : frames) {
        totalDelayUnits += frame->getDelayUnits();
    }
    return true;
}

bool Animation::initFromSpriteFrames(const Vector<SpriteFrame*>& list, float seconds, uint32_t count) {
    delayPerUnit = seconds;
    loops = count;
    for (SpriteFrame* frame : list) {
        addSpriteFrame(frame);
    }
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.0f, ValueMap());
    // The total grows only when a frame was really added, so a failed allocation leaves both list
    // and total as they were.
    if (animationFrame != nullptr) {
        frames.pushBack(animationFrame);
        totalDelayUnits += 1.0f;
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (texture == nullptr) {
        return;
    }
    // The rectangle starts at the origin and spans the texture's content size, so the frame shows
    // the whole picture.
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(0.0f, 0.0f), texture->getContentSize())));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Animation* Animation::clone() const {
    // The copy gets its own list of the same frame objects and sums their delay units afresh, so
    // its total reflects the lengths the frames have now.
    Animation* copy = create(frames, delayPerUnit, loops);
    if (copy != nullptr) {
        // No create function takes this setting, so it has to be carried over by hand.
        copy->setRestoreOriginalFrame(restoreOriginalFrame);
    }
    return copy;
}

}  // namespace mirel2d
