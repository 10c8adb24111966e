#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/mirel2d/mirel/actions/action.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"
#include "engine/mirel2d/mirel/editor-support/timeline/timeline.h"

namespace mirelstudio::timeline {

// A named frame range of an action timeline.
struct AnimationInfo {
    AnimationInfo() = default;
    AnimationInfo(std::string animationName, int start, int end)
        : name(std::move(animationName)), startIndex(start), endIndex(end) {}
    AnimationInfo(const AnimationInfo&) = default;
    AnimationInfo& operator=(const AnimationInfo&) = default;
    virtual ~AnimationInfo() = default;

    const std::string& getName() const { return name; }
    int getStartIndex() const { return startIndex; }
    int getEndIndex() const { return endIndex; }

    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// Plays a layout's timeline animation on the tree built from the same file: run on the root, it
// hands every track the node carrying the track's action tag, then turns its clock into frame
// numbers each tick. It never finishes by itself; it stays on its target until stopped.
class ActionTimeline : public mirel2d::Action {
public:
    static ActionTimeline* create();

    ~ActionTimeline() override;
    size_t GetMemSize() const override;
    bool isDone() const override { return false; }
    void startWithTarget(mirel2d::Node* target) override;
    void step(float delta) override;
    // The tracks, their tags' order, the duration, speed and animation infos; nothing of playback,
    // the file name or the listeners.
    ActionTimeline* clone() const override;

    virtual void play(std::string animationName, bool loop);
    virtual bool init() { return true; }
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    // To the duration.
    virtual void gotoFrameAndPlay(int startIndex, bool loop);
    // To the duration, looping.
    virtual void gotoFrameAndPlay(int startIndex);
    virtual void gotoFrameAndPause(int startIndex);
    virtual void pause() { playing = false; }
    virtual void resume() { playing = true; }
    virtual bool isPlaying() const { return playing; }
    virtual void setTimeSpeed(float speed) { timeSpeed = speed; }
    virtual float getTimeSpeed() const { return timeSpeed; }
    virtual void setDuration(int frames) { duration = frames; }
    virtual int getDuration() const { return duration; }
    virtual int getStartFrame() const { return startFrame; }
    virtual int getEndFrame() const { return endFrame; }
    // Inside the playing range only; moves the clock, not the tracks.
    virtual void setCurrentFrame(int frameIndex);
    virtual int getCurrentFrame() const { return currentFrame; }
    virtual void addTimeline(Timeline* timeline);
    virtual void removeTimeline(Timeline* timeline);
    virtual const mirel2d::Vector<Timeline*>& getTimelines() const { return timelines; }
    virtual void layoutTimelines();
    // A name already held keeps its first range.
    virtual void addAnimationInfo(const AnimationInfo& info);
    virtual void removeAnimationInfo(std::string animationName);
    virtual bool IsAnimationInfoExists(const std::string& animationName) const;
    // A name not held gives an empty info.
    virtual AnimationInfo getAnimationInfo(const std::string& animationName) const;
    // Jumps every track (only with a target); steps every track.
    virtual void gotoFrame(int frameIndex);
    virtual void stepToFrame(int frameIndex);
    virtual void emitFrameEvent(Frame* frame);

    bool hasAnim(std::string animationName) const { return IsAnimationInfoExists(animationName); }
    void setFileName(const std::string& name) { fileName = name; }
    std::string getFileName() const { return fileName; }
    void setLastFrameCallFunc(std::function<void()> listener) { lastFrameListener = std::move(listener); }
    void clearLastFrameCallFunc() { lastFrameListener = nullptr; }
    void setFrameEventCallFunc(std::function<void(Frame*)> listener) { frameEventListener = std::move(listener); }
    void clearFrameEventCallFunc() { frameEventListener = nullptr; }

    // The time of a frame number: the product in single precision, widened.
    double timeOfFrame(int frameIndex) const;
    double getTime() const { return time; }

protected:
    ActionTimeline() = default;

    // Tracks whose event frames read their owner again after it changed.
    static void forgetOwner(Timeline* timeline);

    std::map<int, mirel2d::Vector<Timeline*>> timelineMap;
    mirel2d::Vector<Timeline*> timelines;
    int duration = 0;
    double time = 0.0;
    float timeSpeed = 1.0f;
    const float frameInternal = 1.0f / 60.0f;
    bool playing = false;
    int currentFrame = 0;
    int startFrame = 0;
    int endFrame = 0;
    bool loop = false;
    std::string fileName;
    std::function<void(Frame*)> frameEventListener;
    std::function<void()> lastFrameListener;
    std::map<std::string, AnimationInfo> animationInfo;
};

}  // namespace mirelstudio::timeline
