/*
 * Turns an animation's frame delays into start times within one loop and uses them to change a
 * sprite's picture as progress runs from 0 to 1. Setting up computes the start times; starting
 * rewinds the counters and, if the animation asks for it, remembers the sprite's current frame.
 * Each update resumes at nextFrame, so a frame already shown in a loop is not set again. Stopping
 * puts the remembered frame back.
 */
#include "engine/mirel2d/mirel/actions/animate.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"

namespace mirel2d {

Animate* Animate::create(Animation* animation) {
    return autoreleasedIfInitialised(new (std::nothrow) Animate(),
                                     [animation](Animate* made) { return made->initFromAnimation(animation); });
}

Animate::~Animate() {
    replaceRetained<Animation>(&animation, nullptr);
    replaceRetained<SpriteFrame>(&originalFrame, nullptr);
    replaceRetained<EventCustom>(&frameDisplayedEvent, nullptr);
}

size_t Animate::GetMemSize() const { return sizeof(Animate) + splitTimes.capacity() * sizeof(float); }

bool Animate::initFromAnimation(Animation* played) {
    if (played == nullptr) {
        return false;
    }
    float single = played->getDuration();
    initWithDuration(single * static_cast<float>(played->getLoops()));
    nextFrame = 0;
    setAnimation(played);
    replaceRetained<SpriteFrame>(&originalFrame, nullptr);
    executedLoops = 0;
    const Vector<AnimationFrame*>& frames = played->getFrames();
    splitTimes.clear();
    splitTimes.reserve(frames.size());
    // Starts are fractions of one loop, and each frame's own delay only moves the frames after it.
    // Delays of 1, 2 and 1 units, 4 in total, over a 2 second loop give a unit of 0.5 seconds and
    // starts of 0, 0.25 and 0.75.
    float unit = single / played->getTotalDelayUnits();
    float accumulated = 0.0f;
    for (AnimationFrame* frame : frames) {
        splitTimes.push_back(unit * accumulated / single);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

void Animate::setAnimation(Animation* value) { replaceRetained(&animation, value); }

void Animate::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite == nullptr) {
        logWithLevel(0, "Animate: the target %p is not a Sprite; no frame is shown", static_cast<void*>(node));
    }
    // Drops the frame kept by an earlier run, so that stop cannot put back a picture from before
    // this start.
    replaceRetained<SpriteFrame>(&originalFrame, nullptr);
    if (sprite != nullptr && animation->getRestoreOriginalFrame()) {
        replaceRetained(&originalFrame, sprite->getSpriteFrame());
    }
    nextFrame = 0;
    executedLoops = 0;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (animation->getRestoreOriginalFrame() && sprite != nullptr) {
        sprite->setSpriteFrame(originalFrame);
    }
    // The base stop comes last, so that target is still the sprite while its frame is put back.
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite == nullptr) {
        return;
    }
    // At exactly 1 the rest of the last loop's frames are shown.
    if (t < 1.0f) {
        // Progress covers all loops together. With 3 loops, t = 0.5 becomes 1.5: loop 1 begins,
        // the frames restart from the first, and fmod leaves 0.5 as the place within that loop.
        t *= static_cast<float>(animation->getLoops());
        auto loopNumber = static_cast<uint32_t>(t);
        if (loopNumber > executedLoops) {
            nextFrame = 0;
            ++executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    const Vector<AnimationFrame*>& frames = animation->getFrames();
    // setAnimation does not recompute splitTimes, so the two lists can differ in length; the loop
    // ends with the shorter one.
    for (size_t i = static_cast<size_t>(nextFrame); i < frames.size() && i < splitTimes.size(); ++i) {
        // The negated test also ends the loop when the start is not a number; a plain "greater
        // than t" would be false there and let the frame through.
        if (!(splitTimes[i] <= t)) {
            break;
        }
        AnimationFrame* frame = frames.at(i);
        sprite->setSpriteFrame(frame->getSpriteFrame());
        nextFrame = static_cast<int32_t>(i) + 1;
        if (!frame->getUserInfo().empty()) {
            announce(frame);
        }
    }
}

// The event and its info record are reused for each announcement. A listener must take what it
// needs during the dispatch, because the next announced frame overwrites the record.
void Animate::announce(const AnimationFrame* frame) {
    if (frameDisplayedEvent == nullptr) {
        frameDisplayedEvent = new EventCustom(kFrameDisplayedEvent);
    }
    frameDisplayedEventInfo.target = target;
    frameDisplayedEventInfo.userInfo = &frame->getUserInfo();
    frameDisplayedEvent->setUserData(&frameDisplayedEventInfo);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(frameDisplayedEvent);
}

Animate* Animate::reverse() const {
    Vector<AnimationFrame*> reversed;
    const Vector<AnimationFrame*>& frames = animation->getFrames();
    reversed.reserve(frames.size());
    // The iterator steps back before it is read, since end() lies past the last frame; an empty
    // list skips the loop.
    for (auto it = frames.end(); it != frames.begin();) {
        AnimationFrame* copy = (*--it)->clone();
        if (copy != nullptr) {
            reversed.pushBack(copy);
        }
    }
    Animation* backwards = Animation::create(reversed, animation->getDelayPerUnit(), animation->getLoops());
    if (backwards == nullptr) {
        return nullptr;
    }
    backwards->setRestoreOriginalFrame(animation->getRestoreOriginalFrame());
    return create(backwards);
}

Animate* Animate::clone() const { return create(animation->clone()); }

}  // namespace mirel2d
