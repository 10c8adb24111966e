#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/time_line.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/sfx/track_motion.h"

namespace zubo::world {

class SfxTrackBaseData;
struct TrackBakedKeys;

// The parameter record a script or the world hands a track kind; each kind takes the record of its
// own kind (see track_params.h).
struct TrackParams {
    explicit TrackParams(uint32_t kind) : kind(kind) {}
    const uint32_t kind;
};

// The base of every motion track: the reference count, the clock, the kind's pose, and the output
// composed from it, the carried track and the local transform. A track carries one sub-track: the next
// link of its own chain (owned; the clock operations pass on to it) or an attached track (counted; its
// output is the frame of reference). Every walk along a chain is a loop. Made by the track factory,
// which lists it until its last release. Main thread.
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

    // The tran_type of a track that plays there and back (its second half backwards).
    static constexpr uint8_t kThereAndBack = 1;

    explicit TrackBase(uint32_t type);
    TrackBase(const TrackBase&) = delete;
    TrackBase& operator=(const TrackBase&) = delete;

    void AddRef() override { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;
    void SetLocalTransform(const math3d::Transform& transform) override;
    const math3d::Transform& GetLocalTransform() const override { return local; }
    bool AttachTrack(ITrack* track, bool deep) override;
    bool DetachTrack(bool deep) override;
    ITrack* GetAttachedTrack(bool deep) const override;
    bool Play() override;
    void Pause() override;
    bool IsPlaying() const override { return clock.Playing(); }
    void Update(float time) override;
    float GetTime() const override { return static_cast<float>(clock.Time()); }
    void SetSpeed(float speed) override;
    float GetSpeed() const override { return clock.Speed(); }
    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return clock.Reversed(); }
    void SetLoop(bool loop) override;
    bool IsLoop() const override { return clock.Looping(); }
    float GetDuration() const override { return static_cast<float>(clock.Length()); }
    bool IsFinished() const override { return clock.Event() == utils::kTimeLineEnded; }
    void SetRange(float start, float end) override;
    void GetRange(float& start, float& end) const override;
    void SetAccumulateMask(uint16_t mask) override;
    uint16_t GetAccumulateMask() const override { return accumulateMask; }
    void SetPRS(const Vector3* position, const math3d::Matrix3* rotation, const Vector3* scale) override;
    void SetTransform(const math3d::Transform& transform) override;
    bool GetPRS(Vector3* position, math3d::Matrix3* rotation, Vector3* scale) const override;
    const math3d::Transform& GetCurrentTransform() const override { return current; }
    bool GetTransform(Matrix& out, bool withoutLocal) const override;
    const char* GetName() const override { return name; }
    void SetName(const char* text) override;
    const char* GetFileName() const override { return fileName; }
    void GetKeyTransform(Matrix&, uint16_t) const override {}
    uint16_t GetKeyCount() const override { return 0; }
    void BuildSpline() override {}
    void SetKeyTransform(uint16_t, const Matrix&, uint32_t) override {}
    bool AddKey(float, uint16_t&) override { return false; }
    void RemoveKey(uint16_t) override {}
    bool SetKeyTime(uint16_t, float) override { return false; }
    float GetKeyTime(uint16_t) const override { return 0.0f; }
    int16_t GetKeyIndex(float) const override { return -1; }
    void SetDuration(float) override {}
    int32_t GetSplineType() const override { return -1; }
    void SetSplineType(int32_t) override {}
    int32_t GetRefCount() const override { return references.load(std::memory_order_acquire); }
    bool Advance(float frameTimeMs) override;
    uint32_t GetType() const override { return type; }
    bool IsChainStatic() const override;

