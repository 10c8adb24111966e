/*
 * Draws an item with a debug technique in place of its full material setup. Draw picks the
 * technique, applies the item's states, fills the semantics and material parameters, and then runs
 * the passes. The inherited current technique carries the choice between these steps and is
 * cleared at the end, so draws on the one instance must not overlap.
 */
#include "engine/material/debug_shader_render_method.h"

#include "engine/device/zubo_device.h"
#include "engine/material/draw_item_states.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/material_param_set.h"
#include "engine/material/normal_renderer.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"

namespace zubo::render {
namespace {

constexpr int32_t kTextureDebugMode = 5;
constexpr uint32_t kDebugKindTexture = 1;

}  // namespace

DebugShaderRenderMethod& DebugShaderRenderMethod::Instance() {
    static DebugShaderRenderMethod method;
    return method;
}

void DebugShaderRenderMethod::Draw(RenderContext& item) {
    IDrawHost* host = IDrawHost::Get();
    if (host == nullptr) {
        return;
    }
    const DrawInputs& inputs = item.GetDrawInputs();
    current = AsEffectTechnique(host->GetDebugTechnique(inputs.debugKind));
    if (current == nullptr) {
        current = AsEffectTechnique(item.GetTechnique());
    }
    // Neither a debug technique nor one of the item's own: the item is skipped before any device
    // state changes.
    if (current == nullptr) {
        return;
    }
    ApplyContextStates(host->GetDevice(), item);
    if (!inputs.textures.empty()) {
        current->BindUnsampledTextures(inputs.textures);
    }
    current->SetViewSemantics();
    if (current->UsesTransformSemantics()) {
        // The item's own camera wins over the host's current one.
        ICameraBase* camera = inputs.camera != nullptr ? inputs.camera : host->GetCurrentCamera();
        WriteCameraAndTransforms(camera, inputs.viewSpace, inputs.cameraW, item.GetWorldMatrix().data(),
                                 item.GetPreviousWorldMatrix().data(), inputs.submeshBounds, false);
    }
    if (IMaterial* material = item.GetMaterial()) {
        // Texture mode shows the material's texture 1 as the diffuse map. Without that texture the
        // material's default parameter set is used, if it offers one.
        if (host->GetShaderDebugMode() == kTextureDebugMode && inputs.debugKind == kDebugKindTexture) {
            if (ITexture* texture = material->GetTexture(1)) {
                current->SetTextureSemantic(semantic::kDiffuseMap, texture, false);
            } else if (auto* source = dynamic_cast<IMaterialParamSource*>(material)) {
                current->ApplyMaterialParams(source->GetDefaultSet(), nullptr, true);
            }
        } else {
            current->ApplyMaterial(material);
        }
    }
    DrawEveryPass(item.GetGeometry(), GeometryRendererOf(item), item.GetParam());
    // The instance outlives the item, so it must not keep a pointer to its technique.
    current = nullptr;
}

// The pass list is ignored: every pass is drawn.
void DebugShaderRenderMethod::DrawItem(RenderContext& item, std::span<const uint32_t> /*passes*/) { Draw(item); }

}  // namespace zubo::render
