#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/weak_link.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/process_base.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"

namespace mirelstudio {

class AnimationData;
class Armature;
class Bone;
class MovementData;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

using SEL_MovementEventCallFunc = void (mirel2d::Ref::*)(Armature*, MovementEventType, const std::string&);
using SEL_FrameEventCallFunc = void (mirel2d::Ref::*)(Bone*, const std::string&, int, int);

// Plays the movements of one armature by name, index or list, drives its bones' tweens, scales
// their speed and delivers the movement and frame events it queued at the end of each update, so
// that listeners may start other movements. UI thread only.
class ArmatureAnimation : public ProcessBase {
public:
    static ArmatureAnimation* create(Armature* armature);
    ArmatureAnimation() = default;
    ~ArmatureAnimation() override;

    virtual bool init(Armature* armature);
    virtual void setPlaybackScale(float scale) { setSpeedScale(scale); }
    virtual float getPlaybackScale() const { return getSpeedScale(); }
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return speedScale; }
    virtual void setFrameInterval(float) {}
    using ProcessBase::play;
    // durationTo -1 and loop below 0 take the movement's own; a name the data lacks is ignored.
    virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    virtual void playByIndex(int animationIndex, int durationTo = -1, int loop = -1);
    // Past the movement names: std::out_of_range.
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);
    virtual void setAnimationData(AnimationData* data);
    virtual AnimationData* getAnimationData() const { return animationData; }
    virtual const mirel2d::Ref* getUserObject() const { return userObject; }
    virtual mirel2d::Ref* getUserObject() { return userObject; }
    virtual void setUserObject(mirel2d::Ref* object);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;
    void handleProgress() override;

    ssize_t getMovementCount() const;
    std::string getCurrentMovementID() const;

    void setMovementEventCallFunc(std::function<void(Armature*, MovementEventType, const std::string&)> listener);
    void setFrameEventCallFunc(std::function<void(Bone*, const std::string&, int, int)> listener);
    void setMovementEventCallFunc(mirel2d::Ref* target, SEL_MovementEventCallFunc selector);
    void setFrameEventCallFunc(mirel2d::Ref* target, SEL_FrameEventCallFunc selector);
    void resetMovementEventCallFunc();

    void queueFrameEvent(Bone* bone, const std::string& eventName, int originFrameIndex, int currentFrameIndex);
    void queueMovementEvent(Armature* armature, MovementEventType type, const std::string& movementID);
    bool isIgnoringFrameEvents() const { return ignoreFrameEvent; }
    const mirel2d::Vector<Tween*>& getTweenList() const { return tweenList; }
    // Moves on whenever the list of tweens, or a tween's binding to its bone or player, changes.
    unsigned getTweenListVersion() const { return tweenListVersion; }
    void tweensChanged() { ++tweenListVersion; }
    Armature* getArmature() const { return armature; }
    // The parts of update, in its order: the player's own clock, the tweens from the first'th on,
    // and the queued events.
    void advanceClock(float dt) { ProcessBase::update(dt); }
    void updateTweens(float dt, size_t first);
    bool hasQueuedEvents() const { return !frameEventQueue.empty() || !movementEventQueue.empty(); }
    void deliverQueuedEvents();
    // A bone leaving the armature: its tween steps no more and its queued frame events go.
    void forgetBone(Bone* bone);

private:
    struct FrameEvent {
        Bone* bone;
        std::string frameEventName;
        int originFrameIndex;
        int currentFrameIndex;
    };
    struct MovementEvent {
        Armature* armature;
        MovementEventType movementType;
        std::string movementID;
    };

    void playNextInList();
    const std::string& movementNameAt(int index) const;
    bool hasFrameCallback() const {
        return (frameEventTarget != nullptr && frameEventSelector != nullptr) || frameEventListener;
    }
    bool hasMovementCallback() const {
        return (movementEventTarget != nullptr && movementEventSelector != nullptr) || movementEventListener;
    }

    AnimationData* animationData = nullptr;
    float speedScale = 1.0f;
    MovementData* movementData = nullptr;
    mirel2d::WeakLink<Armature> armature;
    std::string movementID;
    mirel2d::Vector<Tween*> tweenList;
    unsigned tweenListVersion = 0;
    bool ignoreFrameEvent = false;
    std::deque<FrameEvent> frameEventQueue;
    std::deque<MovementEvent> movementEventQueue;
    std::vector<std::string> movementList;
    bool onMovementList = false;
    bool movementListLoop = false;
    unsigned int movementIndex = 0;
    int movementListDurationTo = -1;
    mirel2d::Ref* userObject = nullptr;
    mirel2d::Ref* movementEventTarget = nullptr;
    SEL_MovementEventCallFunc movementEventSelector = nullptr;
    mirel2d::Ref* frameEventTarget = nullptr;
    SEL_FrameEventCallFunc frameEventSelector = nullptr;
    std::function<void(Armature*, MovementEventType, const std::string&)> movementEventListener;
    std::function<void(Bone*, const std::string&, int, int)> frameEventListener;
};

}  // namespace mirelstudio
