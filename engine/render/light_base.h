/*
 * Gives all light kinds one base that answers the whole light interface, and three final kinds
 * that refine it. A property that has no meaning for a kind gets an empty setter, so callers can
 * set it through the interface without checking the type first. The setters only store: they do
 * not tell LightEnvironment, which reads the values through the getters when it collects a record.
 * A change made after that shows up only when the record is collected again.
 */
#pragma once

#include "engine/render/i_light_base.h"

namespace zubo::render {

// State and shared behaviour of the three light kinds. Lights are made and destroyed by the
// light pool; each holds one reference to each of its shadow maps.
class alignas(16) LightBase : public ILightBase {
public:
    ~LightBase() override;
    // A copy would hold the same map pointers without references of its own, and both destructors
    // would release them.
    LightBase(const LightBase&) = delete;
    LightBase& operator=(const LightBase&) = delete;

    // Hands the light back to the pool for destruction, so the pointer must not be used
    // afterwards.
    void Release() override;
    void SetPosition(const LightVec3& value) override { position = value; }
    const LightVec3& GetPosition() override { return position; }
    void SetDirection(const LightVec3& value) override { direction = value; }
    const LightVec3& GetDirection() override { return direction; }
    void SetDiffuse(const LightVec4& value) override { diffuse = value; }
    const LightVec4& GetDiffuse() override { return diffuse; }
    void SetAmbient(const LightVec4& value) override { ambient = value; }
    const LightVec4& GetAmbient() override { return ambient; }
    void SetSpecular(const LightVec4& value) override { specular = value; }
    const LightVec4& GetSpecular() override { return specular; }
    void SetRange(float value) override { range = value; }
    float GetRange() override { return range; }
    void SetAttenuation(float constant, float linear, float quadratic) override;
    // Writes through all three pointers unchecked, so each must be valid.
    void GetAttenuation(float* constant, float* linear, float* quadratic) override;
    void SetShadowFlags(int32_t flags) override { shadowFlags = flags; }
    int32_t GetShadowFlags() override { return shadowFlags; }
    // Cone angles are dropped here and read back as zero; LightSpot is the kind that stores them.
    void SetInnerConeAngle(float) override {}
    float GetInnerConeAngle() override { return 0.0f; }
    void SetOuterConeAngle(float) override {}
    float GetOuterConeAngle() override { return 0.0f; }
    // Separate from the lit flag: LightEnvironment tests IsLit, not this one, when it gathers
    // lights.
    void SetEnable(bool on) override { enabled = on; }
    bool IsEnabled() override { return enabled; }
    // An unlit light is left out of the collected lists. As the shadow light it still supplies its
    // position or direction, but no colours.
    void SetLit(bool on) override { lit = on; }
    bool IsLit() override { return lit; }
    void SetShadowDuplex(bool on) override { shadowDuplex = on; }
    bool GetShadowDuplex() override { return shadowDuplex; }
    // Kinds without shadow maps accept and do nothing.
    bool EnableShadow(bool) override { return true; }
    // LightPoint keeps this version too, so it reports success but has no high-precision map.
    bool EnableHighPrecisionShadow(bool) override { return true; }
    // Tells whether shadows were asked for, not whether a map exists; GetShadowMap can still
    // return null.
    bool IsShadowEnabled() override { return castShadow; }
    // The pointer comes without a reference of its own, so it can go stale once shadows are
    // switched off or the light is destroyed.
    IShadowMap* GetShadowMap() override;
    void SetLightViewProj(const LightMatrix& value) override { lightViewProj = value; }
    void SetInvLightView(const LightMatrix& value) override { invLightView = value; }
    void SetShadowAlpha(float value) override { shadowAlpha = value; }
    float GetShadowAlpha() override { return shadowAlpha; }
    void SetShadowWidth(float value) override { shadowWidth = value; }
    float GetShadowWidth() override { return shadowWidth; }
    bool IsShadowBlur() override { return shadowBlur; }
    void SetShadowBlur(bool on) override { shadowBlur = on; }
    int32_t GetShadowQuality() override { return shadowQuality; }
    void SetShadowQuality(int32_t quality) override;
    void SetShadowBlendAll(bool on) override { shadowBlendAll = on; }
    bool GetShadowBlendAll() override { return shadowBlendAll; }
    void SetIntensity(float value) override { intensity = value; }
    float GetIntensity() override { return intensity; }
    void SetCustomAttr(const LightVec4& value) override { customAttr = value; }
    void GetCustomAttr(LightVec4* out) override { *out = customAttr; }
    void SetShadowCasterInfo(float center, float radius, bool flag) override;
    void GetShadowCasterInfo(float* center, float* radius, bool* flag) override;
    void SetShadowRangeScale(float value) override { shadowRangeScale = value; }
    void GetShadowRangeScale(float* out) override { *out = shadowRangeScale; }
    void SetShadowDepthBias(float value) override { shadowDepthBias = value; }
    float GetShadowDepthBias() override { return shadowDepthBias; }
    // Ignored unless the light is a LightPoint; the matching getter then gives a shared zero
    // vector.
    void SetPointLightRef(const LightVec4&) override {}
    const LightVec4& GetPointLightRef() override;
    void SetShadowActive(int32_t value) override { shadowActive = value; }
    int32_t GetShadowActive() override { return shadowActive; }

