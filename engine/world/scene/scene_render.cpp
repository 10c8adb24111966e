// The scene's frame in the renderer: its culling, the objects its main view keeps, and the scene step
// its context is drawn in.
#include <cstring>
#include <vector>

#include "engine/collision/interface/i_scene_col.h"
#include "engine/device/device_records.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_light_base.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/light_base.h"
#include "engine/render/light_usage.h"
#include "engine/render/render_operation_pool.h"
#include "engine/render/render_operations.h"
#include "engine/render/render_step.h"
#include "engine/render/scene_frame_values.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/decal_mgr.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/space/fog_culling.h"
#include "engine/world/space/cgi_visibility_map.h"
#include "engine/world/space/cgi_visibility_map_view.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/space_node.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/effects/pixel_decal_merger.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/objects/road_mgr.h"
#include "engine/world/scene/gizmo.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/sim_ui_mgr.h"
#include "engine/world/objects/space_lines.h"
#include "engine/world/objects/space_lines_mgr.h"
#include "engine/world/objects/text_object_mgr.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

const std::vector<render::ILightBase*> kNoLights;
// How many objects ahead the draw walk asks for them.
constexpr size_t kPrefetchAhead = 32;

// Fog type 1 is no fog.
constexpr int32_t kNoFog = 1;
constexpr const char* kDebugBatchMacro = "ZUBO_DEBUG_BATCH";

render::Vector4Value Floats(const ColorF& color) { return {color.r, color.g, color.b, color.a}; }

}  // namespace

void Scene::Render(int32_t target, int32_t, int32_t, float) {
    if (activeCamera == nullptr || !renderEnabled)
        return;
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    render::ICameraBase* renderCamera = activeCamera->GetRenderCamera();
    if (renderer == nullptr || renderCamera == nullptr)
        return;
    if (step->context == nullptr) {
        step->context = renderer->CreateSceneContext();
        if (step->context == nullptr)
            return;
    }
    // What the context held was drawn last frame.
    step->context->Clear();
    // Shadow maps and the like are filled before the view's own walk retests the spheres.
    RenderDependencies();
    BuildCulling();
    CollectVisible(*renderCamera);
    // The camera-sort step, then the pre-render steps.
    SortTransparent(*renderCamera, ChooseCameraSortWay(renderCamera->IsOrthographic()));
    PrepareBillboards(*activeCamera);
    // Most frames no node of the world faces the camera: the walk would touch every visible node for nothing.
    if (SpaceNode::CountBillboardNodes() > 0) {
        for (ISpaceObject* object : GetVisibleObjects())
            OrientBillboard(*object);
    }
    const Vector3 eye = renderCamera->GetWorldMatrix().GetTranslation();
    roadMgr->Update(eye, renderCamera->GetFrustum());
    if (irradianceVolumes != nullptr) {
        irradianceVolumes->SetWindowCenter(eye);
        irradianceVolumes->UpdateWindow();
    }
    decalMgr->BuildGeometry(GetVisibleObjects());
    if (active)
        step->context->MakeCurrent();

    BeginSceneStep(*renderer, static_cast<uint8_t>(target));
    step->context->SetCamera(renderCamera);
    FillFrameValues();
    if (ISkyBase* sky = GetSkyBox())
        sky->Render(*step->context, *renderCamera);
    // The model pass: the view's baskets, then every object the view keeps to draw alone.
    if (renderView != nullptr) {
        // The batch view tells the batches apart by a macro of every visible model's materials.
        const bool batchView = renderer->GetDebugViewMode() == render::kDebugViewBatch;
        LightDrawnModels(batchView);
        renderView->RenderInstanced(*step->context);
        // The baskets draw the models themselves; each model's extensions still take items of its own.
        const auto& instanced = renderView->GetInstancedObjects();
        for (size_t place = 0; place < instanced.size(); ++place) {
            if (Model* model = drawnObjects.FindAt(place, instanced[place], DrawnObjectTable::kInstancedList).model)
                model->DrawBasketMemberExtraPasses(*step->context);
        }
        vegetationMgr->FillInstanceBaskets(*renderCamera, *step->context);
        if (envEffectsEnabled)
            EnvironmentEffectMgr::Instance().RenderEffects(*step->context);
        roadMgr->Render(*step->context);
        if (openWorldLod != nullptr)
            openWorldLod->Render(*step->context);
        SubmitRenderList();
        // The merged pixel decals the objects handed over, one item a group, then the batches of like
        // effects.
        PixelDecalMerger::Instance().DrawAll(*step->context);
        SfxRenderMerger::Instance().DrawAndReset(*step->context);
    }
    if (collisionScene != nullptr)
        collisionScene->DebugDraw();
    lineMgr->DrawOnTop(*step->context);
    DrawGizmos();
    textMgr->DrawAll();
    simUiMgr->Render(*step->context);
    DrawBackground();
}

