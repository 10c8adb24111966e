/*
 * Turns keyed values into a pose and reports the events a stretch of time passes. Animation::apply
 * wraps the time for a loop and hands it to each timeline in order, which samples its keys and
 * moves one bone or slot property toward the result by alpha. Because each timeline starts from
 * what the skeleton holds, applying a second animation with a smaller alpha blends it over the
 * first.
 */
#include "engine/mirel2d/spine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/spine/skeleton.h"

namespace spine {

namespace {

// Events fire at most this many passes of a loop in one step: a long step must not cost more.
constexpr int kMaxLoopsFired = 64;

// With a duration of 2, time 7.5 gives 1.5, and time 2 gives 0, the start of the next pass.
float wrapped(float time, float duration) { return duration > 0.0f ? std::fmod(time, duration) : 0.0f; }

}  // namespace

void KeyFrames::sample(float time, float* out) const {
    const size_t count = times.size();
    const auto at = [this](size_t frame, int i) {
        return values[frame * static_cast<size_t>(width) + static_cast<size_t>(i)];
    };
    // With no frames out keeps what the caller put there, so callers fill it with defaults first.
    if (count == 0) {
        return;
    }
    // The first frame whose time is past time.
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    if (next == 0 || next == count) {
        const size_t frame = next == 0 ? 0 : count - 1;
        for (int i = 0; i < width; ++i) {
            out[i] = at(frame, i);
        }
        return;
    }
    const size_t frame = next - 1;
    const float span = times[next] - times[frame];
    // With frames at 1 and 3, time 1.5 gives t = 0.25, so values 10 and 20 yield 12.5.
    const float t = stepped[frame] || span <= 0.0f ? 0.0f : (time - times[frame]) / span;
    for (int i = 0; i < width; ++i) {
        out[i] = at(frame, i) + (at(next, i) - at(frame, i)) * t;
    }
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    Bone& target = *skeleton.getBones()[static_cast<size_t>(bone)];
    const BoneData& setup = target.getData();
    float value[2] = {0.0f, 0.0f};
    frames.sample(time, value);
    switch (property) {
        case BoneProperty::kRotate: {
            float turn = setup.rotation + value[0] - target.rotation;
            // Brings the turn into -180 up to below 180. From 10 to 350 the difference is 340;
            // floor(340 / 360 + 0.5) is 1, so the bone turns -20 instead.
            turn -= std::floor(turn / 360.0f + 0.5f) * 360.0f;
            target.rotation += turn * alpha;
            return;
        }
        case BoneProperty::kTranslate:
            target.x += (setup.x + value[0] - target.x) * alpha;
            target.y += (setup.y + value[1] - target.y) * alpha;
            return;
        case BoneProperty::kScale:
            target.scaleX += (setup.scaleX * value[0] - target.scaleX) * alpha;
            target.scaleY += (setup.scaleY * value[1] - target.scaleY) * alpha;
            return;
        case BoneProperty::kShear:
            target.shearX += (setup.shearX + value[0] - target.shearX) * alpha;
            target.shearY += (setup.shearY + value[1] - target.shearY) * alpha;
            return;
    }
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    Color& color = skeleton.getSlots()[static_cast<size_t>(slot)]->color;
    float value[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    frames.sample(time, value);
    // Colour keys are absolute, unlike bone keys, which build on the setup pose.
    color.r += (value[0] - color.r) * alpha;
    color.g += (value[1] - color.g) * alpha;
    color.b += (value[2] - color.b) * alpha;
    color.a += (value[3] - color.a) * alpha;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    // An attachment cannot be blended, so any alpha above 0 switches it outright.
    if (alpha <= 0.0f || times.empty()) {
        return;
    }
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const std::string& name = names[next == 0 ? 0 : next - 1];
    skeleton.getSlots()[static_cast<size_t>(slot)]->attachment = skeleton.getAttachment(slot, name);
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
    if (loop) {
        time = wrapped(time, duration);
    }
    for (const std::unique_ptr<Timeline>& timeline : timelines) {
        timeline->apply(skeleton, time, alpha);
    }
}

void Animation::collectEvents(float lastTime, float time, bool loop, std::vector<Event>* fired) const {
    if (!loop || duration <= 0.0f) {
        for (const Event& event : events) {
            // The start is excluded and the end included, so steps that follow on from each other
            // fire an event once.
            if (event.time > lastTime && event.time <= time) {
                fired->push_back(event);
            }
        }
        return;
    }
    // Starts at the pass that holds lastTime. With duration 2, lastTime 1.5 and time 4.5, the
    // passes start at 0, 2 and 4, and an event at 0.2 fires for 2.2 and 4.2. A negative lastTime
    // begins at pass 0 but still lets an event at time 0 through.
    float passStart = std::floor(std::max(lastTime, 0.0f) / duration) * duration;
    for (int pass = 0; pass < kMaxLoopsFired && passStart <= time; ++pass, passStart += duration) {
        for (const Event& event : events) {
            const float at = passStart + event.time;
            if (at > lastTime && at <= time) {
                fired->push_back(event);
            }
        }
    }
}

}  // namespace spine
