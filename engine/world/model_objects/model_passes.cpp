// A model's extra techniques and the material side of its fades.
#include "engine/render/i_material.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_ext_technique.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

// Both bits live in extTechniqueFlags. Starting from 0, showing gives 4. Hiding after that gives
// 8, or 0 on a skeletal model with GPU skinning, which never gets the hidden bit.
constexpr uint32_t kTechniqueShown = 1u << 2;
constexpr uint32_t kTechniqueHidden = 1u << 3;

}  // namespace

void Model::ShowExtTechnique(uint32_t kind, bool show) {
    const uint32_t before = extTechniqueFlags;
    extTechniqueFlags = show ? extTechniqueFlags | kTechniqueShown : extTechniqueFlags & ~kTechniqueShown;
    renderer.EnablePass(kind, show);
    if (show)
        extTechniqueFlags &= ~kTechniqueHidden;
    else if (!(IsSkeletal() && renderer.IsGpuSkinning()))
        extTechniqueFlags |= kTechniqueHidden;
    // Refreshes only on a real change of the bits, so repeating the same call costs no refresh.
    if (extTechniqueFlags != before)
        Refresh();
}

ISfxPassTarget* Model::GetExtTechniqueTarget(uint32_t kind) { return GetExtTechnique(kind); }

// The controllers hand their values to the instances themselves; the drawn items take them again.
void Model::RefreshMaterials() { Refresh(); }

void Model::DrawExtraPasses(render::ISceneContext& queue) {
    if (!IsVisible() || !renderer.HasEnabledPass())
        return;
    renderer.DrawPasses(queue, DrawMatrix(), extPassLayer);
}

void Model::DrawBasketMemberExtraPasses(render::ISceneContext& queue) {
    if (!IsVisible() || !renderer.HasEnabledPass())
        return;
    renderer.DrawBasketMemberPasses(queue, DrawMatrix(), extPassLayer, GetDrawFlags());
}

// The model keeps ownership of the returned fade. Fades sit behind unique_ptr, so growing the
// vector later does not move those already handed out.
IFadeMaterial* Model::GetFadeMaterial(uint32_t subMesh) {
    if (subMesh >= subMeshes.size())
        return nullptr;
    // Grows to the full sub-mesh count at once, and the size so far is the next fade's index: with
    // 2 fades and 5 sub-meshes it adds indices 2, 3 and 4.
    while (fades.size() < subMeshes.size())
        fades.push_back(std::make_unique<SubMeshFade>(*this, static_cast<uint32_t>(fades.size())));
    return fades[subMesh].get();
}

// Looked up anew on each call and not stored, so a fade that finds no sub-mesh or no material
// reads as mode 0, reports no alpha and ignores writes.
render::IMaterial* Model::SubMeshFade::Material() const {
    const SubMesh* record = model.GetSubMesh(index);
    return record != nullptr ? record->GetMaterial() : nullptr;
}

int32_t Model::SubMeshFade::GetBlendMode() const {
    render::IMaterial* material = Material();
    return material != nullptr ? material->GetTransparentMode() : 0;
}

void Model::SubMeshFade::SetBlendMode(int32_t mode) {
    if (render::IMaterial* material = Material())
        material->SetTransparentMode(static_cast<uint8_t>(mode));
}

bool Model::SubMeshFade::GetAlpha(uint8_t& out) const {
    render::IMaterial* material = Material();
    return material != nullptr && material->FindAlpha(&out);
}

void Model::SubMeshFade::SetAlpha(uint8_t alpha) {
    if (render::IMaterial* material = Material())
        material->SetAlpha(alpha);
}

}  // namespace zubo::world
