#include "engine/world/lighting/render_view.h"

#include "engine/render/i_camera_base.h"
#include "engine/utils/log_front.h"
#include "engine/world/lighting/forward_light_processor.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/lighting/i_view_scene.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/space/i_world_host.h"

namespace zubo::world {
namespace {

// How many objects ahead the preparing walk asks for them.
constexpr size_t kPrefetchAhead = 24;

}  // namespace

RenderView::RenderView(const RenderViewDesc& desc)
    : IRenderViewBase(desc.viewId, desc.secondWord, desc.thirdWord), flag(desc.flag) {
    if (desc.queryKind == 0) {
        query = std::make_unique<SceneRenderingQuery>();
        query->Bind(visibleObjects, lightLists, &visibleKinds);
    } else {
        common::LogError("undefined render query type!\n");
    }
    if (desc.lightProcessorKind == 0)
        lightProcessor = std::make_unique<ForwardLightProcessor>();
    else
        common::LogError("undefined light processor type.\n");
}

RenderView::~RenderView() = default;

void RenderView::SetScene(IViewScene* value) {
    IRenderViewBase::SetScene(value);
    instanceRenderer = value != nullptr ? value->GetInstanceRenderer() : nullptr;
    if (query != nullptr)
        query->SetSink(instanceRenderer);
}

const std::vector<ISpaceObject*>& RenderView::GetRenderList() const {
    return instanceRenderer != nullptr ? individualObjects : visibleObjects;
}

const std::vector<uint8_t>& RenderView::GetRenderListTransparency() const {
    return instanceRenderer != nullptr ? individualTransparency : visibleTransparency;
}

void RenderView::SetQueryParams(ICulling* fog, ICulling* visibility, ICulling* third) {
    if (query != nullptr)
        query->SetFilters(fog, visibility, third);
}

void RenderView::Update() {
    if (camera != nullptr) {
        visibleObjects.clear();
        visibleKinds.clear();
        lightLists.Clear();
        if (scene != nullptr && query != nullptr)
            scene->QueryFrustum(camera->GetFrustum(), *query);
    }
    PrepareAndFilter();
    if (lightProcessor != nullptr)
        lightProcessor->Process(*this);
}

void RenderView::PrepareAndFilter() {
    // Each object's transparency is asked while it is at hand, for the camera sort. The objects lie apart
    // in memory: each is asked for a few turns ahead, so the walk does not wait on it.
    const size_t count = visibleObjects.size();
    visibleTransparency.resize(count);
    instancedObjects.clear();
    const bool filtering = instanceRenderer != nullptr;
    const bool kindsKnown = visibleKinds.size() == count;
    const bool drawEffects = filtering && GetWorldHost().IsSfxRenderEnabled();
    // The walk keeps every object but lights and, without effects drawn, effects; models are offered to the
    // baskets afterwards, once every object has prepared, and leave the kept list if taken.
    if (filtering) {
        individualObjects.resize(count);
        individualTransparency.resize(count);
        modelPlaces.clear();
    }
    ISpaceObject* const* objects = visibleObjects.data();
    uint8_t* transparency = visibleTransparency.data();
    ISpaceObject** kept = individualObjects.data();
    uint8_t* keptTransparency = individualTransparency.data();
    size_t keptCount = 0;
    size_t models = 0;
    for (size_t place = 0; place < count; ++place) {
        if (place + kPrefetchAhead < count)
            __builtin_prefetch(objects[place + kPrefetchAhead]);
        ISpaceObject* object = objects[place];
        IVisibleObject* visible = object->AsVisibleObject();
        if (visible != nullptr)
            visible->PreRender();
        const uint8_t transparent = visible != nullptr && visible->IsTransparent() ? 1 : 0;
        transparency[place] = transparent;
        const int32_t kind = kindsKnown ? visibleKinds[place] : object->GetType();
        models += kind == kModelObject ? 1 : 0;
        if (!filtering)
            continue;
        if (kind == kLightObject || (kind == kEffectObject && !drawEffects))
            continue;
        if (kind == kModelObject)
            modelPlaces.push_back({static_cast<uint32_t>(keptCount), static_cast<uint32_t>(place)});
        kept[keptCount] = object;
        keptTransparency[keptCount] = transparent;
        ++keptCount;
    }
    visibleModels = models;
    if (!filtering)
        return;
    instanceRenderer->Refresh(false);
    // The models in their order; those the baskets take leave the kept list, the rest keep their places.
    size_t taken = 0;
    for (size_t m = 0; m < modelPlaces.size(); ++m) {
        const ModelPlace& at = modelPlaces[m];
        ISpaceObject* object = objects[at.visible];
        auto* model = InstancingModelOf(object);
        // A model that stands in the camera's way leaves its batches and is drawn (not at all) alone.
        if (model != nullptr)
            model->UpdateCameraOcclusion();
        const bool instanced = model != nullptr && instanceRenderer->AddModel(model);
        if (instanced) {
            instancedObjects.push_back(object);
            ++taken;
            // The kept objects up to the next model move back over the ones taken so far.
        }
        if (taken == 0)
            continue;
        const size_t from = instanced ? at.kept + 1 : at.kept;
        const size_t to = m + 1 < modelPlaces.size() ? modelPlaces[m + 1].kept : keptCount;
        for (size_t i = from; i < to; ++i) {
            kept[i - taken] = kept[i];
            keptTransparency[i - taken] = keptTransparency[i];
        }
    }
    individualObjects.resize(keptCount - taken);
    individualTransparency.resize(keptCount - taken);
    instanceRenderer->PrepareBaskets();
}

void RenderView::FilterInstanced() {
    instancedObjects.clear();
    if (instanceRenderer == nullptr)
        return;
    const bool drawEffects = GetWorldHost().IsSfxRenderEnabled();
    instanceRenderer->Refresh(false);
    // Sized for every object and cut to those kept: most are kept, and the walk then writes in place.
    individualObjects.resize(visibleObjects.size());
    const bool transparencyKnown = visibleTransparency.size() == visibleObjects.size();
    individualTransparency.resize(transparencyKnown ? visibleObjects.size() : 0);
    const bool kindsKnown = visibleKinds.size() == visibleObjects.size();
    size_t kept = 0;
    const auto keep = [&](size_t i) {
        individualObjects[kept] = visibleObjects[i];
        if (transparencyKnown)
            individualTransparency[kept] = visibleTransparency[i];
        ++kept;
    };
    for (size_t i = 0; i < visibleObjects.size(); ++i) {
        ISpaceObject* object = visibleObjects[i];
        switch (kindsKnown ? visibleKinds[i] : object->GetType()) {
            case kModelObject: {
                auto* model = InstancingModelOf(object);
                // A model that stands in the camera's way leaves its batches and is drawn (not at all) alone.
                if (model != nullptr)
                    model->UpdateCameraOcclusion();
                if (model == nullptr || !instanceRenderer->AddModel(model))
                    keep(i);
                else
                    instancedObjects.push_back(object);
                break;
            }
            case kEffectObject:
                if (drawEffects)
                    keep(i);
                break;
            case kLightObject:
                break;
            default:
                keep(i);
                break;
        }
    }
    individualObjects.resize(kept);
    if (transparencyKnown)
        individualTransparency.resize(kept);
    instanceRenderer->PrepareBaskets();
}

void RenderView::RenderInstanced(render::ISceneContext& queue) {
    if (instanceRenderer != nullptr)
        instanceRenderer->Render(queue, 0);
}

}  // namespace zubo::world
