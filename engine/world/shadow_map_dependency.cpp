/*
 * Submits a light's shadow casters to the view queue of its shadow map. Render checks that scene,
 * map, camera and queue exist, empties the queue, lets Fit set up the pass, then draws instanced
 * models before individual casters. SortCollected splits the collected objects between those two
 * routes, and ApplyToLight hands fitted matrices to the render light. Each dependency also holds
 * an id from a shared, mutex-guarded pool.
 */
#include "engine/world/shadow_map_dependency.h"

#include <bitset>
#include <mutex>

#include "engine/render/i_light_base.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_shadow_map.h"
#include "engine/utils/zubo_config_item.h"
#include "engine/world/i_instancing_model.h"
#include "engine/world/i_light.h"
#include "engine/world/model_instance_renderer.h"
#include "engine/world/scene.h"
#include "engine/world/space_object_kinds.h"
#include "engine/world/world_options.h"

namespace zubo::world {
namespace {

// Every live light's dependency has its own id in the upper half, so a scene keeps one per light. Ids
// come back when their dependency goes: a long session makes far more lights than 32768.
class ShadowDependencyIds {
public:
    // The search starts after the last id handed out, so a returned id rests until the others have
    // had their turn: after 0x8000 and 0x8001, giving back 0x8000 still makes the next one 0x8002.
    uint16_t Take() {
        std::lock_guard lock(mutex);
        for (size_t step = 0; step < kCount; ++step) {
            const size_t slot = (next + step) % kCount;
            if (!live.test(slot)) {
                live.set(slot);
                next = (slot + 1) % kCount;
                return static_cast<uint16_t>(kFirst + slot);
            }
        }
        // Every id is live: the scene refuses the newcomer as a repeat.
        return kFirst;
    }
    void Give(uint16_t id) {
        std::lock_guard lock(mutex);
        live.reset(id - kFirst);
    }

private:
    static constexpr size_t kFirst = 0x8000;
    static constexpr size_t kCount = 0x8000;
    std::mutex mutex;
    std::bitset<kCount> live;
    size_t next = 0;
};

ShadowDependencyIds& DependencyIds() {
    static ShadowDependencyIds ids;
    return ids;
}

utils::ZuboConfigItem<float> g_lightDistanceOffset("render", "ShadowMapLightDistanceOffset", 150.0f,
                                                   utils::kUndocumentedOption);
utils::ZuboConfigItem<float> g_nearClip("render", "ShadowMapNearClipZ", 100.0f, utils::kUndocumentedOption);
utils::ZuboConfigItem<float> g_farClip("render", "ShadowMapFarClipZ", 400.0f, utils::kUndocumentedOption);

// The shadow pass draws the casters with the map's camera.
constexpr uint8_t kShadowPass = 1;

}  // namespace

ShadowMapDependency::ShadowMapDependency(ILight& light)
    : clip{g_lightDistanceOffset.value, g_nearClip.value, g_farClip.value}, light(light), id(DependencyIds().Take()) {
    collectedCasters.reserve(kReservedCasters);
    // Without the merge switch instancing stays null, and every caster is submitted individually.
    if (GetWorldSwitches().mergeStaticShadowMap)
        instancing = std::make_unique<ModelInstanceRenderer>();
}

ShadowMapDependency::~ShadowMapDependency() { DependencyIds().Give(id); }

// Null without a scene, and also for a scene that is not a Scene; Render then does nothing.
Scene* ShadowMapDependency::GetServedScene() const { return dynamic_cast<Scene*>(scene); }

void ShadowMapDependency::Render() {
    Scene* served = GetServedScene();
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
    // The queue is already empty here, so a failed fit leaves no casters from the previous pass in
    // it.
    if (!Fit(*camera))
        return;
    if (instancing != nullptr)
        instancing->Render(*queue, kShadowPass);
    for (ISpaceObject* caster : individualCasters)
        served->SubmitShadowCaster(*caster, *queue);
}

bool ShadowMapDependency::Fit(render::ICameraBase&) {
    if (instancing != nullptr)
        instancing->PrepareBaskets();
    return true;
}

void ShadowMapDependency::SortCollected() {
    for (ISpaceObject* object : collectedCasters) {
        // AddModel is tried only for a model object with instancing on; a refusal sends the object
        // to the individual list, so no caster is dropped or put on both routes.
        IInstancingModel* model = object->GetType() == kModelObject ? InstancingModelOf(object) : nullptr;
        if (instancing == nullptr || model == nullptr || !instancing->AddModel(model))
            individualCasters.push_back(object);
    }
}

void ShadowMapDependency::ApplyToLight(const ShadowFitResult& result) {
    render::ILightBase* renderLight = light.GetRenderLight();
    if (renderLight == nullptr)
        return;
    // One buffer carries both matrices in turn, so the first setter must run before the second
    // copy overwrites it.
    render::LightMatrix values;
    std::copy(result.view.Data(), result.view.Data() + values.size(), values.begin());
    renderLight->SetInvLightView(values);
    std::copy(result.shadowMatrix.Data(), result.shadowMatrix.Data() + values.size(), values.begin());
    renderLight->SetLightViewProj(values);
}

}  // namespace zubo::world
