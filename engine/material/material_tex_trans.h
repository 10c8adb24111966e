#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math3d/curve_loader.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/i_material_tex_trans.h"
#include "engine/utils/time_line.h"

namespace zubo {
class FrameTimeControl;
}

namespace zubo::render {

// One texture stage's transform. Every change that recomputes the derived state also sets the
// controller's changed byte, so that the controller's active list follows it.
class alignas(16) MaterialTexTrans final : public IMaterialTexTrans {
public:
    // Clocks advance by the given frame time control (null: the process-wide one).
    explicit MaterialTexTrans(const FrameTimeControl* frameTime = nullptr, uint8_t* changed = nullptr);
    MaterialTexTrans(const MaterialTexTrans&) = delete;
    MaterialTexTrans& operator=(const MaterialTexTrans&) = delete;

    void SetUSpeed(float speed) override;
    void SetVSpeed(float speed) override;
    void SetUVOffsetCurve(const char* path) override;
    void SetRotateSpeed(float speed) override;
    float GetUSpeed() const override { return settings.uSpeed; }
    float GetVSpeed() const override { return settings.vSpeed; }
    const char* GetUVOffsetCurvePath() const override { return settings.curvePath.c_str(); }
    float GetRotateSpeed() const override { return settings.rotateSpeed; }
    float GetBaseUSpeed() const override { return settings.baseUSpeed; }
    float GetBaseVSpeed() const override { return settings.baseVSpeed; }
    float GetBaseRotateSpeed() const override { return settings.baseRotateSpeed; }
    bool IsUPlaying() const override { return uClock.Playing(); }
    bool IsVPlaying() const override { return vClock.Playing(); }
    void PlayUFromStart() override { PlayFromStart(uClock); }
    void PlayVFromStart() override { PlayFromStart(vClock); }
    void StopU() override { uClock.SetPlaying(false); }
    void StopV() override { vClock.SetPlaying(false); }
    bool HasTransform() const override { return settings.hasTransform; }
    bool IsAnimated() const override { return settings.animated; }
    uint32_t GetUAddressMode() const override { return settings.uAddressMode; }
    uint32_t GetVAddressMode() const override { return settings.vAddressMode; }
    void SetOffset(float u, float v) override;
    void GetOffset(float& u, float& v) const override;
    void SetRotation(float angle, const float center[2]) override;
    void GetRotation(float& angle, float center[2]) const override;
    void SetMirrorRepeat(uint8_t bits) override;
    uint8_t GetMirrorRepeat() const override { return settings.mirrorRepeat; }
    void SetScale(float u, float v) override;
    void GetScale(float& u, float& v) const override;
    uint32_t GetStageIndex() const override { return settings.stageIndex; }
    void SetStageIndex(uint32_t index) override { settings.stageIndex = index; }
    void SetUTime(float ms) override;
    void SetULoop(bool loop) override;
    bool GetULoop() const override { return uClock.Looping(); }
    float GetUTime() const override { return static_cast<float>(uClock.Length()); }
    bool SeekU(float ms) override;
    double GetUClock() const override { return uClock.Time(); }
    bool SeekV(float ms) override;
    double GetVClock() const override { return vClock.Time(); }
    void SetVTime(float ms) override;
    void SetVLoop(bool loop) override;
    bool GetVLoop() const override { return vClock.Looping(); }
    float GetVTime() const override { return static_cast<float>(vClock.Length()); }
    void SetUEndOffset(float offset) override { settings.uEndOffset = offset; }
    float GetUEndOffset() const override { return settings.uEndOffset; }
    void SetVEndOffset(float offset) override { settings.vEndOffset = offset; }
    float GetVEndOffset() const override { return settings.vEndOffset; }
    float GetCurrentU() const override { return currentU; }
    float GetCurrentV() const override { return currentV; }
    void SetUAutoPlay(bool on) override { settings.uAutoPlay = on; }
    void SetVAutoPlay(bool on) override { settings.vAutoPlay = on; }
    bool GetUAutoPlay() const override { return settings.uAutoPlay; }
    bool GetVAutoPlay() const override { return settings.vAutoPlay; }
    void Write(ISerializer& serializer) override;
    void Read(ISerializer& serializer) override;
    void Restart() override;

    // The texture matrix of this draw, for row vectors (u, v, 1, 0); keeps the current offsets.
    void ComputeMatrix(Matrix& out);
    // Takes the other's settings (sharing its curve) and clock settings, then starts the clocks
    // whose autoplay is on.
    void CopyFrom(const MaterialTexTrans& other);
    // The settings a document without transform attributes gives; clocks are left as they are.
    void ResetToDefaults();
    // Advances the clocks that have a speed by one frame.
    void AdvanceClocks();
    const std::shared_ptr<curve::Vector4Curve>& GetUVOffsetCurve() const { return settings.offsetCurve; }
    const std::string& GetUVOffsetCurveName() const { return settings.curveName; }

private:
    struct Settings {
        bool uAutoPlay = true;
        bool vAutoPlay = true;
        float uOffset = 0.0f;
        float vOffset = 0.0f;
        float rotateAngle = 0.0f;
        float uScale = 1.0f;
        float vScale = 1.0f;
        uint8_t mirrorRepeat = 0;
        bool hasTransform = false;
        bool animated = false;
        std::string curvePath;
        std::string curveName;
        std::shared_ptr<curve::Vector4Curve> offsetCurve;
        float uSpeed = 0.0f;
        float vSpeed = 0.0f;
        float rotateSpeed = 0.0f;
        float baseUSpeed = 0.0f;
        float baseVSpeed = 0.0f;
        float baseRotateSpeed = 0.0f;
        uint32_t uAddressMode = 1;
        uint32_t vAddressMode = 1;
        float uRate = 0.01f;
        float vRate = 0.01f;
        float uEndOffset;
        float vEndOffset;
        float rotateCenter[2] = {0.5f, 0.5f};
        uint32_t stageIndex = 0;
        Settings();
    };

    static void PlayFromStart(utils::TimeLine& clock);
    // The clock's speed and the rate of one length per clock length, in the speed's direction.
    static void ApplySpeed(float speed, utils::TimeLine& clock, float& rate);
    static void ApplyTime(float ms, float speed, utils::TimeLine& clock, float& rate);
    // A looping clock has no end offset.
    static void ApplyLoop(bool loop, utils::TimeLine& clock, float& endOffset);
    // Sets the time of a clock that does not loop and has a speed, to ms within its length; false
    // otherwise.
    static bool SeekClock(float ms, float speed, utils::TimeLine& clock);
    static void CopyClock(utils::TimeLine& clock, const utils::TimeLine& from, bool takeTime);
    // The derived flags and address modes.
    void Recompute();
    void LoadCurve();
    float OffsetFromCurve(double clockMs, int component, float offset) const;

    Settings settings;
    float currentU = 0.0f;
    float currentV = 0.0f;
    utils::TimeLine uClock;
    utils::TimeLine vClock;
    utils::TimeLine rotationClock;
    uint8_t* changed;
};

}  // namespace zubo::render
