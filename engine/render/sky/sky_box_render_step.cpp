/*
 * Draws the sky from the time of day: a dome coloured from the in-scattering table, then the
 * layers and the planets. Setters write a shared weather state, and those that move the sun call
 * UpdateSun, which derives the directions and hands the state to the effects. Recolouring the dome
 * is put off with colorsDirty: UpdateColors clears the flag once it has new colours, and until
 * then DrawSky draws nothing. Enable makes the materials and, through MakeResources, the geometry.
 * Disabling releases both and empties the table, so LoadAtmosphere must run again afterwards.
 */
#include "engine/render/sky/sky_box_render_step.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math3d/matrix4.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/sky/planet.h"
#include "engine/render/sky/sky_dome_layer.h"
#include "engine/render/sky/sky_scattering.h"
#include "engine/render/sky/sun_schedule.h"
#include "engine/render/sky/sun_shaft.h"
#include "engine/render/sky/weather_effect.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

enum class EffectKind { SkyLayer, Planet, SunShaft };

// One effect's constructor arguments. The sky-layer rows must stay first in the table: SkyLayer
// and DrawLayer index layers with the same numbers that serve as ids in effects.
struct EffectEntry {
    EffectKind kind;
    const char* file;
    bool enabled;
    const char* depthParameter;
};

// Index = id: the five sky layers, the two planets, the sun shaft (which has no effect of its own).
constexpr EffectEntry kEffects[SkyBoxRenderStep::kEffectCount] = {
    {EffectKind::SkyLayer, "common/shader/skydome_posuv.fx", true, nullptr},
    {EffectKind::SkyLayer, "common/shader/skydome_alpha.fx", false, nullptr},
    {EffectKind::SkyLayer, "common/shader/skydome_alpha.fx", false, nullptr},
    {EffectKind::SkyLayer, "common/shader/skydome_alphaedge.fx", false, nullptr},
    {EffectKind::SkyLayer, "common/shader/skydome_alpha.fx", false, "MAX_Z_JUDE"},
    {EffectKind::Planet, "common/shader/planet.fx", true, "z_just"},
    {EffectKind::Planet, "common/shader/planet.fx", true, "z_just"},
    {EffectKind::SunShaft, nullptr, false, nullptr},
};

// The sky colour of the layers past the cloud layers.
constexpr std::array<float, 4> kHighLayerColor{0.76f, 0.76f, 0.76f, 1.0f};
// Layers 1 to 3 get the cloud tint. Layer 4 shares its effect file with layers 1 and 2 but is
// coloured as a high layer.
constexpr uint32_t kFirstCloudLayer = 1;
constexpr uint32_t kLastCloudLayer = 3;

// N is deduced from both arguments, so a copy between arrays of different sizes does not compile.
template <size_t N>
void CopyOut(const std::array<float, N>& from, float (&to)[N]) {
    for (size_t i = 0; i < N; ++i) {
        to[i] = from[i];
    }
}

template <size_t N>
void CopyIn(const float (&from)[N], std::array<float, N>& to) {
    for (size_t i = 0; i < N; ++i) {
        to[i] = from[i];
    }
}

constexpr const char* kDomeEffect = "common/shader/skybox2.fx";
constexpr const char* kDomeTechnique = "RenderSkydome";

}  // namespace

SkyBoxRenderStep::SkyBoxRenderStep(IRenderer& renderer) : renderer(renderer) {
    for (uint32_t id = 0; id < kEffectCount; ++id) {
        const EffectEntry& entry = kEffects[id];
        switch (entry.kind) {
            case EffectKind::SkyLayer: {
                auto layer = std::make_unique<SkyDomeLayer>(id, entry.file, entry.enabled, entry.depthParameter);
                // The plain pointer is taken before the move empties the owner. It stays valid as
                // long as effects holds the layer.
                layers.push_back(layer.get());
                effects.push_back(std::move(layer));
                break;
            }
            case EffectKind::Planet: {
                // The list is empty for the first planet only, so id 5 follows the sun and id 6
                // the planet's path.
                auto planet =
                    std::make_unique<Planet>(id, entry.file, entry.enabled, entry.depthParameter, planets.empty());
                planets.push_back(planet.get());
                effects.push_back(std::move(planet));
                break;
            }
            case EffectKind::SunShaft: {
                auto shaft = std::make_unique<SunShaft>(id);
                sunShaft = shaft.get();
                effects.push_back(std::move(shaft));
                break;
            }
        }
    }
}

