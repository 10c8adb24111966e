/*
 * Drives one point light from curves over the effect's life. InitFromData only stores the
 * description; MakeLight creates the light when SetActive or Restart needs it and writes the
 * values that stay fixed, and UpdateFrame writes the animated ones. The light pointer is shared by
 * all of these and is null whenever there is no light, so they test it first.
 */
#include "engine/world/effects/lighting_fx.h"

#include <algorithm>

#include "engine/math3d/color_f.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/space/i_light.h"

namespace zubo::world {
namespace {

constexpr int32_t kShadowQuality = 1;
constexpr float kShadowWidth = 0.3f;

}  // namespace

bool LightingFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!SfxBase::InitFromData(data, flags))
        return false;
    // The fixed values reach a light only in MakeLight, so a light made from an earlier
    // description has to go; the next activation or restart makes a new one.
    ReleaseResources();
    const auto& lighting = static_cast<const LightingFxData&>(*data);
    attenuation = lighting.attenuation;
    diffuse = lighting.lightColor;
    ambient = lighting.lightAmbient;
    specular = lighting.lightSpecular;
    range = lighting.lightRange;
    intensity = lighting.intensity;
    shadowAlpha = lighting.shadowAlpha;
    castShadow = false;
    cutoffPower = lighting.cutoffPower;
    shadowBias = lighting.shadowBias;
    shadowDepthBias = lighting.shadowDepthBias;
    priority = lighting.priority;
    return true;
}

void LightingFx::MakeLight() {
    ISpaceNode* node = GetSpaceNode();
    ISfxSceneServices* services = GetSceneServices();
    // An existing light is kept, which lets SetActive and Restart call this each time.
    if (light != nullptr || node == nullptr || services == nullptr)
        return;
    ILight* made = services->CreateLight(ILight::kPoint);
    if (made == nullptr)
        return;
    made->SetAttenuation(attenuation.x, attenuation.y, attenuation.z);
    made->SetCutoffPower(cutoffPower);
    Vector3 bias;
    // The bias is read first so that only y changes and the light keeps its own x and z.
    made->GetShadowBias(bias);
    bias.y = shadowBias;
    made->SetShadowBias(bias);
    made->SetShadowDepthBias(shadowDepthBias);
    made->SetGlobal(false);
    // The light starts switched off; SetActive or Restart enables it once it hangs in place.
    made->SetEnable(false);
    made->SetPriority(static_cast<int32_t>(priority));
    // Added to the flags the light already has, so none of them are lost.
    uint32_t usage = made->GetUsageFlags() | ILight::kRuntime;
    if (castShadow) {
        usage |= ILight::kCastShadow;
        made->SetShadowQuality(kShadowQuality);
        made->SetShadowWidth(kShadowWidth);
    }
    made->SetUsageFlags(usage);
    if (node->AddChild(made, false) == nullptr || made->GetSpaceNode() == nullptr) {
        made->Release();
        return;
    }
    // Set only after the light is attached and has a node, which is why ReleaseResources and
    // UpdateFrame use that node without a null check.
    light = made;
    light->GetSpaceNode()->AddListener(this);
}

// The node is already going away, so the light is only forgotten, not touched.
void LightingFx::OnDestroy(ISpaceNode*) { light = nullptr; }

void LightingFx::ReleaseResources() {
    if (light == nullptr)
        return;
    ISpaceNode* node = light->GetSpaceNode();
    light = nullptr;
    // The listener goes before Release, so this release does not come back through OnDestroy.
    node->RemoveListener(this);
    node->Release();
}

void LightingFx::SetActive(bool on) {
    SfxBase::SetActive(on);
    MakeLight();
    if (light != nullptr)
        light->SetEnable(on);
}

void LightingFx::Restart() {
    SfxBase::Restart();
    MakeLight();
    if (light != nullptr)
        light->SetEnable(true);
}

void LightingFx::Shutdown(bool directly) {
    SfxBase::Shutdown(directly);
    // The light is switched off but kept, so a later restart can use it again.
    if (light != nullptr)
        light->SetEnable(false);
}

void LightingFx::UpdateFrame() {
    SfxBase::UpdateFrame();
    if (light == nullptr)
        return;
    // One second into a four second life gives 0.25. A life span of 0 or less stays at 0, which
    // avoids the division and holds the curves at their start.
    const float u = lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f;
    light->SetDiffuse(ColorF(diffuse.Evaluate(u)), 0.0f);
    light->SetAmbient(ColorF(ambient.Evaluate(u)), 0.0f);
    light->SetSpecular(ColorF(specular.Evaluate(u)), 0.0f);
    // A curve that dips below 0 gives no light rather than a negative reach.
    const float r = std::max(0.0f, range.Evaluate(u));
    light->GetSpaceNode()->SetScale({r, r, r});
    light->SetRange(r);
    light->SetIntensity(intensity.Evaluate(u));
    if (castShadow)
        light->SetShadowAlpha(shadowAlpha.Evaluate(u));
}

uint32_t LightingFx::GetMemSize() const {
    const size_t keys = diffuse.GetKeyCount() + ambient.GetKeyCount() + specular.GetKeyCount() + range.GetKeyCount() +
                        intensity.GetKeyCount() + shadowAlpha.GetKeyCount();
    // A fixed 516 bytes plus 8 for each curve key: 12 keys add 516 + 96 = 612 to the base's size.
    return SfxBase::GetMemSize() + 516 + 8 * static_cast<uint32_t>(keys);
}

}  // namespace zubo::world
