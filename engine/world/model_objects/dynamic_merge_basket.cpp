/*
 * Collects sub-meshes of several models and queues them as one draw through a single shared
 * context. AddSubMesh records which indices each model contributes, and Render then rebuilds the
 * geometry list from those records, points the members at the merged context and hands it to the
 * queue. Material, lights, cull state and draw flags come from the first member, so the order of
 * members decides how the whole basket looks.
 */
#include "engine/world/model_objects/dynamic_merge_basket.h"

#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/world/model_objects/basket_contexts.h"
#include "engine/world/space/i_instancing_model.h"

namespace zubo::world {

DynamicMergeBasket::~DynamicMergeBasket() { ReleaseBasketContext(mergedContext); }

// Members are detached from the merged context before it is given back, so none of them keeps a
// pointer to a context the basket has let go.
void DynamicMergeBasket::Reset() {
    for (const auto& [member, indices] : subMeshes) {
        for (uint32_t index : indices) {
            member->SetDynamicMergedContext(index, nullptr);
            member->RemoveBasketRecordEntry(owner, static_cast<int32_t>(index));
        }
    }
    subMeshes.clear();
    ForgetMembers();
    ReleaseBasketContext(mergedContext);
}

// The base class drops the membership first; the recorded indices are then used to clear the
// model's context pointers, so they are erased last. A model with no recorded sub-mesh needs only
// the base step.
void DynamicMergeBasket::RemoveModel(IInstancingModel* model) {
    ModelInstanceBasket::RemoveModel(model);
    const auto found = subMeshes.find(model);
    if (found == subMeshes.end())
        return;
    for (uint32_t index : found->second)
        model->SetDynamicMergedContext(index, nullptr);
    subMeshes.erase(found);
}

// The index is recorded only when the base class accepts the model, which keeps refused models out
// of the draw. Indices are not checked for duplicates: adding index 2 twice lists it twice.
bool DynamicMergeBasket::AddSubMesh(IInstancingModel* model, uint32_t subMesh) {
    if (!AddModel(model))
        return false;
    subMeshes[model].push_back(subMesh);
    return true;
}

void DynamicMergeBasket::SetSortKeys(uint32_t first, uint32_t second) { sortKeys = {first, second}; }

void DynamicMergeBasket::BuildMergedContext(uint8_t pass) {
    if (members.empty())
        return;
    IInstancingModel& first = *members.front();
    const auto found = subMeshes.find(&first);
    // A member can be in the base list without a recorded index here, and then there is no
    // sub-mesh to take the source context from.
    if (found == subMeshes.end() || found->second.empty())
        return;
    render::RenderContext* source = first.GetSubMeshRenderContext(found->second.front());
    if (source == nullptr)
        return;
    if (mergedContext == nullptr) {
        mergedContext = render::RenderContext::New();
        if (mergedContext == nullptr)
            return;
        const auto [cullMode, counterClockwise] = source->GetPrimaryStates();
        mergedContext->SetPrimaryStates(cullMode, counterClockwise);
    }
    // Set on every build, not just at creation, because the first member may have changed since
    // the last one.
    mergedContext->SetMaterial(source->GetMaterial());
    geometry.clear();
    for (const auto& [member, indices] : subMeshes) {
        RefreshForPass(*member, pass);
        for (uint32_t index : indices) {
            // A negative word means the sub-mesh has no geometry to add, yet it is still pointed
            // at the merged context below. Words 5, -1 and 9 leave 5 and 9 in the list.
            const int32_t word = member->GetSubMeshGeometry(index);
            if (word >= 0)
                geometry.push_back(static_cast<uint32_t>(word));
            member->SetDynamicMergedContext(index, mergedContext);
        }
    }
}

void DynamicMergeBasket::Render(render::ISceneContext& queue, uint8_t pass) {
    if (members.empty())
        return;
    IInstancingModel& first = *members.front();
    // Without a recorded sub-mesh of the first member there is no source context: the last frame's merged
    // geometry is not drawn again.
    const auto recorded = subMeshes.find(&first);
    if (recorded == subMeshes.end() || recorded->second.empty())
        return;
    BuildMergedContext(pass);
    if (mergedContext == nullptr)
        return;
    mergedContext->SetSortKeys(sortKeys[0], sortKeys[1]);
    mergedContext->SetInstanceData(ambient.data());
    mergedContext->SetWorldMatrix(render::RenderContext::kIdentityMatrix.data());
    // Count source, lighting and cull state are copied again for each draw, so they follow
    // whichever model is first now and not the one the context was created from.
    if (const render::RenderContext* source = first.GetSubMeshRenderContext(recorded->second.front())) {
        mergedContext->GetGeometry().SetCountSource(source->GetGeometry().GetSource());
        // Lit as the first member is.
        mergedContext->GetDrawInputs().lights = source->GetDrawInputs().lights;
        mergedContext->GetDrawInputs().lightCount = source->GetDrawInputs().lightCount;
        mergedContext->GetDrawInputs().volumeProbes = source->GetDrawInputs().volumeProbes;
        const auto [cullMode, counterClockwise] = source->GetPrimaryStates();
        mergedContext->SetPrimaryStates(cullMode, counterClockwise);
    }
    mergedContext->SetContextWord(first.GetDrawFlags());
    SetMergedGeometry(*mergedContext, geometry);
    queue.AddRenderContext(mergedContext);
}

}  // namespace zubo::world