// The geometry goes back through the renderer, which therefore has to outlive this step.
SkyBoxRenderStep::~SkyBoxRenderStep() { ReleaseResources(); }

void SkyBoxRenderStep::Enable(bool on) {
    // Set before anything else, because UpdateSun and MakeResources return at once while it is
    // false.
    enabled = on;
    if (!on) {
        ReleaseResources();
        for (auto& effect : effects) {
            effect->ReleaseMaterial();
        }
        inscatter.Clear();
        return;
    }
    UpdateSun();
    for (auto& effect : effects) {
        effect->CreateMaterial(renderer);
    }
    MakeResources();
    // MakeResources marks the colours only when it builds something; this covers the call that
    // finds everything made.
    colorsDirty = true;
}

void SkyBoxRenderStep::MakeResources() {
    if (!enabled || made) {
        return;
    }
    if (ITechnique* technique = renderer.CreateTechnique(kDomeEffect, kDomeTechnique, nullptr, false, nullptr)) {
        domeMaterial = renderer.CreateMaterialFromTechnique(technique);
        // The technique serves only to make the material, so this step's reference ends here.
        technique->Release();
    }
    if (domeMaterial == nullptr || !meshes.Make(renderer)) {
        // The material or some of the meshes may already exist. Releasing them lets the next call
        // start from nothing, as made is still false.
        ReleaseResources();
        return;
    }
    meshes.GetDome()->SetMaterial(domeMaterial);
    for (auto& effect : effects) {
        // The result is not looked at: a planet without its quad skips its own Draw and the rest
        // of the sky still appears.
        effect->CreateGeometry(renderer);
    }
    // The new dome mesh has not received the computed colours yet, even if domeColors still holds
    // a set from before.
    colorsDirty = true;
    made = true;
}

// Also cleans up after a MakeResources that stopped halfway, hence the null check. The effects'
// materials are kept; Enable releases those itself.
void SkyBoxRenderStep::ReleaseResources() {
    for (auto& effect : effects) {
        effect->ReleaseGeometry(renderer);
    }
    meshes.Release(renderer);
    if (domeMaterial != nullptr) {
        domeMaterial->Release();
        domeMaterial = nullptr;
    }
    made = false;
}

void SkyBoxRenderStep::UpdateColors(const std::vector<std::array<float, 3>>& positions) {
    // Without a loaded table the flag stays set, which keeps DrawSky from drawing a dome without
    // colours.
    if (!colorsDirty || !inscatter.IsLoaded()) {
        return;
    }
    domeColors.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        domeColors[i] =
            EncodeSkyColor(SkyInscatter(inscatter, positions[i], state.sunDirection, cameraHeight), skyTint);
    }
    colorsDirty = false;
}

void SkyBoxRenderStep::UpdateColors() {
    if (!made || !colorsDirty) {
        return;
    }
    UpdateColors(meshes.GetDomePositions());
    // A cleared flag shows that the overload above really computed new colours; otherwise there is
    // nothing to write to the mesh.
    if (!colorsDirty) {
        meshes.WriteDomeColors(domeColors);
    }
}

void SkyBoxRenderStep::DrawSky() {
    ICameraBase* camera = renderer.GetCurrentCamera();
    if (sceneContext == nullptr || !made || colorsDirty || camera == nullptr) {
        return;
    }
    // The sky stays around the eye: the view keeps its turn and loses its translation.
    Matrix view = camera->GetViewMatrix();
    // Row 3 holds the translation, as vectors are rows. With it zeroed, moving the camera never
    // brings it nearer to the dome or the planets.
    view(3, 0) = 0.0f;
    view(3, 1) = 0.0f;
    view(3, 2) = 0.0f;
    const Matrix viewProjection = view * camera->GetProjection(false);
    SkyLayerDraw values;
    std::copy(viewProjection.Data(), viewProjection.Data() + 16, values.wvp.begin());
    float light[3];
    GetPlanetPosition(light);
    // The layers get two directions: this one is raised above the horizon by night, while
    // sunPosition keeps the sun's true place.
    values.sunDirection = {light[0], light[1], light[2]};
    values.sunPosition = state.sunDirection;
    // An offset of 500 set through SetSkyBoxHeightOffset reaches the shaders as 0.5.
    values.offsetY = domeOffset / 1000.0f;
    const float skyScale[2] = {state.furtherParams[0], state.furtherParams[2] * 4.0f};
    SetMaterialFloats(*domeMaterial, "sun_surrounding_color", state.sunSurroundingColor.data(), 4);
    SetMaterialFloats(*domeMaterial, "sun_dir", values.sunDirection.data(), 3);
    SetMaterialFloats(*domeMaterial, "offsetY", &values.offsetY, 1);
    SetMaterialFloats(*domeMaterial, "sky_scale", skyScale, 2);
    SetMaterialFloats(*domeMaterial, "wvp", values.wvp.data(), 16);
    DrawSkyMesh(*meshes.GetDome());
    // The stars only by night; the other layers and the planets while they are enabled.
    for (uint32_t index = IsDaytime() ? 1 : 0; index < kSkyLayerCount; ++index) {
        DrawLayer(index, values);
    }
    for (Planet* planet : planets) {
        planet->Draw(viewProjection, state);
    }
}

