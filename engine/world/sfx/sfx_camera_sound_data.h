#pragma once

#include <cstdint>
#include <string>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"

// The descriptions of the camera shake, the sounds and the global speed effects.
namespace zubo::world {

inline constexpr size_t kSfxFileNameField = 256;

// "FxCamera": a camera shake along a direction, attenuated with distance.
class CameraShakeSfxData final : public SfxBaseData {
public:
    CameraShakeSfxData() : SfxBaseData(kCameraShake) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    Vector3 moveDirection;
    uint32_t moveSpace = 0;
    float moveDuration = 0.1f;
    float frequency = 1.0f;
    uint32_t shakeType = 1;
    bool isAttenuated = false;
    Vector3 attenuation{0.5f, 0.001f, 0.0005f};
    uint32_t atteType = 0;
    char trackName[kSfxFileNameField] = {};
    math3d::BoolCurve activate;
    math3d::Curve dist;
    math3d::Curve customAtte;
    math3d::Curve fovScale;
    math3d::Curve lockDist;
};

// What both sound kinds read first.
class SoundBaseFxData : public SfxBaseData {
public:
    void Read(utils::IXmlDoc& node) override;

    Vector3 velocity;
    // Kept whole: the effect refuses a name too long for the sound service rather than playing a cut one.
    std::string fileName;

protected:
    explicit SoundBaseFxData(int32_t kind) : SfxBaseData(kind) {}
};

// "FxSound": a plain sound file.
class SoundWavFxData final : public SoundBaseFxData {
public:
    SoundWavFxData() : SoundBaseFxData(kSoundWav) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    float volume = 0.5f;
    bool isStream = true;
    bool isHDAccelerate = true;
};

// A sound event with its distance range and volume over time.
class SoundFmodFxData final : public SoundBaseFxData {
public:
    SoundFmodFxData() : SoundBaseFxData(kSoundFmod) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    std::string eventName;
    float minDis = 0.0f;
    float maxDis = 1000.0f;
    bool useFmodSetting = true;
    bool overlapping = false;
    math3d::Curve volume;
};

// "SpeedRate": the effects' speed factor over time.
class SpeedFxData final : public SfxBaseData {
public:
    SpeedFxData() : SfxBaseData(kSpeedRate) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    bool globalCtrl = true;
    math3d::Curve speedRate;
};

}  // namespace zubo::world
