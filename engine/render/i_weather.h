#pragma once

#include <cstdint>

namespace zubo::render {

class IMaterial;

// The renderer's day-and-night sky. Colours are four floats (red, green, blue, alpha), nominally
// 0 to 1; positions and directions three floats. Effect types: kStar to kSunShaft, kLensFlare.
class IWeather {
public:
    // Null switches to the physically computed sky.
    virtual void SetSkyTexture(const char* file) = 0;
    virtual void SetAdjustColor(const float (&color)[4]) = 0;
    virtual void GetAdjustColor(float (&color)[4]) = 0;
    virtual void SetSkyFogBlend(float blend) = 0;
    virtual float GetSkyFogBlend() = 0;
    // The time of day as a timestamp in seconds.
    virtual void SetTime(uint32_t seconds) = 0;
    virtual uint32_t GetTime() = 0;
    // Above the sun height the sky box is updated only every interval seconds.
    virtual void SetUpdateInterval(float sunHeight, int32_t seconds) = 0;
    // With one reference for the caller, or null.
    virtual IMaterial* GetEffectMaterial(uint32_t type) = 0;
    virtual void EnableEffect(uint32_t type, bool on) = 0;
    virtual bool IsEffectEnabled(uint32_t type) = 0;
    virtual void SetCloudUVScale(uint32_t cloudType, float u, float v) = 0;
    virtual void GetCloudUVScale(uint32_t cloudType, float& u, float& v) = 0;
    virtual void SetCloudUVSpeed(uint32_t cloudType, float u, float v) = 0;
    virtual void GetCloudUVSpeed(uint32_t cloudType, float& u, float& v) = 0;
    virtual void SetCloudUVOffset(uint32_t cloudType, float u, float v) = 0;
    virtual void GetCloudUVOffset(uint32_t cloudType, float& u, float& v) = 0;
    // The sun's or the moon's.
    virtual void GetPlanetPosition(float (&position)[3]) = 0;
    virtual void GetSunPosition(float (&position)[3]) = 0;
    virtual bool IsDaytime() = 0;
    virtual void GetSunDirectRGB(float (&color)[3]) = 0;
    virtual void SetSunDirectRGB(const float (&color)[3]) = 0;
    // Null passes no direction.
    virtual void SetBakeLightDirection(const float* direction) = 0;
    virtual void GetDirectLightColor(float (&color)[4]) = 0;
    virtual void SetDirectLightColor(const float (&color)[4]) = 0;
    virtual void GetSurroundingLightColor(float (&color)[4]) = 0;
    virtual void SetSurroundingLightColor(const float (&color)[4]) = 0;
    virtual float GetSurroundingLightScale() = 0;
    virtual void SetSurroundingLightScale(float scale) = 0;
    virtual float GetSurroundingLightIntensity() = 0;
    virtual void SetSurroundingLightIntensity(float intensity) = 0;
    virtual float GetSkyBrightness() = 0;
    virtual void SetSkyBrightness(float brightness) = 0;
    virtual void SetSkyBoxHeightOffset(float offset) = 0;
    // Slot 0 or 1.
    virtual void SetCloudColor(uint32_t slot, const float (&color)[4]) = 0;
    virtual void GetCloudColor(uint32_t slot, float (&color)[4]) = 0;
    virtual void LoadAtmosphere(const char* directory) = 0;
    virtual void SetAltitudeScale(float scale) = 0;
    virtual float GetAltitudeScale() = 0;
    // Sunrise and sunset in seconds.
    virtual void SetDayCircle(float sunrise, float sunset) = 0;
    virtual void GetDayCircle(float& sunrise, float& sunset) = 0;
    // 0 to 1.
    virtual void SetDisplaySunHeight(float height) = 0;
    virtual float GetDisplaySunHeight() = 0;
    virtual void SetComputeSunHeight(float height) = 0;
    virtual float GetComputeSunHeight() = 0;
    // Degrees.
    virtual void SetSunAngle(float degrees) = 0;
    virtual float GetSunAngle() = 0;
    // 0xAARRGGBB each.
    virtual void SetLensFlareColors(const uint32_t (&colors)[8]) = 0;
    virtual void SetBokehSize(float size) = 0;
    virtual void SetFlareLength(float length) = 0;
    virtual void SetNegativeFlare(float value) = 0;

    static constexpr uint32_t kStar = 0;
    static constexpr uint32_t kHighCloud = 1;
    static constexpr uint32_t kLowCloud = 3;
    static constexpr uint32_t kBlackCloud = 4;
    static constexpr uint32_t kSun = 5;
    static constexpr uint32_t kMoon = 6;
    static constexpr uint32_t kSunShaft = 7;
    static constexpr uint32_t kLensFlare = 8;

protected:
    ~IWeather() = default;
};

}  // namespace zubo::render
