/*
 * Keeps a pooled render context in step with a record's material, macro set and draw order.
 * SetMaterial moves the recorded macros from the old material to the new one, hands the material
 * to the context and can raise the render layer. The layer, override and bias setters end in
 * UpdateRenderOrder, which folds their values and the transparency into the context's queue id.
 */
#include "engine/world/model/sub_mesh.h"

#include <algorithm>
#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/clothing_data_provider.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/octree.h"

namespace zubo::world {
namespace {

// Layers drawn after the others keep their order above these floors.
uint8_t LayerFloor(uint32_t layer) {
    switch (layer) {
        case 4:
            return 72;
        case 6:
            return 89;
        default:
            return 0;
    }
}

// The layer the renderer gives the material's technique; 0 without a renderer.
uint32_t MaterialLayer(render::IMaterial* material) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    return renderer != nullptr ? renderer->GetMaterialRenderLayer(material) : 0;
}

}  // namespace

SubMesh::SubMesh() : context(render::RenderContext::New()) {}

SubMesh::~SubMesh() {
    // The old material loses its macros while the set still holds their keys, and the context must
    // still exist to be given null, so this runs before the clearing and the deletion.
    SetMaterial(nullptr);
    macros.clear();
    render::RenderContext::Delete(context);
}

void SubMesh::SetOctree(std::unique_ptr<Octree<uint32_t, 32>> tree) { octree = std::move(tree); }

void SubMesh::Bind(MeshSegment* owner, uint16_t index, const SubMeshDesc* desc, const char* recordName) {
    segment = owner;
    number = index;
    description = desc;
    name = recordName;
}

void SubMesh::SwitchMacros(const char* value) {
    if (material == nullptr)
        return;
    bool changed = false;
    for (const std::string& key : macros) {
        if (!material->HasMacro(key.c_str()))
            continue;
        const char* current = material->GetMacro(key.c_str());
        // Keys already at the value are skipped, so repeating a switch causes no rebuild; a null
        // answer counts as different.
        if (current != nullptr && std::strcmp(current, value) == 0)
            continue;
        material->SetMacro(key.c_str(), value);
        changed = true;
    }
    if (changed)
        material->RebuildTechniques();
}

void SubMesh::SetMaterial(render::IMaterial* newMaterial) {
    if (material != nullptr) {
        SwitchMacros("FALSE");
        material->Release();
        material = nullptr;
    }
    context->SetMaterial(newMaterial);
    if (newMaterial == nullptr)
        return;
    newMaterial->AddRef();
    material = newMaterial;
    SwitchMacros("TRUE");
    // The layer never falls here: a record at layer 6 given a layer 4 material stays at 6 until
    // SetRenderLayer or ClassifyMaterial lowers it.
    renderLayer = std::max(MaterialLayer(newMaterial), renderLayer);
    UpdateRenderOrder(false);
}

void SubMesh::SetRenderLayer(uint32_t layer) {
    renderLayer = layer;
    UpdateRenderOrder(false);
}

void SubMesh::ClassifyMaterial() {
    renderLayer = material != nullptr ? MaterialLayer(material) : 0;
    UpdateRenderOrder(false);
}

math3d::BoundingBox SubMesh::TransformBounds(const Matrix& matrix) const {
    if (description == nullptr)
        return math3d::BoundingBox();
    math3d::BoundingBox box = math3d::BoundingBox::FromCenter(
        Vector3(description->center[0], description->center[1], description->center[2]),
        Vector3(description->halfExtents[0], description->halfExtents[1], description->halfExtents[2]));
    box.Transform(matrix);
    return box;
}

ClothHolder& SubMesh::MakeClothHolder() {
    if (clothHolder == nullptr)
        clothHolder = std::make_unique<ClothHolder>();
    return *clothHolder;
}

void SubMesh::SetRenderOrderOverride(uint8_t order) {
    orderOverride = order;
    UpdateRenderOrder(false);
}

void SubMesh::SetRenderOrderBias(uint8_t bias) {
    orderBias = bias;
    UpdateRenderOrder(false);
}

void SubMesh::UpdateRenderOrder(bool force) {
    uint8_t base = orderOverride;
    if (base == 0) {
        if (IsTransparent())
            base = kTransparentOrder;
        else
            base = material != nullptr && material->GetTransparentMode() == kAlphaTestMode ? kAlphaTestOrder
                                                                                           : kOpaqueOrder;
    }
    // Force beats even an override but is not stored, so the next call with false drops it.
    if (force)
        base = kForcedOrder;
    // The floor applies before the bias: an opaque record in layer 4 with bias 3 gives max(72, 48)
    // + 3 = 75. The sum is cut to eight bits, so a bias of 255 acts as minus one: 48 + 255 = 303
    // becomes 47.
    context->SetQueueId(static_cast<uint8_t>(std::max(LayerFloor(renderLayer), base) + orderBias));
}

uint8_t SubMesh::GetRenderOrder() const { return context->GetQueueId(); }

bool SubMesh::SetShadowMode(bool on) {
    const uint32_t mode = on ? kShadowOn : kShadowOff;
    // The mode starts unset, so the first call answers true for on and off alike.
    if (mode == shadowMode)
        return false;
    shadowMode = mode;
    return true;
}

bool SubMesh::SetSkinConst(const float* constants, uint32_t count) {
    if (constants != nullptr && count > kMaxSkinConstants) {
        common::LogWarning("[SubMesh::SetSkinConst] count:%d out of range.", count);
        return false;
    }
    render::DrawInputs& inputs = context->GetDrawInputs();
    inputs.bones = constants;
    // The count is in groups of four floats, so 256 constants are 1024 floats.
    inputs.boneFloatCount = count * 4;
    return true;
}

bool SubMesh::IsTransparent() const { return transparent || (material != nullptr && !material->IsOpaque()); }

void SubMesh::AddMaterialMacro(const char* key) {
    // A new key is recorded even without a material, and a later SetMaterial switches it on.
    if (key == nullptr || !macros.emplace(key).second)
        return;
    SwitchMacros("TRUE");
}

void SubMesh::RemoveMaterialMacro(const char* key) {
    auto found = key != nullptr ? macros.find(key) : macros.end();
    if (found == macros.end())
        return;
    // Only this key is turned off; SwitchMacros would turn off the whole set.
    if (material != nullptr && material->HasMacro(key)) {
        material->SetMacro(key, "FALSE");
        material->RebuildTechniques();
    }
    macros.erase(found);
}

}  // namespace zubo::world
