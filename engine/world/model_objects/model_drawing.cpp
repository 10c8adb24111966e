/*
 * Keeps a model's drawing state current and hands its sub-meshes to the renderer.
 * RefreshVisibility and SubmitToQueue bring the renderer up to date; the drawing methods then send
 * sub-meshes out with a matrix and the flags from GetDrawFlags. The setters for stencil, sort
 * keys, lights and probes write into the render context of each sub-mesh, while alpha goes through
 * the renderer's material group. Changes to merging, instancing or render level only mark the
 * renderer dirty, and the work is done at its next Update.
 */
#include <algorithm>
#include <cstring>

#include "engine/render/draw_inputs.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/render_context.h"
#include "engine/render/render_state_cache.h"
#include "engine/material/param_table.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// The seconds a fade-in takes.
constexpr double kFadeInSeconds = 1.5;

// Answers in milliseconds. StartFadeIn and UpdateFadeIn must read the same clock, so exchanging it
// during a fade makes the elapsed time meaningless.
double (*g_fadeClock)() = common::GetElapsedTimeMs;

// Alpha at or above this draws opaque.
constexpr float kOpaqueAlpha = 0.99f;
// The material group's parameter set that holds the alpha.
constexpr uint32_t kAlphaParameterSet = 1;
constexpr uint8_t kBlendedMode = 2;

}  // namespace

// Answers true when the renderer made its blocks again. The player position and the fade are
// handled before the scene test, so they advance even for a model outside a scene.
bool Model::RefreshVisibility() {
    ISpaceNode* node = GetSpaceNode();
    if (node != nullptr && (flag & kPlayerPositionBit) != 0) {
        const Vector3 position = node->GetWorldPosition();
        float* player = GetWorldSwitches().lodPlayerPosition;
        player[0] = position.x;
        player[1] = position.y;
        player[2] = position.z;
    }
    UpdateFadeIn();
    if (node == nullptr || node->GetScene() == nullptr)
        return false;
    RefreshSubMeshInstancing();
    // Another model changed the copies per block of the shared layout: blocks are made again.
    if (GetWorldSwitches().shaderInstancing && canInstance && renderer.CheckLayoutGeneration())
        renderer.MarkDirty();
    // A model in world space is prepared again after each update; others are prepared once.
    if (!prepared || (worldSpace && updated))
        PrepareForDraw();
    const bool rebuilt = renderer.Update();
    if (rebuilt) {
        // A rebuild is the point where shadow mode and render order are set again for each
        // sub-mesh.
        for (uint32_t i = 0; i < subMeshes.size(); ++i) {
            subMeshes[i]->SetShadowMode(GetMirrorState(i));
            subMeshes[i]->UpdateRenderOrder(false);
        }
    }
    allHiddenBefore = false;
    return rebuilt;
}

void Model::SetFadeClock(double (*clock)()) { g_fadeClock = clock != nullptr ? clock : common::GetElapsedTimeMs; }

void Model::StartFadeIn(float startAlpha) {
    fadingIn = true;
    fadeStartAlpha = startAlpha;
    fadeStartMs = g_fadeClock();
}

// Alpha rises with the square of the elapsed share, slowly at first. From a start alpha of 0.2,
// after 750 ms the share is 0.5, its square 0.25, and the value 0.2 + 0.8 * 0.25 = 0.4; 1 is
// reached at 1500 ms.
void Model::UpdateFadeIn() {
    if (!fadingIn)
        return;
    const double seconds = (g_fadeClock() - fadeStartMs) * 0.001;
    const double share = seconds / kFadeInSeconds;
    const float value = std::min(1.0f, fadeStartAlpha + (1.0f - fadeStartAlpha) * static_cast<float>(share * share));
    render::IMaterialGroup* group = renderer.GetMaterialGroup();
    if (value < 1.0f) {
        if (render::IMaterialController* parameters =
                group != nullptr ? group->GetController(kAlphaParameterSet) : nullptr)
            parameters->SetAlpha(value);
        return;
    }
    // The end of the fade runs once: the group is reset, instancing is turned on, and clearing
    // fadingIn makes later calls return at once.
    if (group != nullptr)
        group->Reset();
    EnableInstancing(true);
    fadingIn = false;
}

