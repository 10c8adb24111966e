#pragma once

#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// A motion track instance: a position, rotation and scale evaluated over its own timeline, placed by
// its base transform. Counted; one node follows an instance at a time. Main thread.
class ITrack {
public:
    virtual void AddRef() = 0;
    // The last release hands the track back to its factory.
    virtual void Release() = 0;
    // Re-evaluates the track under the new base.
    virtual void SetBaseTransform(const math3d::Transform& base) = 0;
    virtual const math3d::Transform& GetBaseTransform() const = 0;
    // Starts the timeline; a finished timeline that does not loop starts over.
    virtual void Play() = 0;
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

protected:
    ~ITrack() = default;
};

}  // namespace zubo::world
