#pragma once

#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// A motion track instance: a position, rotation and scale evaluated over its own clock (milliseconds),
// placed by its base transform and by the parent track it is chained behind. Counted; one node follows
// an instance at a time. Main thread.
class ITrack {
public:
    // Channels of the channel mask.
    static constexpr uint16_t kChannelPosition = 1;
    static constexpr uint16_t kChannelRotation = 2;
    static constexpr uint16_t kChannelScale = 4;
    static constexpr uint16_t kChannelAll = 7;

    virtual void AddRef() = 0;
    // The last release hands the track back to its factory.
    virtual void Release() = 0;
    // Re-evaluates the track under the new base.
    virtual void SetBaseTransform(const math3d::Transform& base) = 0;
    virtual const math3d::Transform& GetBaseTransform() const = 0;
    // Starts the timeline; a finished timeline that does not loop starts over.
    virtual void Play() = 0;
    // Stops this clock and the clocks of the tracks it is chained behind.
    virtual void Stop() = 0;
    // Evaluates the track at that time of its timeline.
    virtual void Update(float time) = 0;
    virtual float GetRate() const = 0;
    // Copies the current sample into the outputs that are not null.
    virtual void GetPRS(Vector3* position, math3d::Matrix3* rotation, Vector3* scale) const = 0;
    virtual math3d::Transform GetCurrentTransform() const = 0;
    virtual int32_t GetRefCount() const = 0;
    // Moves the timeline on by one frame and re-evaluates; false when it did not move.
    virtual bool Advance(float frameTimeMs) = 0;
    // The playback speed of its own clock; 0 stops the clock.
    virtual void SetSpeed(float speed) = 0;
    // The length of the timeline.
    virtual float GetDuration() const = 0;
    // The current time of the timeline.
    virtual double GetTime() const = 0;
    // The track type code (the scripts' "TRACK_TYPE_" constants).
    virtual uint32_t GetType() const = 0;
    // Reads the track from a file; false when the kind reads none or the file gives nothing.
    virtual bool Load(const char* fileName) = 0;
    // Looping of the clock, passed on to the parent track.
    virtual void SetLoop(bool loop) = 0;
    // The track whose placement this one's is put into; the link holds a reference. Null unlinks; a
    // link that would close a loop is refused.
    virtual void SetParent(ITrack* parent) = 0;
    virtual ITrack* GetParent() const = 0;
    // The channels of the track's own transform that count; the others stay the identity's.
    virtual void SetChannelMask(uint16_t mask) = 0;
    virtual uint16_t GetChannelMask() const = 0;
    // Whether this track and every parent no longer change with time, so that a user may take the
    // placement once.
    virtual bool IsChainStatic() const = 0;

protected:
    ~ITrack() = default;
};

}  // namespace zubo::world