void Model::PrepareForDraw() {
    prepared = true;
    updated = false;
}

bool Model::GetMirrorState(uint32_t) {
    // The renderer draws nothing mirrored of its own: a node mirrored in the world is.
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr && node->IsWorldMirrored();
}

// To be called after a change that affects how the model is grouped for drawing. canInstance is
// read anew from the current segment and becomes false when there is none.
void Model::Refresh() {
    keysChanged = true;
    MarkBasketRecordsChanged();
    mergeRefresh = true;
    MeshSegment* segment = GetSegment(currentSegment);
    canInstance = segment != nullptr && segment->GetVertexData()->GetFlag(MeshVertexData::kHwInstancingEnable);
}

bool Model::IsAnimAccumEnabled() const {
    const MeshSegment* segment = GetSegment(currentSegment);
    return segment != nullptr && segment->GetVertexData()->GetFlag(MeshVertexData::kAnimAccumEnable);
}

// A stencil value of 0 or more replaces the computed flags, cut to its low eight bits: 0x1FF gives
// 255. Otherwise bits 23 and 6 of the scene flag, when clear, add 64 and 128. No node counts as
// flags 0 and gives 192; bit 6 alone set gives 64.
uint8_t Model::GetDrawFlags() const {
    if (stencilValue >= 0)
        return static_cast<uint8_t>(stencilValue & 0xFF);
    const ISpaceNode* node = GetSpaceNode();
    const int32_t flags = node != nullptr ? node->GetSceneFlag() : 0;
    return static_cast<uint8_t>(((flags & (1 << 23)) == 0 ? 64 : 0) | ((flags & (1 << 6)) == 0 ? 128 : 0));
}

// Identity for world-space or baked vertices, which the node's matrix would otherwise move a
// second time. The raw copy relies on both matrix types having the same size and element order.
MeshRenderer::Matrix Model::DrawMatrix() {
    MeshRenderer::Matrix matrix = render::RenderContext::kIdentityMatrix;
    ISpaceNode* node = GetSpaceNode();
    // Baked copies already stand where the node places them.
    if (node != nullptr && !worldSpace && !bakedInWorld)
        std::memcpy(matrix.data(), &node->GetWorldMatrix().m[0][0], sizeof matrix);
    return matrix;
}

bool Model::IsDrawnSubMesh(uint32_t index) const {
    const SubMesh* record = GetSubMesh(index);
    return record != nullptr && record->IsVisible() && !record->GetSegment()->IsSubMeshEmpty(record->GetNumber());
}

// Unbatched, the renderer draws everything in one call. Batched, only transparent sub-meshes are
// sent from here. An occluded model returns before MarkDrawn, so it does not count as drawn.
void Model::Draw(render::ISceneContext& queue, bool batched) {
    if (UpdateCameraOcclusion())
        return;
    MarkDrawn();
    if (instanceType != 0)
        SetInstanceType(0);
    if (!batched) {
        renderer.DrawAll(queue, DrawMatrix(), GetDrawFlags());
        return;
    }
    // The opaque sub-meshes go to the sub-mesh baskets; the transparent ones are drawn here, twice
    // (depth first) when the mesh asks for a depth pass before blending.
    const MeshSegment* first = GetSegment(0);
    const bool twoPasses = !GetWorldSwitches().transSubMeshBatching && first != nullptr &&
                           first->GetVertexData()->GetFlag(MeshVertexData::kPreZAlphaBlend);
    // The pass is the outer loop, so with two passes all transparent sub-meshes go out with
    // transparentPass 0 before the first goes out with 1.
    for (uint32_t pass = 0; pass < (twoPasses ? 2u : 1u); ++pass) {
        transparentPass = pass;
        for (uint32_t i = 0; i < subMeshes.size(); ++i) {
            if (!subMeshes[i]->IsTransparent() || !IsDrawnSubMesh(i))
                continue;
            render::IMaterial* material = subMeshes[i]->GetMaterial();
            SubmitSubMesh(queue, i, material != nullptr && material->GetTransparentMode() == kBlendedMode);
        }
    }
}

