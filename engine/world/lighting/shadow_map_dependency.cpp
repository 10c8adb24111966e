/*
 * Refills a light's shadow map queue each time Render runs: clear, fit, instanced baskets, then
 * the casters drawn one by one. Fit is the step derived classes replace. SortCollected splits
 * collectedCasters between the baskets and individualCasters, and ApplyToLight passes the fitted
 * matrices on; Render itself calls neither, so a Fit that needs them has to.
 */
#include "engine/world/lighting/shadow_map_dependency.h"

#include "engine/render/i_light_base.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_shadow_map.h"
#include "engine/utils/zubo_config_item.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_light.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/space/render_dependency_ids.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/interface/i_world_scene.h"
#include "engine/world/space/space_object_kinds.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

utils::ZuboConfigItem<float> g_lightDistanceOffset("render", "ShadowMapLightDistanceOffset", 150.0f,
                                                   utils::kUndocumentedOption);
utils::ZuboConfigItem<float> g_nearClip("render", "ShadowMapNearClipZ", 100.0f, utils::kUndocumentedOption);
utils::ZuboConfigItem<float> g_farClip("render", "ShadowMapFarClipZ", 400.0f, utils::kUndocumentedOption);

// The shadow pass draws the casters with the map's camera.
constexpr uint8_t kShadowPass = 1;

}  // namespace

// The clip distances and the merge switch are read once, here, so a later option change does not
// reach an existing dependency. Without the switch instancing stays null, which the methods below
// test for.
ShadowMapDependency::ShadowMapDependency(ILight& light)
    : clip{g_lightDistanceOffset.value, g_nearClip.value, g_farClip.value}, light(light), id(TakeRenderDependencyId()) {
    collectedCasters.reserve(kReservedCasters);
    if (GetWorldSwitches().mergeStaticShadowMap)
        instancing = std::make_unique<ModelInstanceRenderer>();
}

ShadowMapDependency::~ShadowMapDependency() { GiveRenderDependencyId(id); }

IObjectScene* ShadowMapDependency::GetServedScene() const { return dynamic_cast<IObjectScene*>(scene); }

void ShadowMapDependency::Render() {
    IObjectScene* served = GetServedScene();
    render::ILightBase* renderLight = light.GetRenderLight();
    render::IShadowMap* map = renderLight != nullptr ? renderLight->GetShadowMap() : nullptr;
    if (served == nullptr || map == nullptr)
        return;
    render::ICameraBase* camera = map->GetViewCamera();
    render::ISceneContext* queue = map->GetViewQueue();
    if (camera == nullptr || queue == nullptr)
        return;
    // What the queue held was drawn by the last shadow pass, or never will be.
    queue->Clear();
    if (instancing != nullptr)
        instancing->Refresh(true);
    // After a false fit the queue stays empty from the clear above, so the last frame's casters
    // are not drawn again.
    if (!Fit(*camera))
        return;
    if (instancing != nullptr)
        instancing->Render(*queue, kShadowPass);
    for (ISpaceObject* caster : individualCasters)
        served->SubmitGeometryAlone(*caster, *queue);
}

bool ShadowMapDependency::Fit(render::ICameraBase&) {
    if (instancing != nullptr)
        instancing->PrepareBaskets();
    return true;
}

// Appends to individualCasters: without a Clear between frames, earlier casters stay listed and
// Render submits them again.
void ShadowMapDependency::SortCollected() {
    for (ISpaceObject* object : collectedCasters) {
        IInstancingModel* model = object->GetType() == kModelObject ? InstancingModelOf(object) : nullptr;
        // AddModel is reached only with both a front end and a model. True means the baskets took
        // the object; listing it too would draw it twice.
        if (instancing == nullptr || model == nullptr || !instancing->AddModel(model))
            individualCasters.push_back(object);
    }
}

// Both matrices are passed as the fit left them, including the zero shadow matrix of a failed one.
void ShadowMapDependency::ApplyToLight(const ShadowFitResult& result) {
    render::ILightBase* renderLight = light.GetRenderLight();
    if (renderLight == nullptr)
        return;
    render::LightMatrix values;
    std::copy(result.view.Data(), result.view.Data() + values.size(), values.begin());
    renderLight->SetInvLightView(values);
    std::copy(result.shadowMatrix.Data(), result.shadowMatrix.Data() + values.size(), values.begin());
    renderLight->SetLightViewProj(values);
}

}  // namespace zubo::world