// The same values object passes through all layers of a frame, so both colours are set again each
// time; otherwise a cloud's tint would carry over to layer 4. Layer 0 gets white and no cloud
// colour, layer 2 skyTint with cloudTint, layer 4 kHighLayerColor alone.
void SkyBoxRenderStep::DrawLayer(uint32_t index, SkyLayerDraw& values) {
    const bool cloud = index >= kFirstCloudLayer && index <= kLastCloudLayer;
    values.cloudColor = cloud ? &cloudTint : nullptr;
    if (index == 0) {
        values.skyColor = {1.0f, 1.0f, 1.0f, 1.0f};
    } else {
        values.skyColor = cloud ? skyTint : kHighLayerColor;
    }
    layers[index]->Draw(*meshes.GetLayerMesh(index), values);
}

void SkyBoxRenderStep::ApplySunShaft(const std::vector<IMaterial*>& passes) {
    sunShaft->SetSunPosition(passes, state.sunDirection);
    sunShaft->SetSunColor(passes, state.sunColor);
}

void SkyBoxRenderStep::Advance(float seconds) { state.elapsed += seconds; }

// A frame time of 16 adds 0.016 to the elapsed time.
void SkyBoxRenderStep::Update() { Advance(static_cast<float>(GetFrameTime() / 1000.0)); }

// Effects without a material stay without one, so a reload while the sky is disabled creates
// nothing. The dome's own material is not rebuilt here.
void SkyBoxRenderStep::ReloadMaterials() {
    for (auto& effect : effects) {
        if (effect->GetMaterial() != nullptr) {
            effect->ReleaseMaterial();
            effect->CreateMaterial(renderer);
        }
    }
}

void SkyBoxRenderStep::UpdateSun() {
    // While the sky is disabled the setters only store their values; Enable calls this again to
    // catch up.
    if (!enabled) {
        return;
    }
    // The angle comes first because both directions are computed from it, and the effects come
    // last because they read the finished state.
    state.sunAngle = SunAngle(timeOfDay, state.sunrise, state.sunset);
    state.sunDirection = PathDirection(state.sunAngle, state.sunTilt, state.bakeLight);
    state.planetDirection = PathDirection(PlanetAngle(state.sunAngle), state.planetTilt, state.bakeLight);
    for (auto& effect : effects) {
        effect->Update(state);
    }
    // Unsigned difference: a time set back counts as a long wait.
    if (state.sunDirection[1] < sunHeightThreshold || timeOfDay - lastColorUpdate > updateInterval) {
        // With an interval of 60, colours from time 1000 are renewed at 1061 but not at 1060.
        // Going back to 900 gives a difference of 4294967196 and renews them at once. A sun below
        // the height threshold renews them on every call.
        colorsDirty = true;
        lastColorUpdate = timeOfDay;
    }
}

// Null for an index past the layers turns the cloud setters below into no-ops. The index counts
// from layer 0, so the first cloud layer is 1.
SkyDomeLayer* SkyBoxRenderStep::SkyLayer(uint32_t index) { return index < kSkyLayerCount ? layers[index] : nullptr; }

// While a sky texture is named, changes of tint or fog blend do not cause the dome to be
// recoloured.
void SkyBoxRenderStep::MarkColorsDirtyUnlessTextured() {
    if (skyTexture.empty()) {
        colorsDirty = true;
    }
}

