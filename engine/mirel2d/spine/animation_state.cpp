/*
 * Plays animations on numbered tracks and tells a listener what happens to them. Each frame,
 * update moves the clocks, hands a track to its queued entry and ends finished mixes; apply then
 * poses the skeleton and gathers animation events. Both only queue what they have to tell, and
 * drain calls the listener once their loops are done, so a callback cannot change the tracks in
 * the middle of a loop. Entries live in one owning list, while the tracks, next and mixingFrom are
 * plain pointers into it; a queued dispose event is what frees an entry.
 */
#include "engine/mirel2d/spine/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/spine/animation.h"
#include "engine/mirel2d/spine/animation_state_data.h"
#include "engine/mirel2d/spine/kit_log.h"
#include "engine/mirel2d/spine/skeleton.h"

namespace spine {

float TrackEntry::mixWeight() const {
    // An entry with nothing to mix from, or no mix time, counts in full. Otherwise 0.1 s into a
    // 0.4 s mix gives 0.25.
    if (mixingFrom == nullptr || mixDuration <= 0.0f) {
        return 1.0f;
    }
    return std::min(1.0f, mixTime / mixDuration);
}

AnimationState::AnimationState(AnimationStateData& data) : data(data) {}

// Entries go without events: the listener's owner is going too.
AnimationState::~AnimationState() = default;

bool AnimationState::checkTrack(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        SPINE_FAIL(false, "track index %d is not below %d", trackIndex, kMaxTracks);
    }
    return true;
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    return trackIndex >= 0 && static_cast<size_t>(trackIndex) < tracks.size() ? tracks[static_cast<size_t>(trackIndex)]
                                                                              : nullptr;
}

TrackEntry* AnimationState::newEntry(int trackIndex, Animation* animation, bool loop, const TrackEntry* last) {
    auto entry = std::make_unique<TrackEntry>();
    entry->trackIndex = trackIndex;
    entry->animation = animation;
    entry->loop = loop;
    // The mix is looked up against the entry this one will follow, which for a queued entry is the
    // end of the queue and not what plays now.
    entry->mixDuration = last == nullptr ? 0.0f : data.getMix(last->animation, animation);
    entries.push_back(std::move(entry));
    return entries.back().get();
}

void AnimationState::setCurrent(int trackIndex, TrackEntry* entry) {
    if (static_cast<size_t>(trackIndex) >= tracks.size()) {
        // Skipped indices are filled with null, so every walk over the tracks has to allow for
        // empty ones.
        tracks.resize(static_cast<size_t>(trackIndex) + 1, nullptr);
    }
    TrackEntry* from = tracks[static_cast<size_t>(trackIndex)];
    tracks[static_cast<size_t>(trackIndex)] = entry;
    if (from != nullptr) {
        // One mix at a time on a track: an older one ends now.
        if (from->mixingFrom != nullptr) {
            endEntry(from->mixingFrom);
            from->mixingFrom = nullptr;
        }
        queue(EventType::kInterrupt, from);
        entry->mixingFrom = from;
        entry->mixTime = 0.0f;
    }
    queue(EventType::kStart, entry);
}

void AnimationState::endEntry(TrackEntry* entry) {
    // Nothing is freed here: the entry stays readable until drain has told both events.
    queue(EventType::kEnd, entry);
    queue(EventType::kDispose, entry);
}

void AnimationState::disposeQueued(TrackEntry* entry) {
    // Queued entries never started, so they get a dispose event without an end.
    for (TrackEntry* next = entry->next; next != nullptr; next = next->next) {
        queue(EventType::kDispose, next);
    }
    entry->next = nullptr;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, Animation* animation, bool loop) {
    if (!checkTrack(trackIndex) || animation == nullptr) {
        return nullptr;
    }
    TrackEntry* current = getCurrent(trackIndex);
    if (current != nullptr) {
        // The queue hangs from the current entry, so replacing that entry drops everything waiting
        // behind it.
        disposeQueued(current);
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop, current);
    setCurrent(trackIndex, entry);
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, Animation* animation, bool loop, float delay) {
    if (!checkTrack(trackIndex) || animation == nullptr) {
        return nullptr;
    }
    TrackEntry* last = getCurrent(trackIndex);
    while (last != nullptr && last->next != nullptr) {
        last = last->next;
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop, last);
    if (last == nullptr) {
        // On an empty track the entry becomes current and its start is told at once; update then
        // counts the delay down before it plays.
        entry->delay = std::max(delay, 0.0f);
        setCurrent(trackIndex, entry);
        drain();
        return entry;
    }
    if (delay <= 0.0f) {
        const float duration = last->animation->getDuration();
        const float passes =
            last->loop && duration > 0.0f ? std::floor(std::max(last->trackTime, 0.0f) / duration) : 0.0f;
        // For a looping entry of 2 s at track time 4.5, two passes are done, so delay 0 with a
        // 0.25 s mix gives 2 * 3 - 0.25 = 5.75: the mix ends as the third pass does.
        delay = std::max(0.0f, delay + duration * (passes + 1.0f) - entry->mixDuration);
    }
    entry->delay = delay;
    last->next = entry;
    return entry;
}

