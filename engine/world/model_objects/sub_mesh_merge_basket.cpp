/*
 * Gathers single sub-meshes of many models into one draw. AddModel records the members and
 * AddSubMesh the indices per model; Prepare then picks a representative, and Render loads its
 * context with the geometry words and, with instancing on, the instance data. If that data cannot
 * be filled, the members draw separately. The skeletal kind runs the same path with its own choice
 * of instance type. A representative always has a non-empty entry in subMeshes, and Reset and
 * RemoveModel drop the two together.
 */
#include "engine/world/model_objects/sub_mesh_merge_basket.h"

#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/world/model_objects/basket_contexts.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {

SubMeshMergeBasket::~SubMeshMergeBasket() { ReleaseBasketContext(shadowContext); }

void SubMeshMergeBasket::Reset() {
    // A skinned basket leaves the undoing to the base class. A static one withdraws its own record
    // entries sub-mesh by sub-mesh, which must happen before subMeshes is cleared, since the
    // indices are listed there.
    if (IsSkeletal()) {
        ModelInstanceBasket::Reset();
    } else {
        for (const auto& [member, indices] : subMeshes) {
            for (uint32_t index : indices)
                member->RemoveBasketRecordEntry(owner, static_cast<int32_t>(index));
        }
        if (representative != nullptr)
            representative->SetInstanceType(0);
        ForgetMembers();
    }
    subMeshes.clear();
    representative = nullptr;
    representativeContext = nullptr;
    ReleaseBasketContext(shadowContext);
}

bool SubMeshMergeBasket::AddModel(IInstancingModel* model) {
    if (model == nullptr)
        return false;
    // Zero stands for no type yet, so the first model with a non-zero type decides and later ones
    // do not change it.
    if (instanceType == 0)
        instanceType = model->GetInstanceType();
    members.push_back(model);
    return true;
}

bool SubMeshMergeBasket::AddSubMesh(IInstancingModel* model, uint32_t subMesh) {
    if (model == nullptr)
        return false;
    // The entry is created on first use. Indices are not checked for duplicates: adding 4 twice
    // puts its geometry word into the draw twice.
    subMeshes[model].push_back(subMesh);
    return true;
}

void SubMeshMergeBasket::RemoveModel(IInstancingModel* model) {
    ModelInstanceBasket::RemoveModel(model);
    subMeshes.erase(model);
    // The context and its shadow copy come from this model, so they go with it; the next Prepare
    // picks the new first member.
    if (model == representative) {
        representative = nullptr;
        representativeContext = nullptr;
        ReleaseBasketContext(shadowContext);
    }
}

void SubMeshMergeBasket::TakeRepresentative() {
    // A context once taken is kept over repeated Prepare calls. Without one the choice is tried
    // again each time, until the first member has a recorded sub-mesh.
    if (members.empty() || representativeContext != nullptr)
        return;
    IInstancingModel* first = members.front();
    const auto found = subMeshes.find(first);
    if (found == subMeshes.end() || found->second.empty())
        return;
    representative = first;
    representativeContext = first->GetSubMeshRenderContext(found->second.front());
    OnRepresentativeTaken();
}

void SubMeshMergeBasket::Prepare() {
    TakeRepresentative();
    ModelInstanceBasket::Prepare();
}

void SubMeshMergeBasket::SetSortKeys(uint32_t first, uint32_t second) {
    ModelInstanceBasket::SetSortKeys(first, second);
    if (representativeContext != nullptr)
        representativeContext->SetSortKeys(first, second);
}

void SubMeshMergeBasket::Render(render::ISceneContext& queue, uint8_t pass) {
    if (members.empty())
        return;
    geometry.clear();
    for (const auto& [member, indices] : subMeshes) {
        // The camera test runs for static members only. A member it rejects is neither refreshed
        // nor gives geometry in this pass.
        if (!IsSkeletal() && member->UpdateCameraOcclusion())
            continue;
        RefreshForPass(*member, pass);
        for (uint32_t index : indices) {
            const int32_t word = member->GetSubMeshGeometry(index);
            if (word >= 0)
                geometry.push_back(static_cast<uint32_t>(word));
        }
    }
    const WorldSwitches& switches = GetWorldSwitches();
    IInstancingModel& first = *members.front();
    render::IInstanceInfo* holder = nullptr;
    if ((switches.hardwareInstancing || switches.shaderInstancing) && first.AllowsInstancing()) {
        holder = render::InstanceInfoMgr::Instance().Create(true);
        if (!FillInstanceData(*holder)) {
            // The blocks stand in their models' own space: each member draws its sub-meshes alone.
            for (const auto& [member, indices] : subMeshes) {
                for (uint32_t index : indices)
                    member->DrawSubMeshAlone(queue, index);
            }
            return;
        }
        ApplyBatchRule(*holder);
    }
    // The members' refresh may have baked their placements and rebuilt their blocks: the representative's
    // context is prepared again, so it draws by the model's own matrix and current pool.
    if (representative != nullptr && representativeContext != nullptr)
        representativeContext = representative->GetSubMeshRenderContext(subMeshes[representative].front());
    render::RenderContext* context = representativeContext;
    // The calls below write draw flags, geometry and instance source into the context, so the
    // shadow pass writes to its own copy and leaves the representative's context as the other
    // passes set it.
    if (context != nullptr && pass == kShadowPass && !IsSkeletal()) {
        if (shadowContext == nullptr)
            shadowContext = CopyBasketContext(*context);
        context = shadowContext;
    }
    if (context == nullptr)
        return;
    // The states of all the representative's recorded sub-meshes go into this one context, in the
    // order they were added.
    if (IsSkeletal()) {
        for (uint32_t index : subMeshes[representative])
            representative->ApplySubMeshState(index, *context);
    }
    context->SetContextWord(first.GetDrawFlags());
    SetMergedGeometry(*context, geometry);
    // Copies placed by their instance records stand in no model's space.
    if (holder != nullptr || IsSkeletal())
        context->SetWorldMatrix(render::RenderContext::kIdentityMatrix.data());
    // Set even when holder is null, which clears the source that an earlier instanced draw left in
    // the context.
    context->GetGeometry().SetInstanceSource(holder);
    queue.AddRenderContext(context);
}

bool SkeletalMeshInstancingBasket::AddModel(IInstancingModel* model) {
    if (model == nullptr)
        return false;
    model->RefreshVisibility();
    // Hardware instancing wins when both switches are on, and the lightmap of sub-mesh 0 picks the
    // variant. A model that does not allow instancing still joins but leaves the type as it was.
    if (model->AllowsInstancing()) {
        const WorldSwitches& switches = GetWorldSwitches();
        if (switches.hardwareInstancing)
            instanceType = model->HasLightmap(0) ? kTypePrsLightmap : kTypePrs;
        else if (switches.shaderInstancing)
            instanceType = model->HasLightmap(0) ? kTypePrsLightmapShader : kTypePrsShader;
    }
    members.push_back(model);
    return true;
}

void SkeletalMeshInstancingBasket::OnRepresentativeTaken() {
    representative->SetInstanceType(instanceType);
    representative->SetFollower(false);
}

}  // namespace zubo::world
