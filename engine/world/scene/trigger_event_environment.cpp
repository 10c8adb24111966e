// The trigger events that change the scene's environment: fog, ambient colour and the sky's texture.
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/utils/hashing.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_events.h"

namespace zubo::world {
namespace {

constexpr float kEnvironmentBlendMs = static_cast<float>(TriggerEvent::kBlendMs);

// A target whose bits are no number keeps the value the blend has.
void StartFogBlend(FloatBlend& blend, float current, float wanted, double now) {
    // SetAll seeds the blend with the scene's present value before Start adds the target and the
    // time.
    blend.SetAll(current);
    blend.Start(std::isnan(wanted) ? current : wanted, kEnvironmentBlendMs, now);
}

uint32_t SkyParameter(const char* name) { return common::HashString(name); }

const uint32_t kSkyTex0 = SkyParameter("Tex0");
const uint32_t kSkyTex1 = SkyParameter("Tex1");
const uint32_t kSkyBlendValue = SkyParameter("TexBlendValue");

// Takes the pointer by reference and clears it, so a second call does nothing. Pass only pointers
// that own a reference.
void ReleaseHeldTexture(render::ITexture*& texture) {
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
}

}  // namespace

// ---- Fog ---------------------------------------------------------------------------------------

void SceneFogEvent::Load(utils::IXmlDoc& element, Scene& scene) {
    TriggerEvent::Load(element, scene);
    FogInfo fog;
    scene.GetFogBlock(fog);
    // The base Load left -1 for missing attributes, which is a NaN as float bits. Reading them
    // again puts the scene's fog at load time in their place, so a density of 1.0 is kept as
    // 1065353216. value0, the colour, keeps its default of -1.
    element.GetAttrInt(nullptr, "value1", &values[1], std::bit_cast<int32_t>(fog.density));
    element.GetAttrInt(nullptr, "value2", &values[2], std::bit_cast<int32_t>(fog.starts[0]));
    element.GetAttrInt(nullptr, "value3", &values[3], std::bit_cast<int32_t>(fog.end));
}

void SceneFogEvent::OnEnter(Scene& scene) {
    const double now = TriggerEventNow();
    // The colour blend belongs to the scene and Update does not step it here. The other three
    // blends belong to this event.
    scene.GetFogColorBlend().Start(static_cast<uint32_t>(values[0]), kEnvironmentBlendMs, now);
    FogInfo fog;
    // Read at entry and not at load, so the blends begin from the fog the scene has now.
    scene.GetFogBlock(fog);
    StartFogBlend(shaderDensity, fog.density, ValueAsFloat(1), now);
    StartFogBlend(fogStart, fog.starts[0], ValueAsFloat(2), now);
    StartFogBlend(fogEnd, fog.end, ValueAsFloat(3), now);
    active = 1;
}

void SceneFogEvent::OnLeave(Scene& scene) {
    const double now = TriggerEventNow();
    scene.GetFogColorBlend().Revert(kEnvironmentBlendMs, now);
    shaderDensity.Revert(kEnvironmentBlendMs, now);
    fogStart.Revert(kEnvironmentBlendMs, now);
    fogEnd.Revert(kEnvironmentBlendMs, now);
    // The way back takes time as well, so Update has to keep running after the exit.
    active = 1;
}

bool SceneFogEvent::Update(Scene& scene) {
    if (active == 0)
        return false;
    // One time for all three blends keeps them in step within an update.
    const double now = TriggerEventNow();
    const bool densityDone = shaderDensity.Step(now);
    scene.SetFogShaderDensity(shaderDensity.current);
    const bool startDone = fogStart.Step(now);
    scene.SetFogStart(fogStart.current);
    const bool endDone = fogEnd.Step(now);
    scene.SetFogEnd(fogEnd.current);
    // Each Step has already run into its own local, so no blend is skipped because another is
    // unfinished. The final values have also reached the scene before the event goes inactive.
    active = (densityDone && startDone && endDone) ? 0 : 1;
    return active != 0;
}

// Resets the blends only; no fog value is written to the scene here.
void SceneFogEvent::Reset(Scene& scene, bool) {
    scene.GetFogColorBlend().ResetBlend();
    shaderDensity.ResetBlend();
    fogStart.ResetBlend();
    fogEnd.ResetBlend();
}

// ---- Ambient colour ----------------------------------------------------------------------------

void SceneAmbientEvent::OnEnter(Scene& scene) {
    scene.GetAmbientBlend().Start(static_cast<uint32_t>(values[0]), kEnvironmentBlendMs, TriggerEventNow());
    // The blend lives in the scene, so this event has nothing of its own to update and stays
    // inactive, on exit as well.
    active = 0;
}

void SceneAmbientEvent::OnLeave(Scene& scene) {
    scene.GetAmbientBlend().Revert(kEnvironmentBlendMs, TriggerEventNow());
    active = 0;
}

void SceneAmbientEvent::Reset(Scene& scene, bool) { scene.GetAmbientBlend().ResetBlend(); }

// ---- Sky ---------------------------------------------------------------------------------------

SceneSkyEvent::SceneSkyEvent() { CopyEventText(blendTechnique, "sky_material"); }

void SceneSkyEvent::Load(utils::IXmlDoc& element, Scene& scene) {
    TriggerEvent::Load(element, scene);
    std::string text;
    // An empty or missing attribute leaves the current area texture alone.
    if (element.GetAttrString(nullptr, "area_sky_tex", &text, "") && !text.empty())
        SetAreaSkyTexture(text.c_str());
    // The current technique is the default, so a missing attribute keeps "sky_material".
    if (element.GetAttrString(nullptr, "sky_material", &text, blendTechnique))
        CopyEventText(blendTechnique, text.c_str());
}

void SceneSkyEvent::SetVarString(const char* name, const char* value) {
    // Scripts use "area_sky_texture", while the scene file's attribute is "area_sky_tex".
    if (name != nullptr && std::strcmp(name, "area_sky_texture") == 0)
        SetAreaSkyTexture(value);
}

void SceneSkyEvent::SetAreaSkyTexture(const char* path) {
    // The old reference is dropped first, so a null or empty path leaves the event without an area
    // texture.
    ReleaseHeldTexture(areaSkyTexture);
    CopyEventText(areaSkyPath, path);
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer != nullptr && areaSkyPath[0] != '\0')
        areaSkyTexture = renderer->LoadTexture(areaSkyPath, -3, 0, 0, nullptr, 0);
}