void AnimationState::clearTrack(int trackIndex) {
    if (!checkTrack(trackIndex)) {
        return;
    }
    TrackEntry* current = getCurrent(trackIndex);
    if (current == nullptr) {
        return;
    }
    endEntry(current);
    if (current->mixingFrom != nullptr) {
        endEntry(current->mixingFrom);
        current->mixingFrom = nullptr;
    }
    disposeQueued(current);
    // The track becomes empty but keeps its index; the skeleton keeps its last pose.
    tracks[static_cast<size_t>(trackIndex)] = nullptr;
    drain();
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < tracks.size(); ++i) {
        clearTrack(static_cast<int>(i));
    }
    tracks.clear();
}

void AnimationState::update(float delta) {
    delta *= timeScale;
    for (size_t i = 0; i < tracks.size(); ++i) {
        TrackEntry* current = tracks[i];
        if (current == nullptr) {
            continue;
        }
        float step = delta;
        if (current->delay > 0.0f) {
            current->delay -= step;
            if (current->delay > 0.0f) {
                continue;
            }
            // What is left of the step after the wait is played: delay 0.5 with a step of 0.7
            // leaves 0.2.
            step = -current->delay;
            current->delay = 0.0f;
        }
        TrackEntry* next = current->next;
        if (next != nullptr) {
            // Measured from the time last applied, not the time about to be reached. Before the
            // first apply trackLast is -1, so an entry is not replaced by a queued one with a
            // delay of 0 or more until it has been shown.
            const float nextTime = current->trackLast - next->delay;
            if (nextTime >= 0.0f) {
                current->next = nullptr;
                next->delay = 0.0f;
                // The overshoot carries over: with trackLast 2.1, a delay of 2 and a step of 0.1,
                // the new entry starts at 0.2.
                next->trackTime = nextTime + step;
                current->trackTime += step;
                // What was queued after it stays queued after it.
                setCurrent(static_cast<int>(i), next);
                // Must follow setCurrent, which sets mixTime to 0.
                next->mixTime += step;
                continue;
            }
        }
        if (TrackEntry* from = current->mixingFrom) {
            from->trackTime += step;
            current->mixTime += step;
            // Even a mix of no length waits until some time has passed before the old entry ends.
            if (current->mixTime >= current->mixDuration && current->mixTime > 0.0f) {
                endEntry(from);
                current->mixingFrom = nullptr;
            }
        }
        current->trackTime += step;
    }
    drain();
}

void AnimationState::apply(Skeleton& skeleton) {
    for (TrackEntry* current : tracks) {
        if (current == nullptr || current->delay > 0.0f) {
            continue;
        }
        if (TrackEntry* from = current->mixingFrom) {
            // The old entry is applied in full and the new one blended over it. The old one no
            // longer fires animation events or completes.
            from->animation->apply(skeleton, from->trackTime, from->loop, 1.0f);
            from->trackLast = from->trackTime;
        }
        current->animation->apply(skeleton, current->trackTime, current->loop, current->mixWeight());
        std::vector<Event> fired;
        current->animation->collectEvents(current->trackLast, current->trackTime, current->loop, &fired);
        for (const Event& event : fired) {
            queue(EventType::kEvent, current, &event);
        }
        const float duration = current->animation->getDuration();
        const float last = std::max(current->trackLast, 0.0f);
        // A loop completes when the pass number rises: with duration 2, going from 1.9 to 2.1
        // takes it from 0 to 1. Several passes in one step tell one completion.
        const bool completed = current->loop && duration > 0.0f
                                   ? std::floor(last / duration) < std::floor(current->trackTime / duration)
                                   : last < duration && current->trackTime >= duration;
        if (completed) {
            queue(EventType::kComplete, current);
        }
        // Set last, as the event and completion checks above need the previous time.
        current->trackLast = current->trackTime;
    }
    drain();
}

void AnimationState::queue(EventType type, TrackEntry* entry, const Event* event) {
    // The event is copied because the caller's list is gone before drain runs.
    events.push_back(Queued{type, entry, event == nullptr ? Event{} : *event});
}

void AnimationState::drain() {
    // A call made from inside the listener returns here, and the outer loop picks up what it
    // queued.
    if (draining) {
        return;
    }
    draining = true;
    // The listener may queue more; they are told in this same pass.
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, since the listener may queue more and make the vector move its elements.
        const Queued told = events[i];
        if (listener) {
            listener(*this, told.type, told.entry, told.type == EventType::kEvent ? &told.event : nullptr);
        }
    }
    std::vector<TrackEntry*> disposed;
    for (const Queued& told : events) {
        if (told.type == EventType::kDispose) {
            disposed.push_back(told.entry);
        }
    }
    events.clear();
    // Freed only after every event is told, so the entry pointers in this batch stay valid
    // throughout.
    std::erase_if(entries, [&disposed](const std::unique_ptr<TrackEntry>& entry) {
        return std::find(disposed.begin(), disposed.end(), entry.get()) != disposed.end();
    });
    draining = false;
}

}  // namespace spine
