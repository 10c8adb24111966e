#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::world {

class TrackData;

// The node-motion track of one animation: a sampled track over the animation's pivot track that
// moves the model's scene node. Made by the model from the track factory; the component holds one
// reference and releases it.
class INodeMotionTrack {
public:
    // The track data's flag that lets a track continue from the one it replaces.
    static constexpr uint32_t kContinues = 0x800;
    // Reported flags under which no track continues.
    static constexpr uint32_t kNoContinuation = 0xB000;

    virtual void Release() = 0;
    virtual const TrackData* GetData() const = 0;
    // The flags the track reports of its run.
    virtual uint32_t GetFlags() const = 0;
    // Takes over the other track's position and accumulated motion.
    virtual void ContinueFrom(INodeMotionTrack& other) = 0;
    virtual void SetRange(float startMs, float endMs) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetRate(float rate) = 0;
    virtual float GetRate() const = 0;
    virtual void SetTime(float timeMs) = 0;
    virtual float GetTime() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual Matrix GetAccumulatedMatrix() const = 0;

protected:
    virtual ~INodeMotionTrack() = default;
};

}  // namespace zubo::world