void SceneSkyEvent::BeginCrossFade(Scene& scene) {
    render::IMaterial* material = scene.GetSkyMaterial();
    if (material == nullptr)
        return;
    // The caller must have set fadingIn. Without a material the method returns before this,
    // leaving the start time and the active flag unchanged.
    startTime = TriggerEventNow();
    material->SetTechniqueByName(0, blendTechnique);
    // The incoming texture goes into the second slot while the first keeps the outgoing one;
    // Update then moves the blend value between them.
    material->SetTextureFile(kSkyTex1, fadingIn, "Tex1");
    active = 1;
}

// While a sky is still held, enabling does not enter again, which would restart the fade.
void SceneSkyEvent::SetEnable(bool on) { SwitchEnteringLate(on, holdsSky != 0); }

void SceneSkyEvent::OnEnter(Scene& scene) {
    render::IMaterial* material = scene.GetSkyMaterial();
    if (material == nullptr)
        return;
    // Mid-way back the material shows the blend technique and the area texture: not the sky to keep.
    if (holdsSky == 0) {
        render::ITechnique* technique = material->GetTechnique();
        CopyEventText(savedTechnique, technique != nullptr ? technique->GetName() : "");
        ReleaseHeldTexture(savedTexture);
        savedTexture = material->GetTexture(kSkyTex0);
        // The event takes its own reference, so the original texture survives its replacement in
        // the material.
        if (savedTexture != nullptr)
            savedTexture->AddRef();
        CopyEventText(savedTextureName, savedTexture != nullptr ? savedTexture->GetName() : "");
        // From here until the way back has finished, a new entry keeps this first saved sky.
        holdsSky = 1;
    }
    fadingIn = areaSkyPath;
    BeginCrossFade(scene);
}

void SceneSkyEvent::OnLeave(Scene& scene) {
    // An entry that found no material saved nothing, so there is no sky to return to.
    if (holdsSky == 0)
        return;
    fadingIn = savedTextureName;
    BeginCrossFade(scene);
}

bool SceneSkyEvent::Update(Scene& scene) {
    if (active == 0)
        return false;
    render::IMaterial* material = scene.GetSkyMaterial();
    if (material == nullptr) {
        // The fade is given up when the material is gone, but holdsSky stays set.
        active = 0;
        return false;
    }
    const double elapsed = TriggerEventNow() - startTime;
    if (elapsed <= kBlendMs) {
        // The blend value rises linearly from 0 to 1: 1000 ms after the start it is 0.25, and at
        // exactly 4000 ms it is 1.
        material->SetVarFloat(kSkyBlendValue, static_cast<float>(elapsed / kBlendMs), "TexBlendValue");
    } else {
        // The blend technique serves only during a fade. Afterwards the saved technique returns,
        // with the new texture moved into the first slot: the area's after an entry, the original
        // after an exit.
        material->SetTechniqueByName(0, savedTechnique);
        material->SetTextureFile(kSkyTex0, fadingIn, "Tex0");
        active = 0;
        // Only the end of the way back gives up the saved sky. After a fade in it is still needed
        // for the exit.
        if (fadingIn == savedTextureName) {
            ReleaseHeldTexture(savedTexture);
            holdsSky = 0;
        }
    }
    return active != 0;
}

void SceneSkyEvent::ReleaseResources() {
    // Gives back the references only. The paths and names stay, and the fades set their textures
    // by those.
    ReleaseHeldTexture(areaSkyTexture);
    ReleaseHeldTexture(savedTexture);
}

void SceneSkyEvent::Describe(SceneTriggerEventRecord& record) const {
    TriggerEvent::Describe(record);
    record.skyTexture = areaSkyPath;
    record.skyMaterial = blendTechnique;
}

}  // namespace zubo::world