// Brings the renderer up to date itself, so it does not depend on an earlier RefreshVisibility.
// Sub-meshes without a material are left out.
void Model::SubmitToQueue(render::ISceneContext& queue) {
    if (UpdateCameraOcclusion())
        return;
    RefreshSubMeshInstancing();
    if (!prepared)
        PrepareForDraw();
    renderer.Update();
    for (uint32_t i = 0; i < subMeshes.size(); ++i) {
        if (subMeshes[i]->GetMaterial() != nullptr && IsDrawnSubMesh(i))
            SubmitSubMesh(queue, i, true);
    }
}

// Draws at the caller's placement instead of the node's and skips the occlusion test. The light
// list is emptied and stays empty until SetDrawLights is called again.
void Model::DrawAt(render::ISceneContext& queue, const Matrix& placement) {
    if (!prepared)
        PrepareForDraw();
    SetDrawLights({});
    renderer.Update();
    MarkDrawn();
    MeshRenderer::Matrix matrix;
    std::memcpy(matrix.data(), &placement.m[0][0], sizeof matrix);
    renderer.DrawAll(queue, matrix, GetDrawFlags());
}

void Model::SubmitSubMesh(render::ISceneContext& queue, uint32_t index, bool) {
    if (!IsDrawnSubMesh(index))
        return;
    MarkDrawn();
    renderer.DrawSubMeshByIndex(queue, index, DrawMatrix(), GetDrawFlags());
}

// Moves the vertices of a static model into world space for merging, or puts them back when
// merging no longer applies. Instancing takes precedence: with mergeStaticModel and
// hardwareInstancing both on and canInstance true, nothing is baked.
void Model::BakeMergeTransforms() {
    const WorldSwitches& switches = GetWorldSwitches();
    const bool instancing = (switches.hardwareInstancing || switches.shaderInstancing) && canInstance;
    const bool staticMerge = switches.mergeStaticModel && !IsAnimated() && !instancing;
    bool changed = false;
    ISpaceNode* node = GetSpaceNode();
    // DrawMatrix reads this to leave the node's matrix out, so it has to change together with the
    // segment transforms below.
    bakedInWorld = staticMerge && node != nullptr;
    for (MeshSegment* segment : segments) {
        if (!segment->HasVisibleSubMesh())
            continue;
        if (!staticMerge) {
            if (segment->HasTransformToApply()) {
                segment->ResetVertexState();
                changed = true;
            }
            continue;
        }
        // A segment already baked is left alone unless transformDirty says that its matrix is out
        // of date.
        if (!segment->GetPrimaryStreams() || node == nullptr || (segment->HasTransformToApply() && !transformDirty))
            continue;
        MeshSegment::Matrix matrix;
        std::memcpy(matrix.data(), &node->GetWorldMatrix().m[0][0], sizeof matrix);
        segment->SetTransform(matrix);
        if (lightmapTextures[0] != nullptr)
            segment->SetLightmapUVTransform(lightmapUv[0], lightmapUv[1], lightmapUv[2], lightmapUv[3]);
        changed = true;
    }
    if (changed)
        renderer.MarkDirty();
    // Cleared only after the loop, because every segment has to see the same value.
    transformDirty = false;
}

// keepPrivateVisible overrides the caller's keepOwn: the base class gets false for it whenever
// that flag is set.
void Model::SetVisible(bool show, bool keepOwn, bool fromParent) {
    VisibleObject::SetVisible(show, keepOwn && !keepPrivateVisible, fromParent);
    Refresh();
}

void Model::SetRenderLevel(int8_t level) {
    VisibleObject::SetRenderLevel(level);
    // The level is read back from the base class, so the sub-meshes follow what it holds and not
    // the raw argument.
    for (SubMesh* record : subMeshes)
        record->SetRenderLevel(GetRenderLevel());
    renderer.MarkDirty();
}

void Model::SetAffectByCamera(bool on) {
    VisibleObject::SetAffectByCamera(on);
    renderer.SetRenderContextFlag(on ? 0 : 1);
}

// Reaches the models on direct child nodes, not those deeper down. A child gets only the material
// change; its own alpha field keeps its value.
void Model::SetAlpha(float value) {
    if (ISpaceNode* node = GetSpaceNode()) {
        for (int32_t i = 0; i < node->GetChildCount(); ++i) {
            ISpaceNode* child = node->GetChild(i);
            ISpaceObject* object = child != nullptr ? child->GetObject() : nullptr;
            if (object != nullptr && object->GetType() == kModelKind)
                if (auto* attached = dynamic_cast<Model*>(object))
                    attached->ApplyAlphaToMaterials(value);
        }
    }
    alpha = value;
    ApplyAlphaToMaterials(value);
}

