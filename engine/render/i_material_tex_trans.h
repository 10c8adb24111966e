#pragma once

#include <cstdint>

namespace zubo::render {

class ISerializer;

// One texture stage's coordinate transform: offset, rotation about a centre, scale and mirror
// bits, with U, V and rotation clocks in milliseconds and an optional keyframed UV-offset curve.
class IMaterialTexTrans {
public:
    virtual ~IMaterialTexTrans() = default;
    virtual void SetUSpeed(float speed) = 0;
    virtual void SetVSpeed(float speed) = 0;
    // Loads the first curve of the keyframe file and takes its name and duration.
    virtual void SetUVOffsetCurve(const char* path) = 0;
    virtual void SetRotateSpeed(float speed) = 0;
    virtual float GetUSpeed() const = 0;
    virtual float GetVSpeed() const = 0;
    virtual const char* GetUVOffsetCurvePath() const = 0;
    virtual float GetRotateSpeed() const = 0;
    // The speeds as a document gave them.
    virtual float GetBaseUSpeed() const = 0;
    virtual float GetBaseVSpeed() const = 0;
    virtual float GetBaseRotateSpeed() const = 0;
    virtual bool IsUPlaying() const = 0;
    virtual bool IsVPlaying() const = 0;
    virtual void PlayUFromStart() = 0;
    virtual void PlayVFromStart() = 0;
    virtual void StopU() = 0;
    virtual void StopV() = 0;
    virtual bool HasTransform() const = 0;
    virtual bool IsAnimated() const = 0;
    // 1 wrap, 2 mirror.
    virtual uint32_t GetUAddressMode() const = 0;
    virtual uint32_t GetVAddressMode() const = 0;
    virtual void SetOffset(float u, float v) = 0;
    virtual void GetOffset(float& u, float& v) const = 0;
    // Radians about the centre (u, v).
    virtual void SetRotation(float angle, const float center[2]) = 0;
    virtual void GetRotation(float& angle, float center[2]) const = 0;
    // Bit 0 mirrors U, bit 1 mirrors V.
    virtual void SetMirrorRepeat(uint8_t bits) = 0;
    virtual uint8_t GetMirrorRepeat() const = 0;
    virtual void SetScale(float u, float v) = 0;
    virtual void GetScale(float& u, float& v) const = 0;
    virtual uint32_t GetStageIndex() const = 0;
    virtual void SetStageIndex(uint32_t index) = 0;
    // Clock lengths and positions are milliseconds.
    virtual void SetUTime(float ms) = 0;
    virtual void SetULoop(bool loop) = 0;
    virtual bool GetULoop() const = 0;
    virtual float GetUTime() const = 0;
    // Only a U clock that does not loop, has a speed and is given a time within its length moves.
    virtual bool SeekU(float ms) = 0;
    virtual double GetUClock() const = 0;
    virtual bool SeekV(float ms) = 0;
    virtual double GetVClock() const = 0;
    virtual void SetVTime(float ms) = 0;
    virtual void SetVLoop(bool loop) = 0;
    virtual bool GetVLoop() const = 0;
    virtual float GetVTime() const = 0;
    virtual void SetUEndOffset(float offset) = 0;
    virtual float GetUEndOffset() const = 0;
    virtual void SetVEndOffset(float offset) = 0;
    virtual float GetVEndOffset() const = 0;
    // The offsets of the last matrix.
    virtual float GetCurrentU() const = 0;
    virtual float GetCurrentV() const = 0;
    virtual void SetUAutoPlay(bool on) = 0;
    virtual void SetVAutoPlay(bool on) = 0;
    virtual bool GetUAutoPlay() const = 0;
    virtual bool GetVAutoPlay() const = 0;
    // The stage's attributes on the element under the cursor.
    virtual void Write(ISerializer& serializer) = 0;
    virtual void Read(ISerializer& serializer) = 0;
    virtual void Restart() = 0;
};

}  // namespace zubo::render
