// The model's material group: the group files of its segments in one numbering, the materials handed
// to the sub-meshes and the shader macros set on the group.
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_material_group_data.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/render_context.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/mesh_renderer.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {

// Told when the group's materials change; quiet while the renderer appends a group file.
class MeshRenderer::MaterialGroupCallback final : public render::IMaterialGroupCallback {
public:
    explicit MaterialGroupCallback(MeshRenderer& renderer) : renderer(renderer) {}
    // Lets a change made to the group from elsewhere reach the sub-meshes without the renderer
    // polling for it.
    void OnMaterialsChanged(render::IMaterialGroup*) override {
        if (enabled)
            renderer.ApplyMaterials();
    }
    // Lowered around the renderer's own edits of the group, when slots and materials do not match
    // yet.
    bool enabled = true;

private:
    MeshRenderer& renderer;
};

MeshRenderer::MeshRenderer(Model& owner) : MeshRenderer(owner, ModelFactory::Instance()) {}

MeshRenderer::MeshRenderer(Model& owner, IModelVertexPools& pools) : owner(owner), pools(pools) { MakeMaterialGroup(); }

MeshRenderer::~MeshRenderer() {
    // The list holds raw pointers that the renderer owns, and places never filled are null.
    for (render::RenderContext* item : plainPassItems) {
        if (item != nullptr)
            render::RenderContext::Delete(item);
    }
    segments.clear();
    if (materialGroup == nullptr)
        return;
    // The callback is unregistered before the reference is released, because the group may live on
    // with other holders while the callback dies with this renderer.
    materialGroup->RemoveCallback(groupCallback.get());
    materialGroup->Release();
}

void MeshRenderer::MakeMaterialGroup() {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    materialGroup = renderer != nullptr ? renderer->CreateMaterialGroup() : nullptr;
    // Without a renderer both the group and its callback stay null. The two exist together, so the
    // other methods test only the group.
    if (materialGroup == nullptr)
        return;
    groupCallback = std::make_unique<MaterialGroupCallback>(*this);
    materialGroup->AddCallback(groupCallback.get());
}

void MeshRenderer::AssignMaterialSlots(MeshSegment& segment) {
    render::IMaterialGroupData* source = segment.GetMaterialGroup();
    if (materialGroup == nullptr || source == nullptr)
        return;
    groupCallback->enabled = false;
    // Read before AddData, because the count beforehand is where the new materials start. With 3
    // materials present, a record with linkedIndex 1 gets slot 4.
    const uint32_t base = materialGroup->GetMaterialCount();
    materialGroup->AddData(source);
    for (uint32_t i = 0; i < segment.GetSubMeshCount(); ++i) {
        SubMesh& record = *segment.GetSubMesh(i);
        // A record without a description takes the first material of its segment's file. An index
        // beyond the file leaves the record's slot as it was.
        const uint32_t j = record.GetDescription() != nullptr ? record.GetDescription()->linkedIndex : 0;
        if (j < source->GetMaterialCount())
            record.SetMaterialSlot(static_cast<uint16_t>(base + j), source->GetId(j));
    }
    groupCallback->enabled = true;
}

void MeshRenderer::ApplyMaterials() {
    if (materialGroup != nullptr)
        materialGroup->RebuildTechniques();
    // Walks the sub-meshes of the whole model, not just those of the segment added last, since a
    // change of the group can affect any slot.
    for (uint32_t i = 0; i < owner.GetSubMeshCount(); ++i) {
        SubMesh& record = *owner.GetSubMesh(i);
        const uint16_t slot = record.GetMaterialSlot();
        if (slot == SubMesh::kNoSlot) {
            if (record.GetDescription() != nullptr && record.GetDescription()->material != nullptr)
                record.SetMaterial(record.GetDescription()->material);
            continue;
        }
        render::IMaterial* material = materialGroup != nullptr ? materialGroup->GetMaterial(slot) : nullptr;
        if (material == nullptr) {
            common::LogError("invalid material in mtl slot!");
            // The record keeps the material it had, and the remaining records are still served.
            continue;
        }
        record.SetMaterial(material);
    }
}

void MeshRenderer::ClearMaterialGroup() {
    if (materialGroup == nullptr)
        return;
    // Records still hold their old slots here, so a notification during the clearing would look
    // them up in an emptied group and log an error for each.
    groupCallback->enabled = false;
    materialGroup->Clear();
    groupCallback->enabled = true;
}

void MeshRenderer::RebuildMaterialSlots() {
    ClearMaterialGroup();
    // Every slot is reset first, because AssignMaterialSlots skips segments without a group file
    // and indices out of range, and those records must not keep a number from the old order. If a
    // first segment with 3 materials is gone, the next one's base drops from 3 to 0 and its slot 4
    // becomes 1.
    for (uint32_t i = 0; i < owner.GetSubMeshCount(); ++i)
        owner.GetSubMesh(i)->SetMaterialSlot(SubMesh::kNoSlot, render::kUnsetMaterialId);
    for (const auto& segment : segments)
        AssignMaterialSlots(segment->GetSegment());
    ApplyMaterials();
}

render::IMaterial* MeshRenderer::GetSubMeshMaterial(uint32_t index) const {
    const SubMesh* record = owner.GetSubMesh(index);
    if (record == nullptr)
        return nullptr;
    // Mirrors ApplyMaterials: a record without a slot was given its material directly, so it is
    // asked for it.
    if (record->GetMaterialSlot() == SubMesh::kNoSlot || materialGroup == nullptr)
        return record->GetMaterial();
    return materialGroup->GetMaterial(record->GetMaterialSlot());
}

void MeshRenderer::SetShadowMacros(bool receive) {
    render::IMaterial* first =
        materialGroup != nullptr && materialGroup->GetMaterialCount() != 0 ? materialGroup->GetMaterial(0) : nullptr;
    // The first material stands for the whole group: if it does not declare the macro, none of the
    // three is touched.
    if (first == nullptr || !first->HasMacro("SHADOW_MAP_ENABLE"))
        return;
    render::IMaterialController* macros = materialGroup->GetController(0);
    if (macros == nullptr)
        return;
    const auto onOff = [](bool on) { return on ? "TRUE" : "FALSE"; };
    // Both the world's switch and the model's own wish are needed; either one off gives FALSE.
    macros->SetMacro("SHADOW_MAP_ENABLE", onOff(GetWorldSwitches().shadowMap && receive));
    const render::IShadowMapMgr* shadows = render::GetShadowMapMgr();
    // The soft and exponential variants are optional, so each is set only if declared, and a
    // missing shadow manager counts as off.
    if (first->HasMacro("SHADOW_MAP_ENABLE_SOFT"))
        macros->SetMacro("SHADOW_MAP_ENABLE_SOFT", onOff(shadows != nullptr && shadows->IsSoft()));
    if (first->HasMacro("SHADOW_MAP_ESM"))
        macros->SetMacro("SHADOW_MAP_ESM", onOff(shadows != nullptr && shadows->IsEsm()));
    // Run once after all the macros are set, so the techniques are rebuilt a single time for the
    // final combination.
    materialGroup->RebuildTechniques();
}

void MeshRenderer::SetOrderOverrideAll(bool flag) {
    // The value 0xD0 equals kEffectModelOrder, the order DrawAll gives effect models, so the two
    // should be changed together.
    for (uint32_t i = 0; i < owner.GetSubMeshCount(); ++i)
        owner.GetSubMesh(i)->SetRenderOrderOverride(flag ? 0 : 0xD0);
}

}  // namespace zubo::world
