/*
 * Gives the renderer one interface for point, spot and directional lights, covering placement,
 * colours, falloff and shadow settings. Values go in through setters and come back through
 * getters, with vectors, colours and matrices passed as fixed-size float arrays, so no maths
 * header is needed. Because the kinds share every method, a caller that depends on a kind-specific
 * property should look at GetType first. A light's life ends with Release, after which its pointer
 * must not be used.
 */
#pragma once

#include <array>
#include <cstdint>

namespace zubo::render {

class IShadowMap;

using LightVec3 = std::array<float, 3>;
using LightVec4 = std::array<float, 4>;
using LightMatrix = std::array<float, 16>;

// Light kinds, as GetType answers.
enum LightType : uint32_t { kPointLight = 1, kSpotLight = 2, kDirectionLight = 3 };

// A render light: the renderer's side of one scene light, which forwards every property change
// to it. Setters a kind does not use are ignored by it.
class ILightBase {
public:
    virtual ~ILightBase() = default;
    // Hands the light back to the light pool, which destroys it.
    virtual void Release() = 0;
    virtual void SetPosition(const LightVec3& value) = 0;
    // No getter here is const, so a const reference to a light cannot even be read.
    virtual const LightVec3& GetPosition() = 0;
    virtual void SetDirection(const LightVec3& value) = 0;
    virtual const LightVec3& GetDirection() = 0;
    virtual void SetDiffuse(const LightVec4& value) = 0;
    virtual const LightVec4& GetDiffuse() = 0;
    virtual void SetAmbient(const LightVec4& value) = 0;
    virtual const LightVec4& GetAmbient() = 0;
    virtual void SetSpecular(const LightVec4& value) = 0;
    virtual const LightVec4& GetSpecular() = 0;
    virtual void SetRange(float value) = 0;
    virtual float GetRange() = 0;
    // Replaces all three factors at once; to change one, read the others with GetAttenuation and
    // pass them back.
    virtual void SetAttenuation(float constant, float linear, float quadratic) = 0;
    virtual void GetAttenuation(float* constant, float* linear, float* quadratic) = 0;
    virtual void SetShadowFlags(int32_t flags) = 0;
    virtual int32_t GetShadowFlags() = 0;
    // Cone angles are in radians, whereas the camera's SetPerspective takes degrees: 45 degrees is
    // passed as about 0.785.
    virtual void SetInnerConeAngle(float radians) = 0;
    virtual float GetInnerConeAngle() = 0;
    virtual void SetOuterConeAngle(float radians) = 0;
    virtual float GetOuterConeAngle() = 0;
    virtual void SetEnable(bool on) = 0;
    virtual bool IsEnabled() = 0;
    // Answers a LightType value as a plain integer; the kinds start at 1, so 0 matches none of
    // them.
    virtual uint32_t GetType() = 0;
    // Only lit lights enter the shading records.
    virtual void SetLit(bool on) = 0;
    // Separate from IsEnabled: each flag has its own setter.
    virtual bool IsLit() = 0;
    virtual void SetShadowDuplex(bool on) = 0;
    virtual bool GetShadowDuplex() = 0;
    virtual bool EnableShadow(bool on) = 0;
    virtual bool EnableHighPrecisionShadow(bool on) = 0;
    virtual bool IsShadowEnabled() = 0;
    virtual IShadowMap* GetShadowMap() = 0;
    // This matrix and the inverse light view have no getter here, so a caller that needs them
    // later keeps its own copy.
    virtual void SetLightViewProj(const LightMatrix& value) = 0;
    virtual void SetInvLightView(const LightMatrix& value) = 0;
    virtual void SetShadowAlpha(float value) = 0;
    virtual float GetShadowAlpha() = 0;
    virtual void SetShadowWidth(float value) = 0;
    virtual float GetShadowWidth() = 0;
    virtual bool IsShadowBlur() = 0;
    virtual void SetShadowBlur(bool on) = 0;
    // As the setter ignores -1, a quality once set cannot be returned to unset through it.
    virtual int32_t GetShadowQuality() = 0;
    // -1 (unset) and the current value are ignored.
    virtual void SetShadowQuality(int32_t quality) = 0;
    virtual void SetShadowBlendAll(bool on) = 0;
    virtual bool GetShadowBlendAll() = 0;
    virtual void SetIntensity(float value) = 0;
    virtual float GetIntensity() = 0;
    virtual void SetCustomAttr(const LightVec4& value) = 0;
    virtual void GetCustomAttr(LightVec4* out) = 0;
    virtual void SetShadowCasterInfo(float center, float radius, bool flag) = 0;
    virtual void GetShadowCasterInfo(float* center, float* radius, bool* flag) = 0;
    virtual void SetShadowRangeScale(float value) = 0;
    virtual void GetShadowRangeScale(float* out) = 0;
    virtual void SetShadowDepthBias(float value) = 0;
    virtual float GetShadowDepthBias() = 0;
    virtual void SetPointLightRef(const LightVec4& value) = 0;
    virtual const LightVec4& GetPointLightRef() = 0;
    virtual void SetShadowActive(int32_t value) = 0;
    virtual int32_t GetShadowActive() = 0;
};

}  // namespace zubo::render
