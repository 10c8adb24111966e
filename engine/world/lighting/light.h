#pragma once

#include <memory>

#include "engine/world/space/i_light.h"
#include "engine/world/space/light_color_track.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/space_object.h"
#include "engine/world/space/unique_name_generator.h"

namespace zubo::world {

class Camera;
class IObjectScene;
class ShadowMapDependency;

// A scene light over one render light, which it holds from construction to destruction: position and
// direction follow its node, colours the scene's time of day, the usage flags its lit, global and
// shadow state. Switching its shadow on makes the render light's shadow map, a shadow camera and a
// render dependency of its scene. Made by LightFactory. Main thread.
class Light final : public VisibleObject<ILight> {
public:
    static constexpr int32_t kKind = 1;

    // Takes the render light of the kind, which the renderer made.
    Light(render::ILightBase* renderLight);

    void SetSpaceNode(ISpaceNode* node) override;
    void OnEnterScene(INodeScene* scene) override;
    void OnLeaveScene(INodeScene* scene) override;
    const char* GetTypeName() const override { return "Light"; }
    int32_t GetType() const override { return kKind; }
    // The node moved: the render light takes its position and forward axis.
    void NotifyMoved() override;

    render::ILightBase* GetRenderLight() override { return renderLight; }
    // The light volumetric light follows; null for none. A light that goes stops being it. Main thread.
    static void SetSunLight(Light* light);
    static Light* GetSunLight();
    // Once a frame: the renderer takes the sun's direction, or hears there is none.
    static void PublishSunLight();
    void SetDirection(const Vector3& direction) override;
    Vector3 GetDirection() override;
    void GetWorldDir(Vector3& out) override;
    void SetCustomAttr(const std::array<float, 4>& value) override;
    std::array<float, 4> GetCustomAttr() override;
    void SetUsageFlags(uint32_t flags) override;
    uint32_t GetUsageFlags() override;
    void SetPriority(int32_t value) override;
    int32_t GetPriority() const override { return priority; }
    int32_t GetSortPriority() const override { return sortPriority; }
    void SetDiffuse(const ColorF& color, float time) override { SetColorKey(diffuse, color, time); }
    const LightColorTrack& GetDiffuseTrack() const override { return diffuse; }
    ColorF GetDiffuse(float time) const override { return diffuse.Evaluate(time); }
    void SetAmbient(const ColorF& color, float time) override { SetColorKey(ambient, color, time); }
    const LightColorTrack& GetAmbientTrack() const override { return ambient; }
    ColorF GetAmbient(float time) const override { return ambient.Evaluate(time); }
    void SetSpecular(const ColorF& color, float time) override { SetColorKey(specular, color, time); }
    const LightColorTrack& GetSpecularTrack() const override { return specular; }
    ColorF GetSpecular(float time) const override { return specular.Evaluate(time); }
    void SetRange(float range) override;
    void SetAttenuation(float c0, float c1, float c2) override;
    void SetInnerConeAngle(float angle) override;
    void SetOuterConeAngle(float angle) override;
    void SetEnable(bool on) override;
    bool IsEnabled() override;
    int32_t GetLightType() override;
    void SetGlobal(bool on) override;
    bool IsGlobal() override { return (GetUsageFlags() & kLocal) == 0; }
    void SetLightInfo(const LightInfo& info) override;
    void GetLightInfo(LightInfo& info) override;
    bool CastsShadow() override { return (GetUsageFlags() & kCastShadow) != 0; }
    bool IsLit() override { return (GetUsageFlags() & kUnlit) == 0; }

    void SetShadowDuplex(bool on) override;
    bool IsShadowDuplex() override;
    void EnableShadow(bool on) override;
    void EnableHighPrecisionShadow(bool on) override;
    void SetIntensity(float value) override;
    float GetIntensity() override;
    float GetShadowAlpha() override;
    void SetShadowAlpha(float alpha) override;
    void SetShadowWidth(float width) override;
    float GetShadowWidth() override;
    bool IsShadowBlur() override;
    void SetShadowBlur(bool on) override;
    void SetShadowQuality(int32_t quality) override;
    int32_t GetShadowQuality() override;
    float GetCutoffPower() override;
    void SetCutoffPower(float power) override;
    void GetShadowBias(Vector3& out) override;
    void SetShadowBias(const Vector3& bias) override;
    float GetShadowDepthBias() override;
    void SetShadowDepthBias(float bias) override;
    bool SetShadowRangeScale(float scale) override;
    bool GetShadowRangeScale(float& out) override;
    bool SetShadowCasterInfo(float center, float radius, bool fixed) override;
    bool GetShadowCasterInfo(float& center, float& radius, bool& fixed) override;
    void SetShadowBlendAll(bool on) override;
    bool IsShadowBlendAll() override;
    bool SetLispsmEnable(bool on) override;
    bool IsLispsmEnabled(bool& out) override;
    bool SetLispsmRate(float rate) override;
    bool GetLispsmRate(float& out) override;

    const LitGroupMask& GetLitGroupMask() const override { return litGroups; }
    void SetLitGroupMask(const LitGroupMask& mask) override { litGroups = mask; }
    void SetGroupLit(const char* group, bool remove) override;
    void SetPointParams(const std::array<float, 4>& value) override;
    std::array<float, 4> GetPointParams() override;
    void SetLightChannel(int32_t channel) override { lightChannel = channel; }
    int32_t GetLightChannel() const override { return lightChannel; }

    // The colours at that time of day (seconds); a light on a track follows it over the day.
    void UpdateDayTime(float seconds);
    ShadowMapDependency* GetShadowDependency() const { return shadowDependency.get(); }
    Camera* GetShadowCamera() const { return shadowCamera; }

protected:
    ~Light() override;

private:
    IObjectScene* GetScene() const;
    void SetColorKey(LightColorTrack& track, const ColorF& color, float time);
    void ApplyColors(float dayFraction);
    void UpdateBound();
    void UpdateSortPriority();
    void ApplyShadowState();

    render::ILightBase* renderLight;
    std::unique_ptr<ShadowMapDependency> shadowDependency;
    int32_t priority = 0;
    int32_t sortPriority = 0;
    LightColorTrack diffuse;
    LightColorTrack specular;
    LightColorTrack ambient;
    LitGroupMask litGroups{0, 0, 0, 0};
    int32_t lightChannel = 0;
    Camera* shadowCamera = nullptr;
};

// Makes lights named "light_<n>". One per process.
class LightFactory final : public ILightFactory {
public:
    static LightFactory& Instance();

    uint32_t GetType() override { return Light::kKind; }
    // Null for a kind other than 1 to 3 and while the renderer makes no light.
    Light* Create(int32_t kind);
    Light* CreateLight(int32_t kind) override { return Create(kind); }
    // A light of a description's attributes, hung under the parent when one is given. With the static-light
    // switch a bake-only light (usage 0x2 without 0x1) is not made. Null when no light is made or the
    // parent refuses it.
    Light* LoadFromXml(SpaceNode* parent, utils::IXmlDoc& description, bool staticLightSwitch) override;

private:
    LightFactory() = default;

    UniqueNameGenerator names{"light"};
};

}  // namespace zubo::world