void Scene::DrawGizmos() {
    std::vector<Gizmo::Segment> segments;
    for (uint32_t i = 0; i < 3; ++i) {
        if (const Gizmo* gizmo = Gizmo::Get(i); gizmo->IsVisible())
            gizmo->GetSegments(segments);
    }
    if (segments.empty())
        return;
    if (gizmoLines == nullptr) {
        gizmoLines.reset(new SpaceLines(SpaceLines::kList, true, nullptr));
        gizmoLines->SetAlwaysOnTop(true);
    }
    // The lines are in world space: the object has no node, so its draws keep the identity.
    if (gizmoLines->GetSegmentCount() != segments.size())
        gizmoLines->Create(static_cast<int32_t>(segments.size()), 0);
    for (size_t i = 0; i < segments.size(); ++i) {
        gizmoLines->SetVertex(static_cast<uint32_t>(2 * i), segments[i].from, &segments[i].color);
        gizmoLines->SetVertex(static_cast<uint32_t>(2 * i + 1), segments[i].to, &segments[i].color);
    }
    gizmoLines->Draw(*step->context);
}

inline void Scene::SubmitDrawn(const DrawnObjectTable::Entry& found) {
    if (Model* model = found.model) {
        model->SubmitToQueue(*step->context);
        // The skin cache takes the bones the draws carry; the extensions take the placed items.
        model->SubmitSkinCache(*step->context);
        model->DrawExtraPasses(*step->context);
    } else if (found.drawable != nullptr) {
        found.drawable->Submit(*step->context, frameLights);
    }
}

void Scene::LightDrawnModels(bool batchView) {
    const render::VolumeProbeSet* volume = GetVolumeProbes();
    // Each model drawn, alone or in a basket, is lit by the lights chosen for it. Models are of the model
    // kind: the kinds the view's query kept tell them apart without a look-up for every other object.
    const auto& visible = renderView->GetVisibleObjects();
    if (renderView->GetVisibleModelCount() == 0)
        return;
    for (size_t place = 0; place < visible.size(); ++place) {
        if (renderView->GetVisibleKind(place) != kModelObject)
            continue;
        if (Model* model = drawnObjects.FindAt(place, visible[place], DrawnObjectTable::kVisibleList).model) {
            const uint32_t key = model->GetLightKey();
            model->SetDrawLights(key < chosenLights.size() ? chosenLights[key] : kNoLights);
            model->SetVolumeProbes(volume);
            if (batchView)
                MarkBatches(*model);
        }
    }
}

void Scene::SubmitRenderList() {
    const auto& renderList = renderView->GetRenderList();
    const size_t count = renderList.size();
    // Without transparent objects none is left for the sorted list.
    const bool anyListed = !cameraSort.GetList().empty();
    for (size_t place = 0; place < count; ++place) {
        // The transparent ones follow, back to front: their queues keep the order they are given.
        // The objects lie apart in memory: what each submits from is asked for a few turns ahead, so the walk
        // does not wait on it.
        if (place + kPrefetchAhead < count)
            drawnObjects.PrefetchAt(place + kPrefetchAhead, renderList[place + kPrefetchAhead]);
        if (anyListed && cameraSort.IsListed(place))
            continue;
        SubmitDrawn(drawnObjects.FindAt(place, renderList[place]));
    }
    for (const TransparentRecord& record : cameraSort.GetList())
        SubmitDrawn(drawnObjects.FindAt(record.place, record.object));
}

void Scene::MarkBatches(Model& model) {
    for (uint32_t i = 0; i < model.GetSubMeshCount(); ++i) {
        SubMesh* subMesh = model.GetSubMesh(i);
        render::IMaterial* material = subMesh != nullptr ? subMesh->GetMaterial() : nullptr;
        if (material == nullptr)
            continue;
        // Rebuilt once, when the macro first comes.
        const char* value = material->GetMacro(kDebugBatchMacro);
        if ((value == nullptr || std::strcmp(value, "TRUE") != 0) && material->SetMacro(kDebugBatchMacro, "TRUE"))
            material->RebuildTechniques();
    }
}

