#pragma once

#include <atomic>
#include <cstdint>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/time_line.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/sfx/track_motion.h"

namespace zubo::world {

class SfxTrackBaseData;

// The parameter record a script or the world hands a track kind; each kind takes the record of its
// own kind (see track_params.h).
struct TrackParams {
    explicit TrackParams(uint32_t kind) : kind(kind) {}
    const uint32_t kind;
};

// The base of every motion track: the reference count, the clock, the kind's transform, and the
// placement finished from it through the channel mask, the parent track and the base transform.
// Made by the track factory, which lists it until it is destroyed at its last release. Main thread.
class alignas(16) TrackBase : public ITrack {
public:
    // Track type codes.
    enum Type : uint32_t {
        kTranslate = 1,
        kRotate = 2,
        kScale = 3,
        kDirection = 4,
        kLine = 8,
        kCircle = 9,
        kCurveBoxed = 16,
        kSampled = 256,
        kSpline = 512,
        kEllipse = 768,
    };

    explicit TrackBase(uint32_t type);
    TrackBase(const TrackBase&) = delete;
    TrackBase& operator=(const TrackBase&) = delete;

    void AddRef() override { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;
    int32_t GetRefCount() const override { return references.load(std::memory_order_acquire); }
    void SetBaseTransform(const math3d::Transform& newBase) override;
    const math3d::Transform& GetBaseTransform() const override { return base; }
    void Play() override { clock.Play(); }
    void Stop() override;
    void Update(float time) override;
    bool Advance(float frameTimeMs) override;
    float GetRate() const override { return clock.Speed(); }
    void SetSpeed(float speed) override { clock.SetSpeed(speed); }
    float GetDuration() const override { return static_cast<float>(clock.Length()); }
    double GetTime() const override { return clock.Time(); }
    void GetPRS(Vector3* outPosition, math3d::Matrix3* outRotation, Vector3* outScale) const override;
    math3d::Transform GetCurrentTransform() const override { return current; }
    uint32_t GetType() const override { return type; }
    bool Load(const char*) override { return false; }
    void SetLoop(bool loop) override;
    void SetParent(ITrack* newParent) override;
    ITrack* GetParent() const override { return parent; }
    void SetChannelMask(uint16_t mask) override { channelMask = mask; }
    uint16_t GetChannelMask() const override { return channelMask; }
    bool IsChainStatic() const override;

    // The kinds' operations.
    virtual void GetAxis(Vector3&) const {}
    virtual bool InitFromEffectData(const SfxTrackBaseData&, int32_t) { return false; }
    virtual bool SetParams(const TrackParams&) { return false; }
    // Computes the kind's transform for the clock's current time.
    virtual void Evaluate() {}
    // Whether the kind's transform no longer changes with time.
    virtual bool IsStatic() const { return clock.Length() == 0.0; }
    // The track a described track (a spline) stands for, with one reference for the caller; null when
    // it stands for none.
    virtual TrackBase* Convert() { return nullptr; }

    const Vector3& GetPosition() const { return position; }
    const math3d::Matrix3& GetRotation() const { return rotation; }
    const Vector3& GetScale() const { return scale; }
    const utils::TimeLine& GetClock() const { return clock; }

protected:
    virtual ~TrackBase();

    // Evaluates at the clock's time and finishes the placement: the kind's channels through the mask,
    // placed in the parent track's placement, then in the base.
    void Refresh();
    // The clock's length and looping; a stopped clock shows the start state.
    void SetClock(double lengthMs, bool loop);
    // The clock runs the motion's period, stopped for a constant motion, and the track shows its state.
    void RunMotion(const TrackMotion& motion, bool loop);
    void StopClock() { clock.SetPlaying(false); }
    // The clock's time as the kinds read it.
    float Now() const { return static_cast<float>(clock.Time()); }

    // The kind's transform.
    Vector3 position;
    math3d::Matrix3 rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};

private:
    const uint32_t type;
    std::atomic<int32_t> references{1};
    // The clock advances by the frame time it is handed.
    FrameTimeControl frameTime;
    utils::TimeLine clock{&frameTime};
    ITrack* parent = nullptr;
    uint16_t channelMask = kChannelAll;
    math3d::Transform base;
    math3d::Transform current;
};

}  // namespace zubo::world
