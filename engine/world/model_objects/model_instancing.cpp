/*
 * Lets instancing front ends draw this model as part of a batch, and keeps one bookkeeping record
 * for each front end. The records sit in a map with a one-entry cache beside it, so code that
 * erases a record must clear the cache too. A front end either fetches single sub-mesh contexts or
 * geometry, which marks the model drawn, or has DrawInstanced queue the drawables with an instance
 * source. The remaining methods pass lighting to the sub-meshes or answer short queries.
 */
#include <algorithm>
#include <cstring>

#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/material/material_instance.h"
#include "engine/material/material_values.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/i_instance_info.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_model_instance_renderer.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/mesh_block_layout.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {

// Repeated calls for one front end skip the map lookup. Records are held by pointer, so the
// returned reference stays good while the map grows, until the record is erased.
BasketRecord& Model::GetBasketRecord(IModelInstanceRenderer* frontEnd) {
    if (lastRecord != nullptr && lastFrontEnd == frontEnd)
        return *lastRecord;
    std::unique_ptr<BasketRecord>& record = basketRecords[frontEnd];
    if (record == nullptr)
        record = std::make_unique<BasketRecord>();
    lastRecord = record.get();
    lastFrontEnd = frontEnd;
    return *record;
}

// A sub-mesh of -1 drops the whole record, whatever keys are left. Another number drops just its
// key, and the record goes with its last one: with keys 0 and 2, removing 0 keeps the record and
// removing 2 then erases it.
void Model::RemoveBasketRecordEntry(IModelInstanceRenderer* frontEnd, int32_t subMesh) {
    const auto found = basketRecords.find(frontEnd);
    if (found == basketRecords.end())
        return;
    BasketRecord& record = *found->second;
    record.keys.erase(subMesh);
    if (subMesh != -1 && !record.keys.empty())
        return;
    // The cache is cleared before the erase, or GetBasketRecord could return a destroyed record.
    if (lastRecord == found->second.get()) {
        lastRecord = nullptr;
        lastFrontEnd = nullptr;
    }
    basketRecords.erase(found);
}

void Model::MarkBasketRecordsChanged() {
    for (const auto& [frontEnd, record] : basketRecords)
        record->changed = true;
}

void Model::LeaveBaskets() {
    // Holders are collected first, so a RemoveModel that erases records through
    // RemoveBasketRecordEntry cannot upset the walk over the map.
    std::vector<IModelInstanceRenderer*> holders;
    for (const auto& [frontEnd, record] : basketRecords) {
        if (record->kind != 0 && record->owner != nullptr)
            holders.push_back(record->owner);
    }
    for (IModelInstanceRenderer* frontEnd : holders)
        frontEnd->RemoveModel(this);
    basketRecords.clear();
    lastRecord = nullptr;
    lastFrontEnd = nullptr;
}

math3d::BoundingBox Model::GetWorldBox() {
    math3d::BoundingBox box;
    GetBoundingVolume(kWorldSpace, box);
    return box;
}

Vector3 Model::GetWorldPosition() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetWorldPosition() : Vector3();
}

Matrix Model::GetWorldMatrix() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetWorldMatrix() : Matrix();
}

void Model::SetLightBlock(const AmbientBlock& block) {
    for (SubMesh* record : subMeshes)
        record->GetRenderContext().SetInstanceData(block.data());
}

// One sub-mesh that needs a kind of lighting sets it for the whole model; a sub-mesh without
// material values adds no need.
ModelLightNeeds Model::GetLightNeeds() {
    ModelLightNeeds needs;
    for (SubMesh* record : subMeshes) {
        const render::MaterialInstance* values = render::ValuesOf(record->GetMaterial());
        needs.dynamicGi = needs.dynamicGi || (values != nullptr && values->HasDynamicGi());
        needs.probeLighting = needs.probeLighting || (values != nullptr && values->HasTodProbeGi());
    }
    return needs;
}