void Scene::SortTransparent(render::ICameraBase& camera, CameraSortWay way) {
    if (renderView == nullptr) {
        cameraSort.Clear();
        return;
    }
    const Matrix& world = camera.GetWorldMatrix();
    const Vector3 eye = world.GetTranslation();
    const Vector3 forward = world.GetForward().Normalized();
    const auto& renderList = renderView->GetRenderList();
    // The view asked each object's transparency in the walk that prepared it: only the transparent ones
    // are asked again, for their keys. Where it could not, each is asked here.
    const std::vector<uint8_t>& transparency = renderView->GetRenderListTransparency();
    const bool transparencyKnown = transparency.size() == renderList.size();
    cameraSort.Begin(renderList.size());
    for (size_t place = 0; place < renderList.size(); ++place) {
        if (transparencyKnown && transparency[place] == 0)
            continue;
        ISpaceObject* object = renderList[place];
        IVisibleObject* visible = drawnObjects.FindAt(place, object).visible;
        // An object that draws nothing has no entry, yet is sorted all the same.
        if (visible == nullptr && object != nullptr)
            visible = object->AsVisibleObject();
        cameraSort.Offer(place, object, visible, eye, forward, way);
    }
    cameraSort.Finish();
}

void Scene::PrepareBillboards(ICamera& camera) {
    if (render::ICameraBase* view = camera.GetRenderCamera())
        billboards.Prepare(view->GetWorldMatrix());
}

void Scene::OrientBillboard(ISpaceObject& object) {
    ISpaceNode* node = object.GetSpaceNode();
    const int32_t type = node != nullptr ? node->GetBillboardType() : BILLBOARD_TYPE_NONE;
    if (type < BillboardBasis::kFirstType || type > BillboardBasis::kLastType)
        return;
    if (!billboards.IsPrepared() && activeCamera != nullptr)
        PrepareBillboards(*activeCamera);
    math3d::Matrix3 rotation;
    // An unchanged orientation leaves the node unchanged, so a still camera changes no nodes.
    if (billboards.Orient(type, node->GetWorldPosition(), rotation) && !(node->GetWorldRotation() == rotation))
        node->SetWorldRotation(rotation);
}

void Scene::SubmitObjectAlone(ISpaceObject& object, render::ISceneContext& queue) {
    const DrawnObjectTable::Entry found = drawnObjects.Find(&object);
    if (found.model != nullptr) {
        // Drawn outside the view's pass: no lights of this frame were chosen for it.
        found.model->SetDrawLights({});
        found.model->SubmitToQueue(queue);
    } else if (found.drawable != nullptr)
        found.drawable->Submit(queue, {});
}

void Scene::SubmitGeometryAlone(ISpaceObject& object, render::ISceneContext& queue) {
    const DrawnObjectTable::Entry found = drawnObjects.Find(&object);
    if (found.drawable == nullptr) {
        SubmitObjectAlone(object, queue);
        return;
    }
    found.drawable->RenderGeometryOnly(queue);
}

void Scene::RegisterDrawnObject(ISpaceObject* object) {
    IVisibleObject* visible = object->AsVisibleObject();
    if (visible == nullptr)
        return;
    DrawnObjectTable::Entry drawn;
    drawn.model = dynamic_cast<Model*>(visible);
    drawn.drawable = dynamic_cast<ISceneDrawable*>(visible);
    drawn.visible = visible;
    if (drawn.model != nullptr || drawn.drawable != nullptr)
        drawnObjects.Set(object, drawn);
}

void Scene::BuildCulling() {
    UpdateAutoHide();
    if (ISpaceNode* cameraNode = activeCamera->GetSpaceNode())
        UpdateVisibilityView(cameraNode->GetWorldPosition());
    useFogCulling = env.fog.culling && env.fog.type != kNoFog;
    if (!useFogCulling)
        return;
    if (fogCulling == nullptr)
        fogCulling = std::make_unique<FogCulling>();
    ISpaceNode* cameraNode = activeCamera->GetSpaceNode();
    if (cameraNode != nullptr)
        fogCulling->Setup(cameraNode->GetWorldMatrix(), env.fog);
}