// Values from 0.99 up count as opaque and are written as exactly 1: 0.995 restores the materials'
// own modes and stores 1.0, while 0.5 forces blending and stores 0.5.
void Model::ApplyAlphaToMaterials(float value) {
    static const uint32_t alphaHash = common::HashString("AlphaMtl");
    const bool opaque = value >= kOpaqueAlpha;
    render::IMaterialGroup* group = renderer.GetMaterialGroup();
    if (group == nullptr)
        return;
    // Fading draws every sub-material blended; opaque again, each takes back its own mode.
    if (opaque)
        group->RestoreTransparentMode();
    else
        group->OverrideTransparentMode(kBlendedMode, true);
    if (render::IMaterialController* parameters = group->GetController(kAlphaParameterSet))
        parameters->SetFloat(alphaHash, opaque ? 1.0f : value, "AlphaMtl");
}

// A negative entry keeps the default for that field, so {-1, 5, -1, -1, -1, -1, -1} changes only
// the second. All seven negative restore the default states and instancing. Custom states turn
// instancing off.
void Model::SetStencilParams(const int32_t (&values)[7]) {
    customStencil.reset();
    const render::StatesPtr& fallback = render::RenderStateCache::Instance().GetDefault(render::kStencilSlot);
    if (std::all_of(std::begin(values), std::end(values), [](int32_t value) { return value < 0; })) {
        for (SubMesh* record : subMeshes)
            record->GetRenderContext().SetStates(render::kStencilSlot, fallback);
        if (!instancingEnabled)
            EnableInstancing(true);
        return;
    }
    render::StencilDesc desc = render::kDefaultStencil;
    for (size_t i = 0; i < std::size(values); ++i) {
        if (values[i] >= 0)
            desc[i] = static_cast<uint32_t>(values[i]);
    }
    customStencil = render::RenderStateCache::Instance().GetStencilStates(desc);
    for (SubMesh* record : subMeshes)
        record->GetRenderContext().SetStates(render::kStencilSlot, customStencil);
    if (instancingEnabled)
        EnableInstancing(false);
}

void Model::BlendProbeLighting(const float* values) {
    for (MeshSegment* segment : segments)
        segment->BlendLighting(values);
}

void Model::SetSortKeys(uint32_t first, uint32_t second) {
    sortKeys = {first, second};
    for (SubMesh* record : subMeshes)
        record->GetRenderContext().SetSortKeys(first, second);
}

// The draw inputs point at the model's own list, but the count is a copy. Changing drawLights
// anywhere else would leave the two out of step.
void Model::SetDrawLights(const std::vector<render::ILightBase*>& lights) {
    drawLights = lights;
    for (SubMesh* record : subMeshes) {
        render::DrawInputs& inputs = record->GetRenderContext().GetDrawInputs();
        inputs.lights = &drawLights;
        inputs.lightCount = static_cast<uint32_t>(drawLights.size());
    }
}

void Model::SetVolumeProbes(const render::VolumeProbeSet* volume) {
    static const uint32_t probeHash = common::HashString("VolProbeGIR");
    // Without a volume the samplers still get the renderer's null texture and the extent 0, which the
    // shaders take for no volume.
    static const render::VolumeProbeSet none;
    for (SubMesh* record : subMeshes) {
        render::RenderContext& item = record->GetRenderContext();
        render::IMaterial* material = item.GetMaterial();
        render::ITechnique* technique = material != nullptr ? material->GetTechnique() : nullptr;
        render::ParamTable* table = technique != nullptr ? technique->GetParamTable() : nullptr;
        // Only a technique whose table has the probe variable gets a volume; the others get null,
        // even when a volume is given. The set is kept by pointer, so it must outlive its use in
        // drawing.
        const bool samples = table != nullptr && table->GetItemByHash(probeHash) != nullptr;
        item.GetDrawInputs().volumeProbes = !samples ? nullptr : volume != nullptr ? volume : &none;
    }
}

}  // namespace zubo::world
