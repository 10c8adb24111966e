/*
 * Draws water items with a reflection, and optionally a refraction image, shared by the items on
 * one water plane. Init loads the textures and the water effect, declares the tunable parameters
 * and creates the planes; until then the per-view methods do nothing or report no water. For an
 * item, BeginDraw makes the context and its material, BindTextures supplies the common textures,
 * and PrepareItem finds the plane and writes its images and matrices into the item. The parameter
 * table can switch refraction at run time, which reloads the water technique.
 */
#include "engine/render/water/advanced_water_technique.h"

#include <cstring>

#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/water/simple_water_technique.h"
#include "engine/render/water/water_planes.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

constexpr const char* kRefractionEffect = "common/shader/WaterRefraction.fx";
constexpr const char* kRefractionEffectTechnique = "WaterRefraction";
constexpr const char* kTextureFiles[] = {"common/textures/WaterNormalMap1.tga", "common/textures/WaterNormalMap2.tga",
                                         "common/textures/WaterDetails.tga"};
// Indexes both kTextureFiles and the textures member, so the order here must match the list of
// files.
enum TextureIndex { kNormalMap1 = 0, kNormalMap2 = 1, kDetails = 2 };
// Override slots of a water item's textures.
constexpr uint32_t kNormalMap1Slot = 0;
// The reflection and refraction slots depend on the item's plane and are filled in PrepareItem;
// BindTextures fills the other three.
constexpr uint32_t kReflectionSlot = 1;
constexpr uint32_t kRefractionSlot = 2;
constexpr uint32_t kDetailsSlot = 3;
constexpr uint32_t kNormalMap2Slot = 4;
// Every mip level, loaded at once.
constexpr int32_t kAllMips = -1;

// A start value is held as a float for each type; for a bool, anything but 0 means true.
struct Declared {
    const char* name;
    uint32_t type;
    float value;
};
constexpr Declared kParams[] = {{"RefractionEnabled", kParamBool, 0.0f},
                                {"DetailScale", kParamFloat, 1.0f},
                                {"DetailBump", kParamFloat, 8.0f},
                                {"ReflectionBump", kParamFloat, -100.0f},
                                {"RefractionBump", kParamFloat, 60.0f}};

uint32_t Hash(const char* name) { return common::HashString(name); }

// A plain function, so that its address can be registered with SceneContext; it reaches the
// technique through Instance.
int CountWaterItems(const SceneContext& view) {
    return static_cast<int>(AdvancedWaterTechnique::Instance().GetWaterPlaneCount(view));
}

}  // namespace

AdvancedWaterTechnique& AdvancedWaterTechnique::Instance() {
    static AdvancedWaterTechnique kind;
    return kind;
}

AdvancedWaterTechnique::AdvancedWaterTechnique()
    : ExtTechnique(kExtTechAdvancedWater, "<AdvancedWater>", "Advanced Water") {
    caps.vertexProfile = "vs_2_0";
    caps.pixelProfile = "ps_2_0";
    caps.vertexShaderConstants = 0;
    caps.textureUnits = 5;
    caps.userClipPlanes = 1;
    caps.textureBlendStages = 5;
    // Fetching the fallback here also constructs it before Instance finishes this object, so at
    // exit the fallback is destroyed after it.
    fallback = &SimpleWaterTechnique::Instance();
}

AdvancedWaterTechnique::~AdvancedWaterTechnique() { Uninit(); }