    // The two matrix getters are not part of the interface, so reading them back takes a
    // LightBase.
    const LightMatrix& GetLightViewProj() const { return lightViewProj; }
    const LightMatrix& GetInvLightView() const { return invLightView; }

protected:
    LightBase() = default;
    // Sets castShadow and makes or drops the low-precision map of the given kind.
    void SwitchShadow(bool on, uint32_t mapKind);

    LightVec4 diffuse{};
    LightVec4 ambient{};
    LightVec4 specular{};
    LightVec3 position{};
    LightVec3 direction{0.0f, -1.0f, 0.0f};
    // Ordered constant, linear, quadratic.
    LightVec3 attenuation{};
    // Point and spot lights replace this zero in their constructors; a directional light keeps it,
    // as its SetRange is empty.
    float range = 0.0f;
    float intensity = 1.0f;
    LightVec4 customAttr{1.0f, 0.0f, 0.0f, 0.0f};
    // Subtracted from the diffuse colour when a point light is packed, so by default a diffuse of
    // 1 in each channel packs to zero.
    LightVec4 pointLightRef{1.0f, 1.0f, 1.0f, 1.0f};
    float innerConeAngle = 0.0f;
    float outerConeAngle = 0.0f;
    bool enabled = true;
    bool lit = true;
    bool shadowDuplex = false;
    bool castShadow = false;
    bool shadowBlur = false;
    bool shadowBlendAll = false;
    // Made by SwitchShadow and null until then. While it is null GetShadowMap returns null,
    // whatever the high map holds.
    IShadowMap* lowShadowMap = nullptr;
    // Filled only by LightDir, which disables the low map while this one is in use.
    IShadowMap* highShadowMap = nullptr;
    LightMatrix lightViewProj{};
    LightMatrix invLightView{};
    float shadowAlpha = 1.0f;
    float shadowDepthBias = 0.001f;
    float shadowWidth = 0.2f;
    // -1 means unset and compares below the high levels, so it does not block a high-precision
    // map.
    int32_t shadowQuality = -1;
    float shadowCasterCenter = 330.0f;
    float shadowCasterRadius = 300.0f;
    float shadowRangeScale = 1.0f;
    bool shadowCasterFlag = false;
    int32_t shadowFlags = 1;
    int32_t shadowActive = 0;
};

class LightPoint final : public LightBase {
public:
    LightPoint();
    uint32_t GetType() override { return kPointLight; }
    void SetDirection(const LightVec3&) override {}
    bool EnableShadow(bool on) override;
    void SetPointLightRef(const LightVec4& value) override { pointLightRef = value; }
    const LightVec4& GetPointLightRef() override { return pointLightRef; }
};

// Has no shadow override, so EnableShadow returns true while castShadow stays false.
// LightEnvironment has no branch for this kind when it collects a list and passes over it.
class LightSpot final : public LightBase {
public:
    LightSpot();
    uint32_t GetType() override { return kSpotLight; }
    void SetInnerConeAngle(float radians) override { innerConeAngle = radians; }
    float GetInnerConeAngle() override { return innerConeAngle; }
    void SetOuterConeAngle(float radians) override { outerConeAngle = radians; }
    float GetOuterConeAngle() override { return outerConeAngle; }
};

class LightDir final : public LightBase {
public:
    uint32_t GetType() override { return kDirectionLight; }
    void SetPosition(const LightVec3&) override {}
    void SetRange(float) override {}
    void SetAttenuation(float, float, float) override {}
    bool EnableShadow(bool on) override;
    // Needs EnableShadow(true) first, and is refused once the quality is 2 or more.
    bool EnableHighPrecisionShadow(bool on) override;
};

}  // namespace zubo::render
