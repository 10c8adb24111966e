#pragma once

#include <functional>
#include <string>

#include "engine/mirel2d/spine/animation_state.h"
#include "engine/mirel2d/spine/nodes/skeleton_renderer.h"

namespace spine {

class AnimationStateData;

// Listeners of one track entry, held as its renderer object.
struct TrackEntryListeners {
    std::function<void(TrackEntry*)> startListener;
    std::function<void(TrackEntry*)> interruptListener;
    std::function<void(TrackEntry*)> endListener;
    std::function<void(TrackEntry*)> disposeListener;
    std::function<void(TrackEntry*)> completeListener;
    std::function<void(TrackEntry*, const Event*)> eventListener;
};

// A skeleton node driven by an animation state: tracks of animations mixed by the state data and
// node-wide listeners of the state's events. The first draw runs one update with time 0 first, so
// that it shows the pose of the animations set, not the setup pose.
class SkeletonAnimation : public SkeletonRenderer {
public:
    using StartListener = std::function<void(TrackEntry*)>;
    using EndListener = std::function<void(TrackEntry*)>;
    using CompleteListener = std::function<void(TrackEntry*)>;

    static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                             float scale = 1.0f);
    static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonBinaryFile, const std::string& atlasFile,
                                                   float scale = 1.0f);

    ~SkeletonAnimation() override;

    void draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) override;
    void update(float dt) override;
    void setUpSkeleton() override;

    // Null, with "Spine: Animation not found: NAME", for a name the data does not hold; null too
    // (logged) for a track index out of the state's bounds.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.0f);
    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    void clearTrack(int trackIndex = 0);
    void clearTracks();
    AnimationState* getState() const { return state; }

    void setStartListener(const StartListener& listener) { startListener = listener; }
    void setEndListener(const EndListener& listener) { endListener = listener; }
    void setCompleteListener(const CompleteListener& listener) { completeListener = listener; }

    virtual void onStateEvent(TrackEntry* entry, EventType type, const Event* event);
    // To the listeners the entry holds as its renderer object (none installs them).
    virtual void onEntryEvent(TrackEntry* entry, EventType type, const Event* event);

protected:
    SkeletonAnimation() = default;

private:
    AnimationState* state = nullptr;
    bool ownsAnimationStateData = false;
    AnimationStateData* stateData = nullptr;
    bool firstUpdatePending = false;
    StartListener startListener;
    std::function<void(TrackEntry*)> interruptListener;
    EndListener endListener;
    std::function<void(TrackEntry*)> disposeListener;
    CompleteListener completeListener;
    std::function<void(TrackEntry*, const Event*)> eventListener;
};

}  // namespace spine