// Calling it again after success changes nothing. It fails without a renderer or mirror services,
// or when no water material can be made; textures and the refraction technique are allowed to be
// null.
bool AdvancedWaterTechnique::Init() {
    if (IsInitialised()) {
        return true;
    }
    IRenderer* renderer = GetExtServices().renderer;
    IMirrorServices* services = PlanarMirrorRegistry::Instance().GetServices();
    if (renderer == nullptr || services == nullptr) {
        return false;
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        textures[i] = renderer->LoadTexture(kTextureFiles[i], kAllMips, 0, 0, nullptr, 0);
    }
    if (!LoadWater(kInitialTechnique)) {
        // The textures are already loaded at this point and have to be given back.
        ReleaseResources();
        return false;
    }
    ParamTable* table = ParamTable::Create();
    for (const Declared& param : kParams) {
        table->AddParam(param.name, 0, param.type, 0);
        if (param.type == kParamBool) {
            table->SetBool(Hash(param.name), param.value != 0.0f);
        } else {
            table->SetFloat(Hash(param.name), param.value);
        }
    }
    SetBaseTable(table);
    refraction = renderer->CreateTechnique(kRefractionEffect, kRefractionEffectTechnique, nullptr, false, nullptr);
    // Matches both the declared default and the technique just loaded, so ApplyRefractionSwitch
    // reloads only once the table says otherwise.
    refractionEnabled = false;
    planes = std::make_unique<WaterPlanes>(*services);
    SceneContext::SetWaterItemCounter(&CountWaterItems);
    SetInitialised(true);
    return true;
}

// The old material and technique go first, so after a failure no earlier pair is left in use. The
// second spelling is tried only when the first yields no technique.
bool AdvancedWaterTechnique::LoadWater(TechniqueNames names) {
    IRenderer* renderer = GetExtServices().renderer;
    if (waterMaterial != nullptr) {
        waterMaterial->Release();
        waterMaterial = nullptr;
    }
    if (water != nullptr) {
        water->Release();
        water = nullptr;
    }
    if (renderer == nullptr) {
        return false;
    }
    water = renderer->CreateTechnique(kWaterEffect, names.first, nullptr, false, nullptr);
    if (water == nullptr) {
        water = renderer->CreateTechnique(kWaterEffect, names.second, nullptr, false, nullptr);
    }
    waterMaterial = water != nullptr ? renderer->CreateMaterialFromTechnique(water) : nullptr;
    return waterMaterial != nullptr;
}