void SkyBoxRenderStep::LogNinthEffect(const char* operation) {
    common::LogWarning("[SkyBoxRenderStep]%s: the weather has no effect %u", operation, IWeather::kLensFlare);
}

void SkyBoxRenderStep::SetSkyTexture(const char* file) {
    // Null is stored as an empty name, which lets tint changes recolour the dome again.
    skyTexture = file != nullptr ? file : "";
    colorsDirty = true;
}

void SkyBoxRenderStep::SetAdjustColor(const float (&color)[4]) {
    CopyIn(color, skyTint);
    MarkColorsDirtyUnlessTextured();
}

void SkyBoxRenderStep::GetAdjustColor(float (&color)[4]) { CopyOut(skyTint, color); }

void SkyBoxRenderStep::SetSkyFogBlend(float blend) {
    skyParam = blend;
    MarkColorsDirtyUnlessTextured();
}

void SkyBoxRenderStep::SetTime(uint32_t seconds) {
    timeOfDay = seconds;
    UpdateSun();
}

void SkyBoxRenderStep::SetUpdateInterval(float sunHeight, int32_t seconds) {
    sunHeightThreshold = sunHeight;
    // Converted unchecked, -1 would become 4294967295 and the wait would never end. With 0, any
    // change of the time renews the colours.
    updateInterval = seconds > 0 ? static_cast<uint32_t>(seconds) : 0;
}

IMaterial* SkyBoxRenderStep::GetEffectMaterial(uint32_t type) {
    if (type >= kEffectCount) {
        LogNinthEffect("get_material");
        return nullptr;
    }
    IMaterial* material = effects[type]->GetMaterial();
    if (material != nullptr) {
        // The caller receives a reference of its own and has to release it.
        material->AddRef();
    }
    return material;
}

void SkyBoxRenderStep::EnableEffect(uint32_t type, bool on) {
    if (type >= kEffectCount) {
        LogNinthEffect("enable_effect");
        return;
    }
    effects[type]->Enable(on, enabled, renderer, state);
}

// The range test comes first and guards the index. Unlike EnableEffect, an unknown type is
// answered with false and no warning.
bool SkyBoxRenderStep::IsEffectEnabled(uint32_t type) { return type < kEffectCount && effects[type]->IsEnabled(); }

void SkyBoxRenderStep::SetCloudUVScale(uint32_t cloudType, float u, float v) {
    if (SkyDomeLayer* layer = SkyLayer(cloudType)) {
        layer->SetUvScale(u, v);
    }
}

// For an index that is no layer u and v keep the caller's values, so they should be initialised
// before the call. The speed and offset getters behave the same way.
void SkyBoxRenderStep::GetCloudUVScale(uint32_t cloudType, float& u, float& v) {
    if (SkyDomeLayer* layer = SkyLayer(cloudType)) {
        u = layer->GetUvScale()[0];
        v = layer->GetUvScale()[1];
    }
}

void SkyBoxRenderStep::SetCloudUVSpeed(uint32_t cloudType, float u, float v) {
    if (SkyDomeLayer* layer = SkyLayer(cloudType)) {
        layer->SetUvSpeed(u, v);
    }
}

void SkyBoxRenderStep::GetCloudUVSpeed(uint32_t cloudType, float& u, float& v) {
    if (SkyDomeLayer* layer = SkyLayer(cloudType)) {
        u = layer->GetUvSpeed()[0];
        v = layer->GetUvSpeed()[1];
    }
}

void SkyBoxRenderStep::SetCloudUVOffset(uint32_t cloudType, float u, float v) {
    if (SkyDomeLayer* layer = SkyLayer(cloudType)) {
        layer->SetUvOffset(u, v);
    }
}

void SkyBoxRenderStep::GetCloudUVOffset(uint32_t cloudType, float& u, float& v) {
    if (SkyDomeLayer* layer = SkyLayer(cloudType)) {
        u = layer->GetUvOffset()[0];
        v = layer->GetUvOffset()[1];
    }
}

// Gives the sun's direction, not planetDirection. By night the height is mirrored: (0.6, -0.8, 0)
// becomes (0.6, 0.8, 0), so the layers are still lit from above.
void SkyBoxRenderStep::GetPlanetPosition(float (&position)[3]) {
    std::array<float, 3> light = state.sunDirection;
    if (!IsDaytime()) {
        light[1] = std::fabs(light[1]);
    }
    CopyOut(light, position);
}