void Scene::CollectVisible(render::ICameraBase& camera) {
    frameLights.clear();
    if (renderView == nullptr)
        return;
    // Switched off, the region map's view hides nothing; the chunk data's stays.
    ICulling* visibility = cgiVisibilityCulling || visibilityView != regionView.get() ? visibilityView : nullptr;
    renderView->SetQueryParams(useFogCulling ? fogCulling.get() : nullptr, visibility, nullptr);
    renderView->SetCamera(&camera);
    renderView->Update();
    // The lit lights of the view, in its light order, light the context's items.
    render::LightUsage& viewLights = renderView->GetLightUsage();
    for (uint32_t i = 0; i < viewLights.GetCount(); ++i) {
        render::ILightBase* light = viewLights.Get(i);
        if (light->IsLit())
            frameLights.push_back(light);
    }
    // Resized, not rebuilt: the lists keep their storage from frame to frame.
    chosenLights.resize(viewLights.GetCombinationCount() + 1);
    for (uint32_t key = 0; key < chosenLights.size(); ++key) {
        chosenLights[key].clear();
        for (uint8_t index : viewLights.GetIndices(key)) {
            render::ILightBase* light = index < viewLights.GetCount() ? viewLights.Get(index) : nullptr;
            if (light != nullptr && light->IsLit())
                chosenLights[key].push_back(light);
        }
    }
    render::ILightUsage& lights = step->context->GetLights();
    lights.Clear();
    lights.SetCapacity(static_cast<uint32_t>(frameLights.size()));
    for (render::ILightBase* light : frameLights)
        lights.Add(light);
}

void Scene::RenderCustomStep(uint8_t view, const SceneViewport& viewport, int32_t clearDepth, float depth) {
    stepArea = CustomStepArea{viewport, clearDepth != 0, depth};
    Render(view, 0, 0, 1.0f);
    stepArea.reset();
}

void Scene::BeginSceneStep(render::IRenderer& renderer, uint8_t target) {
    // Operations of a frame whose step did not run go back first; another step's stay.
    render::RenderOperationPool& pool = render::RenderOperationPool::Instance();
    render::RenderOperationList& operations = step->operations[target];
    pool.ReleaseOps(operations.data(), operations.size());
    operations.clear();
    SceneViewport area;
    if (stepArea.has_value()) {
        area = stepArea->viewport;
    } else {
        renderer.GetMainTargetSize(&area.width, &area.height);
    }
    if (auto* viewport = static_cast<render::ViewportOp*>(pool.AcquireOp(render::kViewportOp))) {
        viewport->left = area.x;
        viewport->top = area.y;
        viewport->right = area.x + area.width;
        viewport->bottom = area.y + area.height;
        viewport->minDepth = area.minDepth;
        viewport->maxDepth = area.maxDepth;
        operations.push_back(viewport);
    }
    if (auto* scissor = static_cast<render::ScissorOp*>(pool.AcquireOp(render::kScissorOp))) {
        scissor->left = area.x;
        scissor->top = area.y;
        scissor->right = area.x + area.width;
        scissor->bottom = area.y + area.height;
        operations.push_back(scissor);
    }
    // A step of its own shares its target with the frame's other steps: it clears its viewport
    // alone, to the background colour, after the viewport is set. The whole target's step leaves
    // the clear to the renderer, which clears it to the view's background colour.
    if (stepArea.has_value()) {
        if (auto* clear = static_cast<render::ClearRenderTargetOp*>(pool.AcquireOp(render::kClearRenderTargetOp))) {
            clear->flags = device::kClearColor;
            clear->color = env.backgroundColor;
            clear->SetDepthClear(stepArea->clearDepth, stepArea->depth);
            operations.push_back(clear);
        }
    }
    mainView.SetBackgroundColor(env.backgroundColor);
    step->context->SetView(&mainView);
    renderer.AddRenderStep(render::kSceneStepKind, target, step->context, &operations);
}

const render::VolumeProbeSet* Scene::GetVolumeProbes() {
    if (irradianceVolumes == nullptr)
        return nullptr;
    irradianceVolumes->GetTextures(volumeProbes.textures[0], volumeProbes.textures[1], volumeProbes.textures[2]);
    Vector3 scale;
    irradianceVolumes->GetTexCoordScale(scale);
    volumeProbes.extent = {scale.x, scale.y, scale.z};
    return &volumeProbes;
}

