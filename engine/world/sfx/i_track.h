#pragma once

#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// A motion track instance: a transform evaluated over its own clock (milliseconds), placed by its local
// transform and by the track it carries (the next link of its own chain, or an attached track whose
// output is its frame of reference). Counted; its last release hands it back to its factory. One node
// follows an instance at a time. Main thread.
class ITrack {
public:
    // The component mask: the output keeps its rotation (else the identity) and its scale (else 1).
    static constexpr uint32_t kComponentPosition = 0x1;
    static constexpr uint32_t kComponentRotation = 0x2;
    static constexpr uint32_t kComponentScale = 0x4;
    static constexpr uint32_t kComponentsAll = 0x7;
    // Names and file names keep at most this many characters.
    static constexpr size_t kMaxName = 259;

    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // Applied after the track's own pose; the track evaluates again.
    virtual void SetLocalTransform(const math3d::Transform& local) = 0;
    virtual const math3d::Transform& GetLocalTransform() const = 0;
    // An attached track becomes this one's frame of reference (the link holds a reference); with deep
    // set, or behind this track's own chain, the call goes to the end of the chain. False for no track,
    // for this track itself and for a track whose chain holds this one.
    virtual bool AttachTrack(ITrack* track, bool deep) = 0;
    // Whether a track was detached (at the end of the chain first with deep set).
    virtual bool DetachTrack(bool deep) = 0;
    virtual ITrack* GetAttachedTrack(bool deep) const = 0;
    // Starts the clock (and the chain's); false when it has no length.
    virtual bool Play() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;
    // Evaluates the chain at that time of its clocks.
    virtual void Update(float time) = 0;
    virtual float GetTime() const = 0;
    // A speed that is not a finite number is refused; 0 stops the clock.
    virtual void SetSpeed(float speed) = 0;
    virtual float GetSpeed() const = 0;
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool IsLoop() const = 0;
    virtual float GetDuration() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void SetRange(float start, float end) = 0;
    virtual void GetRange(float& start, float& end) const = 0;
    // The translation axes (0x1000 x, 0x2000 y, 0x8000 z) of the start-to-end offset that carry over at
    // each wrap of a looping clock.
    virtual void SetAccumulateMask(uint16_t mask) = 0;
    virtual uint16_t GetAccumulateMask() const = 0;
    // Makes the output equal the given parts (each may be null) now and moves on from there.
    virtual void SetPRS(const Vector3* position, const math3d::Matrix3* rotation, const Vector3* scale) = 0;
    virtual void SetTransform(const math3d::Transform& transform) = 0;
    // The output's parts into the outputs that are not null; whether it was produced since the last
    // advance began.
    virtual bool GetPRS(Vector3* position, math3d::Matrix3* rotation, Vector3* scale) const = 0;
    virtual const math3d::Transform& GetCurrentTransform() const = 0;
    // The output as a matrix, or the output without the local transform.
    virtual bool GetTransform(Matrix& out, bool withoutLocal) const = 0;
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetFileName() const = 0;
    // The keys of the kinds that have them; the others answer nothing, 0 or -1.
    virtual void GetKeyTransform(Matrix& out, uint16_t index) const = 0;
    virtual uint16_t GetKeyCount() const = 0;
    virtual void BuildSpline() = 0;
    // parts: 1 position, 2 rotation, 4 scale.
    virtual void SetKeyTransform(uint16_t index, const Matrix& m, uint32_t parts) = 0;
    virtual bool AddKey(float time, uint16_t& index) = 0;
    virtual void RemoveKey(uint16_t index) = 0;
    virtual bool SetKeyTime(uint16_t index, float time) = 0;
    virtual float GetKeyTime(uint16_t index) const = 0;
    virtual int16_t GetKeyIndex(float time) const = 0;
    virtual void SetDuration(float duration) = 0;
    virtual int32_t GetSplineType() const = 0;
    virtual void SetSplineType(int32_t type) = 0;

    virtual int32_t GetRefCount() const = 0;
    // A node's per-frame step: the chain's clocks move on by the frame time and the output follows;
    // false when nothing changed.
    virtual bool Advance(float frameTimeMs) = 0;
    // The track type code (the scripts' "TRACK_TYPE_" constants).
    virtual uint32_t GetType() const = 0;
    // Whether this track and what it carries no longer change with time, so that a user may take the
    // output once.
    virtual bool IsChainStatic() const = 0;

protected:
    virtual ~ITrack() = default;
};

}  // namespace zubo::world
