/*
 * Draws glow or halo items as masks into a named post-process target. PrepareContext puts the
 * source's specular map under the mask name in the context's table, Render binds and clears the
 * target, and DrawItem copies the table into the variant, fills in a missing mask and draws. The
 * two kinds differ only in the type, texts, target, effect file and stage they pass to the shared
 * base. Without the target service or the named target nothing is drawn.
 */
#include "engine/render/ext/glow_technique.h"

#include "engine/device/device_records.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/ext_params.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/i_ext_targets.h"
#include "engine/render/ext_context.h"
#include "engine/render/i_material.h"
#include "engine/render/render_target.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

constexpr uint32_t kMaskDiffuseSlot = 1;
constexpr uint32_t kBoxMatrixFloats = 16;

const uint32_t& TexMaskKey() {
    static const uint32_t key = common::HashString("TexMask");
    return key;
}

}  // namespace

void BeginExtTarget(RenderTarget& target) {
    target.Apply();
    if (D3DDevice* owner = GetExtServices().owner) {
        owner->Clear(0, device::kClearColor | device::kClearDepth, 1.0f);
    }
}

MaskTechnique::MaskTechnique(uint32_t type, const char* name, const char* description, const char* target,
                             const char* effectFile, const char* stage)
    : VariantExtTechnique(type, name, description, effectFile, "TGlowMask", MaskBinding::SlotOneAndTexMask),
      targetName(target),
      stageName(stage) {}

bool MaskTechnique::PrepareContext(ExtContext& context, IMaterial* source) {
    if (context.param == nullptr) {
        return false;
    }
    static const uint32_t kSpecularMap = common::HashString("SpecularMap");
    // Copied even when missing: a source without a specular map puts null under TexMask, and
    // DrawItem uses the white texture when the variant has no mask.
    CopyMaterialTexture(*context.param, source, kSpecularMap, TexMaskKey(), false);
    return true;
}

void MaskTechnique::SetBoxMatrix(const float* matrix) {
    IExtTargets* targets = GetExtServices().targets;
    if (targets == nullptr) {
        return;
    }
    static const uint32_t kBoxMatrix = common::HashString("box_mat");
    for (int32_t pass = 0; pass < 2; ++pass) {
        // Either pass may lack a material; the other one still gets the matrix.
        if (IMaterial* material = targets->GetStageMaterial(stageName.c_str(), pass)) {
            material->SetFloatArray(kBoxMatrix, matrix, kBoxMatrixFloats, "box_mat");
        }
    }
}

void MaskTechnique::Render(SceneContext& view) {
    IExtTargets* targets = GetExtServices().targets;
    RenderTarget* target = targets != nullptr ? targets->FindTarget(targetName.c_str()) : nullptr;
    // Returning before the target is begun keeps BeginExtTarget and EndRender paired.
    if (target == nullptr) {
        return;
    }
    BeginExtTarget(*target);
    DrawItems(view);
    target->EndRender();
}

void MaskTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    IMaterial* variant = UseVariant(method, item);
    if (variant == nullptr) {
        return;
    }
    CopyParamsInto(variant, item.table);
    if (item.context.param != nullptr) {
        // Tested after the table copy above, so a mask that came with the item's table is kept.
        if (variant->GetTexture(TexMaskKey()) == nullptr) {
            variant->SetTexture(TexMaskKey(), GetWhiteTexture(), "TexMask");
        }
        IMaterial* source = item.context.material;
        // Set even when null, so the slot does not keep a texture from an earlier use of the
        // variant.
        variant->SetTexture(kMaskDiffuseSlot, source != nullptr ? source->GetTexture(kMaskDiffuseSlot) : nullptr,
                            nullptr);
    }
    method.ApplyMaterial(variant);
    DrawGeometry(method, item, ItemStates(item), 0);
}

GlowTechnique& GlowTechnique::Instance() {
    static GlowTechnique kind;
    return kind;
}

GlowTechnique::GlowTechnique()
    : MaskTechnique(kExtTechGlow, "<Glow>", "辉光", "GlowTarget1", "common/pipeline/glow.fx", "glow") {}

HaloTechnique& HaloTechnique::Instance() {
    static HaloTechnique kind;
    return kind;
}

HaloTechnique::HaloTechnique()
    : MaskTechnique(kExtTechHalo, "<Halo>", "光晕", "HaloTarget1", "common/pipeline/halo.fx", "halo") {}

}  // namespace zubo::render