void Scene::FillFrameValues() {
    render::SceneFrameValues values;
    if (ISpaceNode* cameraNode = activeCamera->GetSpaceNode()) {
        const Vector3& position = cameraNode->GetWorldPosition();
        values.viewerPosition = {position.x, position.y, position.z, 1.0f};
    }
    values.ambient = Floats(ColorF(env.ambientColor));
    values.fogMode = static_cast<uint32_t>(env.fog.mode);
    // A band's first value stands for it: the fog event's stepping of the bands is not drawn.
    const FogInfo& fog = env.fog;
    values.fogColor = Floats(fog.color.current);
    values.fogIntensity = 1.0f;
    values.fogAlpha = fog.color.current.a;
    values.fogInfo = {fog.starts[0], fog.end, fog.density, fog.shaderDensity};
    values.fogExponent = fog.exponent;
    values.heightFogStart = fog.heightStartDistance;
    values.skyHeightFogInfo = {fog.skyFog[0], fog.skyFog[1], fog.skyFog[2], fog.skyFog[3]};
    values.heightFogInfo = {fog.heights[0], fog.custom1, fog.custom2, 0.0f};
    // The scripts' light-map, weather, grass and particle settings.
    values.lightmapEnv = Floats(GetLightmapColor(LightmapColor::Environment).current);
    values.lightmapDirColor = Floats(GetLightmapColor(LightmapColor::Directional).current);
    values.lightmapDirIntensity = lightmapDirScale;
    values.lightmapPointColor = Floats(GetLightmapColor(LightmapColor::Point).current);
    values.lightmapPointIntensity = lightmapPointScale;
    values.noLightmapColor = Floats(GetLightmapColor(LightmapColor::NoLightmap).current);
    values.brightness = brightnessFactor;
    values.weather = weatherInfo;
    values.grassCollision = grassCollision;
    values.gpuParticlePositions.assign(gpuParticlePositions.begin(), gpuParticlePositions.end());
    step->context->SetFrameValues(&values);

    // The first shadow-casting light of the frame is the scene's shadow light.
    render::ShadowLightValues shadow;
    bool found = false;
    for (render::ILightBase* light : frameLights) {
        if (light->IsShadowEnabled()) {
            FillShadowLight(*light, shadow);
            found = true;
            break;
        }
    }
    step->context->SetShadowLightValues(found ? &shadow : nullptr);
}

// What receivers sample: the light's map, its size and camera, and the matrices its fit set.
void Scene::FillShadowLight(render::ILightBase& light, render::ShadowLightValues& shadow) {
    const render::LightVec3& direction = light.GetDirection();
    shadow.direction = {direction[0], direction[1], direction[2]};
    shadow.directionValue = light.GetShadowAlpha();
    shadow.blendAll = light.GetShadowBlendAll();
    shadow.blendValue = light.GetShadowDepthBias();
    if (auto* kept = dynamic_cast<render::LightBase*>(&light)) {
        shadow.viewProjection = kept->GetLightViewProj();
        shadow.inverseView = kept->GetInvLightView();
    }
    render::IShadowMap* map = light.GetShadowMap();
    if (map == nullptr)
        return;
    shadow.shadowMap = map->GetSampledTexture();
    uint32_t width = 0, height = 0;
    map->GetSize(&width, &height);
    shadow.mapWidth = static_cast<float>(width);
    shadow.mapHeight = static_cast<float>(height);
    if (render::ICameraBase* camera = map->GetViewCamera())
        camera->GetNearFar(shadow.cameraValues[0], shadow.cameraValues[1]);
    // A map the switched-off manager no longer draws holds an old frame's casters.
    const render::IShadowMapMgr* shadows = render::GetShadowMapMgr();
    shadow.usable = light.GetShadowActive() != 0 && shadows != nullptr && shadows->IsEnabled();
}

Scene::StepResources::~StepResources() {
    for (auto& [target, list] : operations)
        render::RenderOperationPool::Instance().ReleaseOps(list.data(), list.size());
    if (context != nullptr)
        context->Release();
}

void Scene::ReleaseSceneContext() {
    if (step->context != nullptr) {
        common::LogInfo("scene context release!");
        // Its items, lights, camera and view leave with the scene.
        step->context->Clear();
        step->context->GetLights().Clear();
        step->context->SetCamera(nullptr);
        step->context->SetView(nullptr);
    }
    if (auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer))
        renderer->DeferRelease(std::move(step));
    step.reset();
    dynamicGiMap.Reset();
}

}  // namespace zubo::world