void SkyBoxRenderStep::GetSunPosition(float (&position)[3]) { CopyOut(state.sunDirection, position); }

// The first half turn of the sun's angle is day: 1.5 is day, 4.0 is night, and exactly pi already
// counts as night.
bool SkyBoxRenderStep::IsDaytime() { return state.sunAngle < std::numbers::pi_v<float>; }

void SkyBoxRenderStep::GetSunDirectRGB(float (&color)[3]) { CopyOut(state.sunColor, color); }

void SkyBoxRenderStep::SetSunDirectRGB(const float (&color)[3]) { CopyIn(color, state.sunColor); }

void SkyBoxRenderStep::SetBakeLightDirection(const float* direction) {
    if (direction != nullptr) {
        // UpdateSun is not called here, so the directions follow the new value only at the next
        // change of time or path.
        state.bakeLight = {direction[0], direction[1], direction[2]};
    }
}

void SkyBoxRenderStep::GetDirectLightColor(float (&color)[4]) { CopyOut(state.planetColor, color); }

// This is the colour Planet::Draw sends as "planet_color", for the sun's disc as well as for the
// other planet.
void SkyBoxRenderStep::SetDirectLightColor(const float (&color)[4]) { CopyIn(color, state.planetColor); }

void SkyBoxRenderStep::GetSurroundingLightColor(float (&color)[4]) { CopyOut(state.sunSurroundingColor, color); }

void SkyBoxRenderStep::SetSurroundingLightColor(const float (&color)[4]) { CopyIn(color, state.sunSurroundingColor); }

void SkyBoxRenderStep::SetSkyBoxHeightOffset(float offset) {
    domeOffset = offset;
    colorsDirty = true;
}

void SkyBoxRenderStep::SetCloudColor(uint32_t slot, const float (&color)[4]) {
    // Slot 0 is the same tint that SetAdjustColor writes. Every other number means the cloud tint,
    // so slots 1 and 7 are one colour.
    CopyIn(color, slot == 0 ? skyTint : cloudTint);
}

void SkyBoxRenderStep::GetCloudColor(uint32_t slot, float (&color)[4]) {
    CopyOut(slot == 0 ? skyTint : cloudTint, color);
}

void SkyBoxRenderStep::LoadAtmosphere(const char* directory) {
    if (directory != nullptr) {
        // A failed load empties the table, so the sky stays undrawn until a later load succeeds. A
        // null directory keeps the current table and only has the colours computed again.
        inscatter.Load(directory);
    }
    colorsDirty = true;
}

void SkyBoxRenderStep::SetAltitudeScale(float scale) {
    // The value enters SkyInscatter as the camera height, so every dome colour depends on it.
    cameraHeight = scale;
    colorsDirty = true;
}

void SkyBoxRenderStep::SetDayCircle(float sunrise, float sunset) {
    // Both ends of the day are stored before the single UpdateSun, so no angle is computed from a
    // new sunrise and an old sunset.
    state.sunrise = sunrise;
    state.sunset = sunset;
    UpdateSun();
}

void SkyBoxRenderStep::GetDayCircle(float& sunrise, float& sunset) {
    sunrise = state.sunrise;
    sunset = state.sunset;
}

void SkyBoxRenderStep::SetDisplaySunHeight(float height) {
    // Tilts the path of the sun itself, and with it the light and the dome's colours.
    state.sunTilt = height;
    UpdateSun();
}

void SkyBoxRenderStep::SetComputeSunHeight(float height) {
    // Tilts only the path of the second planet; the sun's direction is unaffected.
    state.planetTilt = height;
    UpdateSun();
}

void SkyBoxRenderStep::SetSunAngle(float degrees) {
    // UpdateSun does not use this angle for the two directions; it only reaches the effects as
    // part of the state.
    state.sunPathAngle = degrees;
    UpdateSun();
}

// This setter and the three below log a warning and store nothing.
void SkyBoxRenderStep::SetLensFlareColors(const uint32_t (&)[8]) { LogNinthEffect("SetLensFlareColors"); }

void SkyBoxRenderStep::SetBokehSize(float) { LogNinthEffect("SetBokehSize"); }

void SkyBoxRenderStep::SetFlareLength(float) { LogNinthEffect("SetFlareLength"); }

void SkyBoxRenderStep::SetNegativeFlare(float) { LogNinthEffect("SetNegativeFlare"); }

}  // namespace zubo::render
