#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/slot_data.h"

namespace spine {

class Skeleton;

// Keyed values over time: frame i holds times[i] and `width` values from values[i * width]; a
// stepped frame holds its values until the next one, others run linearly to it. Before the first
// frame the first values hold, after the last the last.
struct KeyFrames {
    int width = 1;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<bool> stepped;

    // The values at time written to out (width floats).
    void sample(float time, float* out) const;
};

// One property of one bone or slot over an animation. Applied with alpha, the pose moves that far
// from what it holds toward the keyed value.
class Timeline {
public:
    virtual ~Timeline() = default;
    virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
};

enum class BoneProperty { kRotate, kTranslate, kScale, kShear };

// Rotation (degrees added to the setup rotation, mixed the short way round), translation and shear
// (added to the setup values) and scale (multiplying the setup scale).
class BoneTimeline : public Timeline {
public:
    BoneTimeline(BoneProperty property, int bone, KeyFrames frames)
        : property(property), bone(bone), frames(std::move(frames)) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    BoneProperty property;
    int bone;
    KeyFrames frames;
};

// A slot's colour, r, g, b, a.
class ColorTimeline : public Timeline {
public:
    ColorTimeline(int slot, KeyFrames frames) : slot(slot), frames(std::move(frames)) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int slot;
    KeyFrames frames;
};

// A slot's attachment by name (empty for none), switched at each frame's time.
class AttachmentTimeline : public Timeline {
public:
    AttachmentTimeline(int slot, std::vector<float> times, std::vector<std::string> names)
        : slot(slot), times(std::move(times)), names(std::move(names)) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int slot;
    std::vector<float> times;
    std::vector<std::string> names;
};

// A skeleton's motion: timelines over a duration in seconds, and events at times.
class Animation {
public:
    Animation(std::string name, float duration) : name(std::move(name)), duration(duration) {}

    const std::string& getName() const { return name; }
    float getDuration() const { return duration; }

    // The pose at time (wrapped into the duration when looping) mixed in by alpha.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha) const;
    // The events after lastTime up to and including time, both animation times (not wrapped), in
    // time order; a loop passed fires the events of each pass.
    void collectEvents(float lastTime, float time, bool loop, std::vector<Event>* fired) const;

    std::vector<std::unique_ptr<Timeline>> timelines;
    // Sorted by time.
    std::vector<Event> events;

private:
    std::string name;
    float duration;
};

}  // namespace spine