    // Sets the output's parts directly, without moving on from them.
    virtual void SetCurrentPRS(const Vector3* position, const math3d::Matrix3* rotation, const Vector3* scale);
    // A vector of the kind's own parameters (the rotate, circle and ellipse kinds' axis); out untouched
    // by the others.
    virtual void GetKindVector(Vector3&) const {}
    // Reads the track from a file; false when the kind reads none or the file gives nothing.
    virtual bool Load(const char*) { return false; }
    // Builds the kind from its effect description.
    virtual bool InitFromSfxData(const SfxTrackBaseData&, int32_t) { return false; }
    // Plays keys baked from a spline (the sampled kind).
    virtual void InitFromBakedData(const TrackBakedKeys&) {}
    // Lets go of the carried track (a chain's links are released, an attached track detached) and
    // makes the local transform the identity.
    virtual void ReleaseSubTrack();
    // The kind's pose for the clock's time (ComputePose), then the output: the carried track's output,
    // the pose and the local transform, through the component mask.
    virtual void Evaluate();
    // The clock's length, as a float, is 0.
    virtual bool IsEmpty() const { return GetDuration() == 0.0f; }
    // Whether the kind's pose no longer changes with time.
    virtual bool IsStatic() const { return clock.Length() == 0.0; }
    // The scripts' parameter record of the kind.
    virtual bool SetParams(const TrackParams&) { return false; }
    // The track a described track (a spline) stands for, with one reference for the caller; null when
    // it stands for none.
    virtual TrackBase* Convert() { return nullptr; }

    // The chain's clocks move on by the frame time, deepest link first, each evaluated when it or what
    // it carries changed; whether anything changed.
    bool TickChain(float frameTimeMs);
    // The time on this clock and its chain's, each link evaluated after the one it carries.
    void SetTimeChain(float time);
    // Resets every clock of the chain.
    void ResetClockChain();
    // The start-to-end offset of the play range, reduced by the accumulate mask.
    void ComputeLoopOffset();
    // Moves the local transform so that the output is now `now` where it was `was`.
    void Reanchor(const math3d::Transform& now, const math3d::Transform& was);

    void SetComponentMask(uint32_t mask) { componentMask = mask; }
    uint32_t GetComponentMask() const { return componentMask; }
    const math3d::Transform& GetLoopOffset() const { return loopOffset; }
    const Vector3& GetDirection() const { return direction; }
    const Vector3& GetPosition() const { return position; }
    const math3d::Matrix3& GetRotation() const { return rotation; }
    const Vector3& GetScale() const { return scale; }
    const utils::TimeLine& GetClock() const { return clock; }
    TrackBase* GetSubTrack() const { return subTrack; }
    bool IsChained() const { return chained; }

protected:
    virtual ~TrackBase();

    // The kind's own pose for the clock's time, into position, rotation and scale.
    virtual void ComputePose() {}

    // The clock's length and looping; a stopped clock shows the start state.
    void SetClock(double lengthMs, bool loop);
    // The clock runs the motion's period, stopped for a constant motion, and the track shows its state.
    void RunMotion(const TrackMotion& motion, bool loop);
    void StopClock() { clock.SetPlaying(false); }
    void SetClockLength(double lengthMs) { clock.SetLength(lengthMs); }
    // The clock's time as the kinds read it.
    float Now() const { return static_cast<float>(clock.Time()); }
    // Makes a track of the chain's own this track's next link, which it owns; it carries nothing yet.
    void ChainTo(TrackBase* link);
    void CopyFileName(const char* path);

    // The kind's pose.
    Vector3 position;
    math3d::Matrix3 rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};

    uint8_t tranType = 0;
    uint8_t rotationByTangent = 0;
    uint8_t keepUp = 0;
    uint16_t accumulateMask = 0;

private:
    // This track and the links of its own chain, head first.
    std::vector<TrackBase*> ChainLinks();
    bool Carries(const TrackBase* track) const;
    // The end of the chain, where attaching and detaching go.
    TrackBase* ChainEnd();
    void TurnAlongMotion();

    const uint32_t type;
    std::atomic<int32_t> references{1};
    math3d::Transform current;
    uint32_t componentMask = kComponentsAll;
    Vector3 previousPosition;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    float previousTime = 0.0f;
    // The clock advances by the frame time it is handed.
    FrameTimeControl frameTime;
    utils::TimeLine clock{&frameTime};
    uint8_t dirty = 0;
    uint8_t updated = 1;
    math3d::Transform local;
    math3d::Transform loopOffset;
    TrackBase* subTrack = nullptr;
    bool chained = false;
    char fileName[kMaxName + 1] = {};
    char name[kMaxName + 1] = {};
};

}  // namespace zubo::world
