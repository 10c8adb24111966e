/*
 * Runs the playback of one armature's movements: play looks up a movement by name, works out its
 * timing and rebuilds the list of tweens from the bones that have frames in it. Each update then
 * advances the player's own clock, steps the listed tweens and delivers the queued events, in that
 * order. When a pass of the clock ends, handleProgress moves the loop state on, queues the
 * movement event and, while a list of movements is being played, starts the next one. Changes to
 * the tween list go with a step of tweenListVersion, by which holders of state derived from the
 * list can tell that it is out of date.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"

namespace mirelstudio {

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) ArmatureAnimation(),
                                              [armature](ArmatureAnimation* player) { return player->init(armature); });
}

// Only the animation data and the user object are held here. The armature is a weak link, since it
// holds this player and a strong link back would keep both alive.
ArmatureAnimation::~ArmatureAnimation() {
    mirel2d::replaceRetained<AnimationData>(&animationData, nullptr);
    mirel2d::replaceRetained<mirel2d::Ref>(&userObject, nullptr);
}

bool ArmatureAnimation::init(Armature* owner) {
    armature = owner;
    tweenList.clear();
    ++tweenListVersion;
    return true;
}

void ArmatureAnimation::setSpeedScale(float speed) {
    if (speed == speedScale) {
        return;
    }
    speedScale = speed;
    // The movement's own scale multiplies the player's: a speed of 2 on a movement with scale 0.5
    // gives 1. Without a movement the speed stands alone until play works the product out again.
    processScale = movementData != nullptr ? speedScale * movementData->scale : speedScale;
    if (armature == nullptr) {
        return;
    }
    for (const auto& entry : armature->getBoneDic()) {
        Bone* bone = entry.second;
        bone->getTween()->setProcessScale(processScale);
        if (Armature* child = bone->getChildArmature()) {
            // The child takes the product as its speed and multiplies it by its own movement's
            // scale, so scales accumulate down nested armatures.
            child->getAnimation()->setSpeedScale(processScale);
        }
    }
}

void ArmatureAnimation::pause() {
    for (Tween* tween : tweenList) {
        tween->pause();
    }
    ProcessBase::pause();
}

void ArmatureAnimation::resume() {
    for (Tween* tween : tweenList) {
        tween->resume();
    }
    ProcessBase::resume();
}

// Clearing the list means that a later resume finds no tweens to wake; it takes a new play to fill
// the list again.
void ArmatureAnimation::stop() {
    for (Tween* tween : tweenList) {
        tween->stop();
    }
    tweenList.clear();
    ++tweenListVersion;
    ProcessBase::stop();
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    // The armature it was made for went first (a script gave the animation to another one).
    if (armature == nullptr) {
        return;
    }
    MovementData* movement = animationData != nullptr ? animationData->getMovement(animationName) : nullptr;
    if (movement == nullptr) {
        mirel2d::logWithLevel(0, "Armature %s has no movement %s: the current one goes on", armature->getName().c_str(),
                              animationName.c_str());
        return;
    }
    movementData = movement;
    rawDuration = movementData->duration;
    movementID = animationName;
    processScale = movementData->scale * speedScale;
    // Only -1 asks for the movement's own value here, while any negative loop does so below.
    if (durationTo == -1) {
        durationTo = movementData->durationTo;
    }
    // A durationTween of 0 means one pass at the raw length: with a duration of 30 it gives 30
    // frames.
    const int tweenFrames = movementData->durationTween == 0 ? rawDuration : movementData->durationTween;
    const int easing = movementData->tweenEasing;
    if (loop < 0) {
        loop = movementData->loop ? 1 : 0;
    }
    // A movement started directly ends list playback. playNextInList also comes through here, so
    // it sets the flag again after its call.
    onMovementList = false;
    ProcessBase::play(durationTo, tweenFrames, loop, easing);
    // A movement of zero duration is a single frame whatever loop says, and completes the first
    // time progress reaches 1.
    if (rawDuration == 0) {
        loopType = SINGLE_FRAME;
    } else {
        durationTween = tweenFrames;
        loopType = loop != 0 ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
    }

    tweenList.clear();
    ++tweenListVersion;
    for (const auto& entry : armature->getBoneDic()) {
        Bone* bone = entry.second;
        MovementBoneData* track = movementData->getMovementBoneData(bone->getName());
        Tween* tween = bone->getTween();
        if (track != nullptr && !track->frames.empty()) {
            tweenList.pushBack(tween);
            ++tweenListVersion;
            // Written into the movement's own track, not into a copy.
            track->duration = static_cast<float>(movementData->duration);
            tween->play(track, durationTo, tweenFrames, loop, easing);
            tween->setProcessScale(processScale);
            if (Armature* child = bone->getChildArmature()) {
                child->getAnimation()->setSpeedScale(processScale);
            }
        } else if (!bone->isIgnoreMovementBoneData()) {
            // A bone without frames in this movement is switched to display index -1 and its tween
            // stopped, so the previous movement does not linger on it. A bone that ignores
            // movement data keeps its display, and its tween is left off the list but not stopped.
            bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
            tween->stop();
        }
    }
    // An update of zero time applies the new movement now instead of at the next frame.
    armature->update(0);
}

const std::string& ArmatureAnimation::movementNameAt(int index) const {
    // Stands in when there is no animation data, so that every index is out of range and throws.
    // It is static because the names are bound by reference.
    static const std::vector<std::string> none;
    const std::vector<std::string>& names = animationData != nullptr ? animationData->movementNames : none;
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        throw std::out_of_range("invalid vector<T> subscript");
    }
    return names[static_cast<size_t>(index)];
}

void ArmatureAnimation::playByIndex(int animationIndex, int durationTo, int loop) {
    playWithIndex(animationIndex, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    play(movementNameAt(animationIndex), durationTo, loop);
}

// Here loop repeats the whole list; the single movements are played without looping, or the first
// would never complete and hand over to the second.
void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    movementList = movementNames;
    movementIndex = 0;
    movementListLoop = loop;
    movementListDurationTo = durationTo;
    onMovementList = true;
    playNextInList();
}

// All the indexes are resolved first, so a bad one throws before the current list or movement is
// touched.
void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    for (int index : movementIndexes) {
        names.push_back(movementNameAt(index));
    }
    playWithNames(names, durationTo, loop);
}

void ArmatureAnimation::playNextInList() {
    // An empty list, looping or not, plays nothing.
    if (!onMovementList || movementList.empty()) {
        return;
    }
    if (movementListLoop) {
        // A copy, because play takes the name by reference and must not depend on an element of a
        // list that could be replaced meanwhile.
        const std::string name = movementList[movementIndex];
        play(name, movementListDurationTo, 0);
        // Wraps around: in a list of 3, index 2 is followed by 0. The index moves on even when
        // play did not know the name.
        movementIndex = (movementIndex + 1) % movementList.size();
    } else if (movementIndex < movementList.size()) {
        const std::string name = movementList[movementIndex];
        play(name, movementListDurationTo, 0);
        ++movementIndex;
    }
    onMovementList = true;
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (armature == nullptr || movementData == nullptr || frameIndex < 0 || frameIndex >= movementData->duration) {
        mirel2d::logWithLevel(0, "Please ensure you have played a movement, and the frameIndex is in the range.");
        return;
    }
    // Frame events are muted for the jump, including the armature's update below. The earlier
    // value is put back rather than false, since a frame event callback, during which the flag is
    // already set, may call this.
    const bool ignoring = ignoreFrameEvent;
    ignoreFrameEvent = true;
    paused = false;
    completed = false;
    playing = true;
    seekFrame(frameIndex);
    // Frame 5 of a movement of 11 frames is 5 / 10 = 0.5. A one-frame movement would divide by
    // zero, hence the 0.
    currentPercent =
        movementData->duration > 1 ? static_cast<float>(currentFrameIndex / (movementData->duration - 1.0)) : 0.0f;
    currentFrame = static_cast<float>(nextFrameIndex) * currentPercent;
    for (Tween* tween : tweenList) {
        tween->gotoAndPlay(frameIndex);
    }
    armature->update(0);
    ignoreFrameEvent = ignoring;
}

// The pause comes last because gotoAndPlay clears the paused flag. A refused frame index still
// pauses the player.
void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

ssize_t ArmatureAnimation::getMovementCount() const {
    return animationData != nullptr ? animationData->getMovementCount() : 0;
}

std::string ArmatureAnimation::getCurrentMovementID() const { return completed ? std::string() : movementID; }

void ArmatureAnimation::setAnimationData(AnimationData* data) { mirel2d::replaceRetained(&animationData, data); }

void ArmatureAnimation::setUserObject(mirel2d::Ref* object) { mirel2d::replaceRetained(&userObject, object); }

void ArmatureAnimation::setMovementEventCallFunc(
    std::function<void(Armature*, MovementEventType, const std::string&)> listener) {
    movementEventListener = std::move(listener);
}

void ArmatureAnimation::setFrameEventCallFunc(std::function<void(Bone*, const std::string&, int, int)> listener) {
    frameEventListener = std::move(listener);
}

// The target is kept as a plain pointer and not retained, so it must outlive its registration. It
// does not replace a listener function: with both set, both are called, the target first.
void ArmatureAnimation::setMovementEventCallFunc(mirel2d::Ref* target, SEL_MovementEventCallFunc selector) {
    movementEventTarget = target;
    movementEventSelector = selector;
}

void ArmatureAnimation::setFrameEventCallFunc(mirel2d::Ref* target, SEL_FrameEventCallFunc selector) {
    frameEventTarget = target;
    frameEventSelector = selector;
}

void ArmatureAnimation::resetMovementEventCallFunc() {
    movementEventTarget = nullptr;
    movementEventSelector = nullptr;
    movementEventListener = nullptr;
}

// Queued frame events hold a plain pointer to their bone, so they must go before the bone does.
// Movement events name no bone and stay queued.
void ArmatureAnimation::forgetBone(Bone* bone) {
    if (Tween* tween = bone->getTween()) {
        tweenList.eraseObject(tween);
        ++tweenListVersion;
    }
    std::erase_if(frameEventQueue, [bone](const FrameEvent& event) { return event.bone == bone; });
}

// With no callback set the event is dropped, not kept for one registered later.
void ArmatureAnimation::queueFrameEvent(Bone* bone, const std::string& eventName, int originFrameIndex,
                                        int currentFrame) {
    if (hasFrameCallback()) {
        frameEventQueue.push_back({bone, eventName, originFrameIndex, currentFrame});
    }
}

void ArmatureAnimation::queueMovementEvent(Armature* owner, MovementEventType type, const std::string& id) {
    if (hasMovementCallback()) {
        movementEventQueue.push_back({owner, type, id});
    }
}

void ArmatureAnimation::handleProgress() {
    if (currentPercent < 1) {
        return;
    }
    switch (loopType) {
        case SINGLE_FRAME:
        case ANIMATION_MAX:
            currentPercent = 1;
            completed = true;
            playing = false;
            // Queued before the next movement starts, because play overwrites movementID and the
            // event must carry the name of the one that ended.
            queueMovementEvent(armature, COMPLETE, movementID);
            playNextInList();
            break;
        case ANIMATION_NO_LOOP:
            loopType = ANIMATION_MAX;
            // Carries the overshoot into the movement proper: at 1.25 of 8 frames, 2 frames are
            // over, which is 0.1 of a 20-frame movement. If the overshoot already fills the
            // movement, the state stays at ANIMATION_MAX and the next call that finds it at 1 or
            // more completes it.
            currentFrame = (currentPercent - 1) * static_cast<float>(nextFrameIndex);
            currentPercent = durationTween != 0 ? currentFrame / static_cast<float>(durationTween) : 1.0f;
            if (currentPercent >= 1.0f) {
                break;
            }
            nextFrameIndex = durationTween;
            queueMovementEvent(armature, START, movementID);
            break;
        case ANIMATION_TO_LOOP_FRONT:
            loopType = ANIMATION_LOOP_FRONT;
            currentPercent = static_cast<float>(std::fmod(static_cast<double>(currentPercent), 1.0));
            // fmod by zero would give NaN, so a zero length starts at frame 0.
            currentFrame = nextFrameIndex == 0
                               ? 0.0f
                               : static_cast<float>(std::fmod(static_cast<double>(currentFrame), nextFrameIndex));
            // At least 1, because later laps take currentFrame modulo this value in the default
            // branch.
            nextFrameIndex = durationTween > 0 ? durationTween : 1;
            queueMovementEvent(armature, START, movementID);
            break;
        default:
            currentFrame = static_cast<float>(std::fmod(static_cast<double>(currentFrame), nextFrameIndex));
            queueMovementEvent(armature, LOOP_COMPLETE, movementID);
            break;
    }
}

void ArmatureAnimation::update(float dt) {
    advanceClock(dt);
    updateTweens(dt, 0);
    deliverQueuedEvents();
}

void ArmatureAnimation::updateTweens(float dt, size_t first) {
    // The tweens and their frames are objects of their own, rarely in cache by the next frame:
    // ask for the next ones while this one runs.
    const size_t count = tweenList.size();
    // At step 0 tween 4 is requested, and at step 2 its prefetchFrames runs, by when the object
    // itself should have arrived. The count is read once, so stepping a tween must not shorten the
    // list.
    for (size_t i = first; i < count; ++i) {
        if (i + 4 < count) {
            __builtin_prefetch(tweenList.at(i + 4));
        }
        if (i + 2 < count) {
            tweenList.at(i + 2)->prefetchFrames();
        }
        tweenList.at(i)->update(dt);
    }
}

void ArmatureAnimation::deliverQueuedEvents() {
    if (armature != nullptr && hasQueuedEvents()) {
        // Callbacks may remove the armature: it lives to the end of the frame.
        armature->retain();
        armature->autorelease();
    }
    while (!frameEventQueue.empty()) {
        // Copied and removed before the call, because a callback may queue more events or have
        // forgetBone erase from this queue. Events added meanwhile are delivered by the same loop.
        const FrameEvent event = frameEventQueue.front();
        frameEventQueue.pop_front();
        ignoreFrameEvent = true;
        if (frameEventTarget != nullptr && frameEventSelector != nullptr) {
            (frameEventTarget->*frameEventSelector)(event.bone, event.frameEventName, event.originFrameIndex,
                                                    event.currentFrameIndex);
        }
        if (frameEventListener) {
            frameEventListener(event.bone, event.frameEventName, event.originFrameIndex, event.currentFrameIndex);
        }
        ignoreFrameEvent = false;
    }
    // Movement events follow once the frame events are drained, and run without the frame event
    // mute.
    while (!movementEventQueue.empty()) {
        const MovementEvent event = movementEventQueue.front();
        movementEventQueue.pop_front();
        if (movementEventTarget != nullptr && movementEventSelector != nullptr) {
            (movementEventTarget->*movementEventSelector)(event.armature, event.movementType, event.movementID);
        }
        if (movementEventListener) {
            movementEventListener(event.armature, event.movementType, event.movementID);
        }
    }
}

}  // namespace mirelstudio
