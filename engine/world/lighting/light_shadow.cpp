// A light's shadow: the render light's shadow map, the shadow camera and the scene's shadow dependency,
// and the shadow parameters the render light keeps.
#include "engine/render/i_light_base.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/camera.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/lighting/shadow_map_dependency.h"

namespace zubo::world {
namespace {

// Components of the custom attribute that carry the cut-off power and the shadow bias (y, x, z).
constexpr size_t kCutoffPower = 0;
constexpr size_t kBiasY = 1;
constexpr size_t kBiasX = 2;
constexpr size_t kBiasZ = 3;

}  // namespace

// The render light holds the on/off state; the camera, the dependency and the scene's list follow
// only when that state changes. A repeated call returns at once and does not register the
// dependency twice.
void Light::EnableShadow(bool on) {
    if (on == renderLight->IsShadowEnabled())
        return;
    // When the render light refuses the switch, nothing else here is touched.
    if (!renderLight->EnableShadow(on))
        return;
    UpdateSortPriority();
    IObjectScene* scene = GetScene();
    if (on) {
        if (shadowCamera == nullptr)
            shadowCamera = CameraFactory::Instance().CreateCamera();
        if (shadowDependency == nullptr) {
            const int32_t kind = GetLightType();
            // Other kinds, spot lights among them, get no dependency: the render light's shadow is
            // on and there is a camera, but nothing is added to the scene.
            if (kind == kPoint)
                shadowDependency = std::make_unique<PointLightShadowMapDependency>(*this);
            else if (kind == kDirectional)
                shadowDependency = std::make_unique<DirLightShadowMapDependency>(*this);
        }
        if (scene != nullptr && shadowDependency != nullptr)
            scene->AddRenderDependency(shadowDependency.get());
        return;
    }
    // The scene was handed a bare pointer, so the dependency comes off its list before it is
    // cleared. The light goes on owning the object, and the next switching on uses it again.
    if (scene != nullptr && shadowDependency != nullptr) {
        scene->RemoveRenderDependency(shadowDependency.get());
        shadowDependency->Clear();
    }
    // Unlike the dependency, the camera is given up: GetShadowCamera returns null until the next
    // switching on makes a new one.
    if (shadowCamera != nullptr) {
        shadowCamera->Release();
        shadowCamera = nullptr;
    }
}

// Casting needs both kCastShadow and kRuntime; with one alone the shadow is switched off. Outside
// a scene nothing changes, whatever the flags say.
void Light::ApplyShadowState() {
    const uint32_t flags = GetUsageFlags();
    if (GetScene() != nullptr)
        EnableShadow((flags & kCastShadow) != 0 && (flags & kRuntime) != 0);
}

// Only switching on needs the ordinary shadow map; switching off is passed on in either case.
void Light::EnableHighPrecisionShadow(bool on) {
    if (on && !renderLight->IsShadowEnabled()) {
        common::LogError("High precision shadow map rely on low resolution shadow map");
        return;
    }
    renderLight->EnableHighPrecisionShadow(on);
}

void Light::SetShadowDuplex(bool on) { renderLight->SetShadowDuplex(on); }

bool Light::IsShadowDuplex() { return renderLight->GetShadowDuplex(); }

void Light::SetIntensity(float value) { renderLight->SetIntensity(value); }

float Light::GetIntensity() { return renderLight->GetIntensity(); }

float Light::GetShadowAlpha() { return renderLight->GetShadowAlpha(); }

void Light::SetShadowAlpha(float alpha) {
    renderLight->SetShadowAlpha(alpha);
    IObjectScene* scene = GetScene();
    // Alpha 0.3 gives the environment 0.7. The value belongs to the scene, so among several lights
    // the last call counts. A scene with no sky box is left alone.
    if (scene != nullptr && !scene->GetSkyBoxPath().empty())
        scene->SetEnvironmentShadowAlpha(static_cast<float>(1.0 - static_cast<double>(alpha)));
}

void Light::SetShadowWidth(float width) { renderLight->SetShadowWidth(width); }

float Light::GetShadowWidth() { return renderLight->GetShadowWidth(); }

bool Light::IsShadowBlur() { return renderLight->IsShadowBlur(); }

void Light::SetShadowBlur(bool on) { renderLight->SetShadowBlur(on); }

void Light::SetShadowQuality(int32_t quality) { renderLight->SetShadowQuality(quality); }

int32_t Light::GetShadowQuality() { return renderLight->GetShadowQuality(); }

float Light::GetCutoffPower() { return GetCustomAttr()[kCutoffPower]; }

// The whole attribute is read, changed in one place and written back, so the shadow bias in the
// other three components survives.
void Light::SetCutoffPower(float power) {
    std::array<float, 4> attribute = GetCustomAttr();
    attribute[kCutoffPower] = power;
    SetCustomAttr(attribute);
}

void Light::GetShadowBias(Vector3& out) {
    const std::array<float, 4> attribute = GetCustomAttr();
    out = {attribute[kBiasX], attribute[kBiasY], attribute[kBiasZ]};
}

// The components are stored out of order: with cut-off power 8, a bias of (0.1, 0.2, 0.3) gives
// {8, 0.2, 0.1, 0.3}. GetShadowBias undoes the same swap.
void Light::SetShadowBias(const Vector3& bias) {
    std::array<float, 4> attribute = GetCustomAttr();
    attribute[kBiasY] = bias.y;
    attribute[kBiasX] = bias.x;
    attribute[kBiasZ] = bias.z;
    SetCustomAttr(attribute);
}

float Light::GetShadowDepthBias() { return renderLight->GetShadowDepthBias(); }

void Light::SetShadowDepthBias(float bias) { renderLight->SetShadowDepthBias(bias); }

bool Light::SetShadowRangeScale(float scale) {
    renderLight->SetShadowRangeScale(scale);
    return true;
}

bool Light::GetShadowRangeScale(float& out) {
    renderLight->GetShadowRangeScale(&out);
    return true;
}

// The render light keeps the range whether or not its shadow map is on (a description sets it before the
// shadow goes on); the answer tells a caller that it takes effect only with the shadow map.
bool Light::SetShadowCasterInfo(float center, float radius, bool fixed) {
    renderLight->SetShadowCasterInfo(center, radius, fixed);
    return renderLight->IsShadowEnabled();
}

// The three outputs are filled even when the answer is false.
bool Light::GetShadowCasterInfo(float& center, float& radius, bool& fixed) {
    renderLight->GetShadowCasterInfo(&center, &radius, &fixed);
    return renderLight->IsShadowEnabled();
}

void Light::SetShadowBlendAll(bool on) { renderLight->SetShadowBlendAll(on); }

bool Light::IsShadowBlendAll() { return renderLight->GetShadowBlendAll(); }

// The setting lives in the shadow dependency, not in the render light, so while there is none the
// call stores nothing and returns false. The rate below follows the same rule.
bool Light::SetLispsmEnable(bool on) {
    if (shadowDependency == nullptr)
        return false;
    shadowDependency->lispsmEnabled = on;
    return true;
}

// On false, out keeps what the caller put there.
bool Light::IsLispsmEnabled(bool& out) {
    if (shadowDependency == nullptr)
        return false;
    out = shadowDependency->lispsmEnabled;
    return true;
}

bool Light::SetLispsmRate(float rate) {
    if (shadowDependency == nullptr)
        return false;
    shadowDependency->lispsmRate = rate;
    return true;
}

bool Light::GetLispsmRate(float& out) {
    if (shadowDependency == nullptr)
        return false;
    out = shadowDependency->lispsmRate;
    return true;
}

}  // namespace zubo::world