// Copes with a partly finished Init: null pointers are skipped, and released ones are set to null
// so that a second call does not release them again.
void AdvancedWaterTechnique::ReleaseResources() {
    planes.reset();
    if (waterMaterial != nullptr) {
        waterMaterial->Release();
        waterMaterial = nullptr;
    }
    for (ITechnique** technique : {&water, &refraction}) {
        if (*technique != nullptr) {
            (*technique)->Release();
            *technique = nullptr;
        }
    }
    for (ITexture*& texture : textures) {
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
    SetBaseTable(nullptr);
}

void AdvancedWaterTechnique::Uninit() {
    // The counter is registered only at the end of a successful Init, so it is withdrawn only
    // then.
    if (IsInitialised()) {
        SceneContext::SetWaterItemCounter(nullptr);
    }
    ReleaseResources();
    SetInitialised(false);
}

void AdvancedWaterTechnique::BeginFrame() {
    if (planes) {
        planes->BeginFrame();
    }
}

// Uses the refraction state applied last; the table itself is read in GetWaterScene and
// PrepareItem.
void AdvancedWaterTechnique::Render(SceneContext& view) {
    if (planes) {
        planes->Render(view, refractionEnabled);
    }
}

// Counts prepared items, not planes: three items sharing one water height add 3.
uint32_t AdvancedWaterTechnique::GetWaterPlaneCount(const SceneContext& key) {
    WaterScene* scene = planes ? planes->FindScene(key) : nullptr;
    return scene != nullptr ? scene->itemCount : 0;
}

void AdvancedWaterTechnique::ApplyRefractionSwitch() {
    IParamTable* table = GetParamTable();
    bool enabled = false;
    if (table == nullptr || !table->GetBool(Hash("RefractionEnabled"), enabled) || enabled == refractionEnabled) {
        return;
    }
    // Stored before loading, so a failed load is not repeated for each item; until the switch
    // changes again, BeginDraw returns null if no technique was found.
    refractionEnabled = enabled;
    LoadWater(enabled ? kRefractionTechnique : kNoRefractionTechnique);
}

IPlanarMirror* AdvancedWaterTechnique::GetMirror(SceneContext& key) {
    WaterScene* scene = planes ? planes->FindScene(key) : nullptr;
    // A scene may exist without planes, because PrepareItem makes the scene before it asks for a
    // plane and may get none.
    if (scene == nullptr || scene->planes.empty()) {
        return nullptr;
    }
    return scene->planes.begin()->second->GetMirror();
}

WaterScene* AdvancedWaterTechnique::GetWaterScene(SceneContext& key) {
    ApplyRefractionSwitch();
    return planes ? planes->FindScene(key) : nullptr;
}

RenderContext* AdvancedWaterTechnique::BeginDraw() {
    IRenderer* renderer = GetExtServices().renderer;
    IParamTable* table = GetParamTable();
    if (renderer == nullptr || water == nullptr || table == nullptr) {
        return nullptr;
    }
    // The item gets a material of its own because PrepareItem writes values for that item's plane
    // into it.
    IMaterial* material = renderer->CreateMaterialFromTechnique(water);
    RenderContext* item = material != nullptr ? RenderContext::New() : nullptr;
    if (item == nullptr) {
        if (material != nullptr) {
            material->Release();
        }
        return nullptr;
    }
    for (const char* name : {"DetailScale", "DetailBump"}) {
        float value = 0.0f;
        table->GetFloat(Hash(name), value);
        material->SetVarFloat(Hash(name), value, name);
    }
    for (const char* name : {"ReflectionBump", "RefractionBump"}) {
        float value = 0.0f;
        table->GetFloat(Hash(name), value);
        // The strength scales the first two components alike and leaves the third at 1: the
        // default ReflectionBump gives -100, -100, 1.
        const float bump[3] = {value, value, 1.0f};
        material->SetFloatArray(Hash(name), bump, 3, name);
    }
    item->SetQueueId(kWaterQueue);
    item->SetMaterial(material);
    // Gives up the reference from creation, now that the item has been handed the material.
    material->Release();
    return item;
}

std::unique_ptr<RenderOverrides> AdvancedWaterTechnique::BindTextures() {
    auto overrides = std::make_unique<RenderOverrides>();
    overrides->SetTexture(kNormalMap1Slot, textures[kNormalMap1]);
    overrides->SetTexture(kDetailsSlot, textures[kDetails]);
    overrides->SetTexture(kNormalMap2Slot, textures[kNormalMap2]);
    return overrides;
}

// The item should already carry its overrides and material: whichever is missing is skipped, and
// the plane's images or matrices are then not set on it.
void AdvancedWaterTechnique::PrepareItem(RenderContext& item, SceneContext& key) {
    if (!planes) {
        return;
    }
    // A reload here replaces the technique but not this item's material, so the change shows in
    // items begun afterwards.
    ApplyRefractionSwitch();
    WaterScene& scene = planes->GetScene(key);
    // Counted before the plane is looked up, so an item that gets no plane still counts.
    ++scene.itemCount;
    Matrix world;
    std::memcpy(world.Data(), item.GetWorldMatrix().data(), sizeof(float) * 16);
    // Row 3 holds the translation: an item moved by (5, 12, 7) has its water at height 12.
    const float height = world(3, 1);
    WaterReflectionEntry* entry = planes->PlaneFor(scene, height);
    if (entry == nullptr) {
        return;
    }
    if (RenderOverrides* overrides = item.GetOverrides()) {
        overrides->SetTexture(kReflectionSlot, entry->GetMirror()->GetTexture());
        overrides->SetTexture(kRefractionSlot, entry->GetRefraction());
    }
    IMaterial* material = item.GetMaterial();
    if (material == nullptr) {
        return;
    }
    const Vector3 camera = key.GetCamera()->GetWorldMatrix().GetTranslation();
    // Takes the height stored with the plane rather than the item's own, so items sharing a plane
    // are computed against the same surface.
    const WaterItemValues values = ComputeWaterItemValues(world, entry->height, *entry->GetMirror()->GetTextureMatrix(),
                                                          entry->textureMatrix, camera);
    material->SetFloatArray(Hash("reflection_matrix"), values.reflection.Data(), 16, "reflection_matrix");
    material->SetFloatArray(Hash("refraction_matrix"), values.refraction.Data(), 16, "refraction_matrix");
    material->SetFloatArray(Hash("camera_and_water"), values.cameraAndWater, 4, "camera_and_water");
}

}  // namespace zubo::render
