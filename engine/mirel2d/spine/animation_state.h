#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/mirel2d/spine/slot_data.h"

namespace spine {

class Animation;
class AnimationStateData;
class Skeleton;

// What the state tells its listener, in the kit's numbering.
enum class EventType : int { kStart = 0, kInterrupt = 1, kEnd = 2, kComplete = 3, kDispose = 4, kEvent = 5 };

// An animation playing, or queued, on a track. Owned by the state; valid until its dispose event
// has been told.
struct TrackEntry {
    int trackIndex = 0;
    Animation* animation = nullptr;
    bool loop = false;
    // Seconds to wait: before a current entry starts, or (queued) the time of the entry before it at
    // which this one takes over.
    float delay = 0.0f;
    float trackTime = 0.0f;
    // The track time the last apply reached; -1 before the first.
    float trackLast = -1.0f;
    float mixTime = 0.0f;
    float mixDuration = 0.0f;
    // The entry this one mixes in over, while the mix runs.
    TrackEntry* mixingFrom = nullptr;
    TrackEntry* next = nullptr;
    void* rendererObject = nullptr;

    // How far the mix from the entry before has come, 0 to 1.
    float mixWeight() const;
};

// Tracks of animations applied in track order, each mixing from the entry it replaced over the
// state data's mix duration. The listener hears each entry's start, interrupt, end, complete and
// dispose and the events its animation fires; it may call back into the state (what it starts is
// told after the events already queued).
class AnimationState {
public:
    using Listener = std::function<void(AnimationState& state, EventType type, TrackEntry* entry, const Event* event)>;
    // Track indices from 0 up to below this; others are refused.
    static constexpr int kMaxTracks = 256;

    explicit AnimationState(AnimationStateData& data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    AnimationStateData& getData() const { return data; }
    // Null, with a log line, for a track index out of bounds or no animation.
    TrackEntry* setAnimation(int trackIndex, Animation* animation, bool loop);
    // Queued after the track's last entry, starting delay seconds after that one started; a delay of
    // 0 or less is counted back from the end of that one's (current loop of its) animation, less the
    // mix duration. On an empty track it starts after delay.
    TrackEntry* addAnimation(int trackIndex, Animation* animation, bool loop, float delay);
    void clearTrack(int trackIndex);
    void clearTracks();
    TrackEntry* getCurrent(int trackIndex) const;
    size_t getTrackCount() const { return tracks.size(); }

    void update(float delta);
    void apply(Skeleton& skeleton);

    Listener listener;
    void* rendererObject = nullptr;
    float timeScale = 1.0f;

private:
    struct Queued {
        EventType type;
        TrackEntry* entry;
        Event event;
    };

    bool checkTrack(int trackIndex) const;
    TrackEntry* newEntry(int trackIndex, Animation* animation, bool loop, const TrackEntry* last);
    void setCurrent(int trackIndex, TrackEntry* entry);
    void endEntry(TrackEntry* entry);
    void disposeQueued(TrackEntry* entry);
    void queue(EventType type, TrackEntry* entry, const Event* event = nullptr);
    void drain();

    AnimationStateData& data;
    std::vector<TrackEntry*> tracks;
    std::vector<std::unique_ptr<TrackEntry>> entries;
    std::vector<Queued> events;
    bool draining = false;
};

}  // namespace spine
