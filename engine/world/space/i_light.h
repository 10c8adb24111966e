#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/color_f.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::render {
class ILightBase;
}

namespace zubo::world {

class LightColorTrack;

// The basic values of a light as scene descriptions exchange them; cone angles in degrees.
struct LightInfo {
    uint32_t reserved = 0;
    // Up to 16 characters, not necessarily terminated: read it as at most 16.
    char name[16] = {};
    int32_t type = 0;
    bool enabled = false;
    uint32_t flags = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, 0.0f, 0.0f};
    float range = 0.0f;
    float attenuation[3] = {0.0f, 0.0f, 0.0f};
    float innerConeAngle = 0.0f;
    float outerConeAngle = 0.0f;
};

// 128 object-group bits a light lights, as in the objects' group masks.
using LitGroupMask = std::array<uint32_t, 4>;

// A scene light (kind 1) that keeps one render light in step with its node, the scene's time of day and
// its usage flags. Angles in radians unless said; colours by time of day. Main thread.
class ILight : public IVisibleObject {
public:
    // Kind codes, as the renderer's.
    static constexpr int32_t kPoint = 1;
    static constexpr int32_t kSpot = 2;
    static constexpr int32_t kDirectional = 3;
    // Usage flags.
    static constexpr uint32_t kRuntime = 0x1;
    static constexpr uint32_t kLocal = 0x4;
    static constexpr uint32_t kCastShadow = 0x8;
    static constexpr uint32_t kUnlit = 0x10;

    virtual render::ILightBase* GetRenderLight() = 0;
    // A zero vector is ignored.
    virtual void SetDirection(const Vector3& direction) = 0;
    virtual Vector3 GetDirection() = 0;
    // The node's world forward axis; the output stays as it was without a node (logged).
    virtual void GetWorldDir(Vector3& out) = 0;
    virtual void SetCustomAttr(const std::array<float, 4>& value) = 0;
    virtual std::array<float, 4> GetCustomAttr() = 0;
    virtual void SetUsageFlags(uint32_t flags) = 0;
    virtual uint32_t GetUsageFlags() = 0;
    virtual void SetPriority(int32_t priority) = 0;
    virtual int32_t GetPriority() const = 0;
    virtual int32_t GetSortPriority() const = 0;
    virtual void SetDiffuse(const ColorF& color, float time) = 0;
    virtual const LightColorTrack& GetDiffuseTrack() const = 0;
    virtual ColorF GetDiffuse(float time) const = 0;
    virtual void SetAmbient(const ColorF& color, float time) = 0;
    virtual const LightColorTrack& GetAmbientTrack() const = 0;
    virtual ColorF GetAmbient(float time) const = 0;
    virtual void SetSpecular(const ColorF& color, float time) = 0;
    virtual const LightColorTrack& GetSpecularTrack() const = 0;
    virtual ColorF GetSpecular(float time) const = 0;
    virtual void SetRange(float range) = 0;
    virtual void SetAttenuation(float c0, float c1, float c2) = 0;
    virtual void SetInnerConeAngle(float angle) = 0;
    virtual void SetOuterConeAngle(float angle) = 0;
    virtual void SetEnable(bool on) = 0;
    virtual bool IsEnabled() = 0;
    virtual int32_t GetLightType() = 0;
    virtual void SetGlobal(bool on) = 0;
    virtual bool IsGlobal() = 0;
    virtual void SetLightInfo(const LightInfo& info) = 0;
    virtual void GetLightInfo(LightInfo& info) = 0;
    virtual bool CastsShadow() = 0;
    virtual bool IsLit() = 0;

    // Shadows.
    virtual void SetShadowDuplex(bool on) = 0;
    virtual bool IsShadowDuplex() = 0;
    virtual void EnableShadow(bool on) = 0;
    virtual void EnableHighPrecisionShadow(bool on) = 0;
    virtual void SetIntensity(float value) = 0;
    virtual float GetIntensity() = 0;
    virtual float GetShadowAlpha() = 0;
    virtual void SetShadowAlpha(float alpha) = 0;
    virtual void SetShadowWidth(float width) = 0;
    virtual float GetShadowWidth() = 0;
    virtual bool IsShadowBlur() = 0;
    virtual void SetShadowBlur(bool on) = 0;
    virtual void SetShadowQuality(int32_t quality) = 0;
    virtual int32_t GetShadowQuality() = 0;
    virtual float GetCutoffPower() = 0;
    virtual void SetCutoffPower(float power) = 0;
    virtual void GetShadowBias(Vector3& out) = 0;
    virtual void SetShadowBias(const Vector3& bias) = 0;
    virtual float GetShadowDepthBias() = 0;
    virtual void SetShadowDepthBias(float bias) = 0;
    virtual bool SetShadowRangeScale(float scale) = 0;
    virtual bool GetShadowRangeScale(float& out) = 0;
    virtual bool SetShadowCasterInfo(float center, float radius, bool fixed) = 0;
    virtual bool GetShadowCasterInfo(float& center, float& radius, bool& fixed) = 0;
    virtual void SetShadowBlendAll(bool on) = 0;
    virtual bool IsShadowBlendAll() = 0;
    // The four answer false while the light has no shadow dependency.
    virtual bool SetLispsmEnable(bool on) = 0;
    virtual bool IsLispsmEnabled(bool& out) = 0;
    virtual bool SetLispsmRate(float rate) = 0;
    virtual bool GetLispsmRate(float& out) = 0;

    virtual const LitGroupMask& GetLitGroupMask() const = 0;
    virtual void SetLitGroupMask(const LitGroupMask& mask) = 0;
    // Adds (or with `remove` takes away) the bit of the scene's group of that name.
    virtual void SetGroupLit(const char* group, bool remove) = 0;
    virtual void SetPointParams(const std::array<float, 4>& value) = 0;
    virtual std::array<float, 4> GetPointParams() = 0;
    virtual void SetLightChannel(int32_t channel) = 0;
    virtual int32_t GetLightChannel() const = 0;

protected:
    ~ILight() override = default;
};

}  // namespace zubo::world