void Model::SetAmbientCube(const AmbientBlock& cube) {
    for (SubMesh* record : subMeshes) {
        auto& faces = record->GetRenderContext().GetDrawInputs().ambientCube;
        // The cube is a flat run of three floats per face: face 2 takes elements 6 to 8.
        for (size_t face = 0; face < faces.size(); ++face)
            std::copy_n(&cube[face * 3], 3, faces[face].begin());
    }
}

void Model::RefreshSubMeshInstancing() {
    if (mergeRefresh || transformDirty) {
        // Cleared before the bake, so a request raised during it is kept for the next call.
        // transformDirty is only read here.
        mergeRefresh = false;
        BakeMergeTransforms();
    }
}

render::RenderContext* Model::GetSubMeshRenderContext(uint32_t subMesh) {
    SubMesh* record = GetSubMesh(subMesh);
    if (record == nullptr || !IsDrawnSubMesh(subMesh))
        return nullptr;
    // The baskets draw the members whose contexts they take.
    MarkDrawn();
    return renderer.PrepareSubMesh(*record, DrawMatrix(), GetDrawFlags());
}

int32_t Model::GetSubMeshGeometry(uint32_t subMesh) {
    const SubMesh* record = GetSubMesh(subMesh);
    if (record == nullptr || !IsDrawnSubMesh(subMesh))
        return -1;
    // The merged baskets draw the geometry they take.
    MarkDrawn();
    return renderer.GetBlock(*record);
}

// The layout matches the parameters SetLightmapTexture takes: the kind first, then its three
// values.
void Model::WriteLightmapRecord(float (&out)[4]) {
    out[0] = static_cast<float>(lightmapKind);
    std::memcpy(&out[1], lightmapParameters.data(), sizeof(float) * 3);
}

// The fake lightmap is drawn with the same parameters.
void Model::WriteFakeLightmapRecord(float (&out)[4]) { WriteLightmapRecord(out); }

render::IMaterial* Model::GetFirstMaterial() { return subMeshes.empty() ? nullptr : subMeshes.front()->GetMaterial(); }

uint32_t Model::GetShaderInstancingBatchSize() {
    MeshSegment* segment = GetSegment(0);
    const MeshBlockLayout* layout =
        segment != nullptr ? MeshBlockLayoutRegistry::Instance().Find(segment->GetVertexData()) : nullptr;
    // Never below 1, so a caller can divide by it even when the segment has no layout or no
    // instances in use.
    return layout != nullptr ? std::max<uint32_t>(layout->GetInstancesInUse(), 1) : 1;
}

void Model::DrawInstanced(render::ISceneContext& queue, render::IInstanceInfo* holder) {
    SetInstanceType(holder != nullptr ? holder->GetInstancingType() : 0);
    MarkDrawn();
    const MeshRenderer::Matrix matrix = DrawMatrix();
    const uint8_t drawFlags = GetDrawFlags();
    for (SubMesh* record : renderer.GetDrawables()) {
        render::RenderContext* context = renderer.PrepareSubMesh(*record, matrix, drawFlags);
        if (context == nullptr)
            continue;
        // A null holder is passed on as well, so a context does not keep the source of an earlier
        // draw.
        context->GetGeometry().SetInstanceSource(holder);
        queue.AddRenderContext(context);
    }
}

void Model::SetDynamicMergedContext(uint32_t subMesh, render::RenderContext* context) {
    if (subMesh >= subMeshes.size())
        return;
    // The table grows on the first store; until then the getter answers null for each sub-mesh.
    if (dynamicMergedContexts.size() < subMeshes.size())
        dynamicMergedContexts.resize(subMeshes.size(), nullptr);
    dynamicMergedContexts[subMesh] = context;
}

render::RenderContext* Model::GetDynamicMergedContext(uint32_t subMesh) const {
    return subMesh < dynamicMergedContexts.size() ? dynamicMergedContexts[subMesh] : nullptr;
}

// Models whose meshes share a name get the same value, and 0 stands for no mesh data. Different
// names can still hash alike.
uint32_t Model::GetMeshResourceIdentity() {
    MeshData* data = GetResObject(0);
    return data != nullptr ? common::HashString(data->GetName().c_str()) : 0;
}

}  // namespace zubo::world
