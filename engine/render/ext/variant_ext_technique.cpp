/*
 * Provides the common frame for effect kinds that redraw scene items with their own shader. Init
 * loads the variant cache, clones the technique's parameter table as the base table and, for kinds
 * with a mask, binds a white texture in it. DrawItems then builds an ExtItem for each matching
 * context and passes it to the subclass's DrawItem, which uses UseVariant, ApplyEnvironment and
 * DrawGeometry in turn as needed. Init has to succeed first, since DrawItems draws nothing before
 * that.
 */
#include "engine/render/ext/variant_ext_technique.h"

#include <cstring>
#include <utility>

#include "engine/material/effect_technique.h"
#include "engine/material/param_table.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext_context.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/light_usage.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/render/scene_context.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::render {
namespace {

constexpr uint32_t kWhiteSize = 2;
constexpr uint32_t kMaskSemanticSlot = 1;

}  // namespace

// Null when there is no current effect method or it is of another class; DrawItems then leaves the
// view undrawn.
TechniqueRenderMethod* GetTechniqueMethod() {
    return dynamic_cast<TechniqueRenderMethod*>(RenderMethodEffect::GetEffect());
}

VariantExtTechnique::VariantExtTechnique(uint32_t type, const char* name, const char* description,
                                         std::string effectFile, std::string techniqueName, MaskBinding mask)
    : ExtTechnique(type, name, description),
      effectFile(std::move(effectFile)),
      techniqueName(std::move(techniqueName)),
      mask(mask) {}

// The call is qualified because virtual dispatch in a destructor does not reach derived classes.
// Running it after an earlier Uninit is harmless, as the pointers are already null.
VariantExtTechnique::~VariantExtTechnique() { VariantExtTechnique::Uninit(); }

bool VariantExtTechnique::LoadCache(const char* file, const char* technique) {
    IRenderer* renderer = GetExtServices().renderer;
    if (renderer == nullptr) {
        return false;
    }
    // The new cache is loaded in full before it replaces the old one, so a failed reload keeps the
    // working shader.
    auto made = std::make_unique<TechniqueVariantCache>(*renderer);
    if (!made->Init(file, technique)) {
        return false;
    }
    cache = std::move(made);
    return true;
}

void VariantExtTechnique::ResetCache(const char* file, const char* technique) {
    // A null or empty path returns to the effect given at construction, and the technique argument
    // is then ignored. The stored names are never overwritten, which is what makes this return
    // possible.
    if (file == nullptr || file[0] == '\0') {
        LoadCache(effectFile.c_str(), techniqueName.c_str());
    } else {
        LoadCache(file, technique);
    }
}

bool VariantExtTechnique::Init() {
    if (IsInitialised()) {
        return true;
    }
    if (!LoadCache(effectFile.c_str(), techniqueName.c_str())) {
        return false;
    }
    // The cache is loaded at this point, so its technique is not null. Cloning keeps later writes
    // to the base table out of the technique's own table.
    ParamTable* table = cache->GetTechnique()->GetParamTable();
    SetBaseTable(table != nullptr ? table->Clone() : nullptr);
    // Must follow SetBaseTable, because the white texture is bound into that table.
    if (mask != MaskBinding::None) {
        MakeWhiteTexture();
    }
    SetInitialised(true);
    return true;
}

void VariantExtTechnique::MakeWhiteTexture() {
    IRenderer* renderer = GetExtServices().renderer;
    white = renderer->CreateEmptyTexture("ext_white", kWhiteSize, kWhiteSize, image::PixelFormat::A8R8G8B8.value, false,
                                         1, 0, 0);
    if (white == nullptr) {
        return;
    }
    void* texels = nullptr;
    uint32_t pitch = 0;
    if (white->Lock(&texels, &pitch, false, 0, 0, nullptr, 0)) {
        for (uint32_t row = 0; row < kWhiteSize; ++row) {
            // Rows are located by pitch, which may exceed the 8 bytes that two four-byte texels
            // need; only those 8 bytes are filled. All bits set gives opaque white.
            std::memset(static_cast<uint8_t*>(texels) + row * pitch, 0xFF, kWhiteSize * 4);
        }
        white->Unlock(0, 0);
    }
    ParamTable* table = GetBaseTable();
    if (table == nullptr) {
        return;
    }
    if (mask == MaskBinding::TexDiffuse) {
        static const uint32_t kTexDiffuse = common::HashString("TexDiffuse");
        table->SetTexture(kTexDiffuse, white);
    } else {
        // The mask is bound by semantic slot as well as by name, so an effect can declare it
        // either way.
        static const uint32_t kTexMask = common::HashString("TexMask");
        table->SetTextureBySemantic(kMaskSemanticSlot, white);
        table->SetTexture(kTexMask, white);
    }
}

void VariantExtTechnique::Uninit() {
    if (white != nullptr) {
        white->Release();
        white = nullptr;
    }
    SetBaseTable(nullptr);
    cache.reset();
    SetInitialised(false);
}

void VariantExtTechnique::DrawItems(SceneContext& view, ICameraBase* camera) {
    const std::vector<ExtContext*>* contexts = view.GetExtContexts(GetType());
    TechniqueRenderMethod* method = GetTechniqueMethod();
    // The view needs a camera of its own even when the caller passes another one.
    if (contexts == nullptr || contexts->empty() || view.GetCamera() == nullptr || !IsInitialised() ||
        method == nullptr) {
        return;
    }
    method->Begin();
    for (ExtContext* context : *contexts) {
        // Contexts of other view layers stay in the list and are passed over here; one without a
        // render context has no geometry to draw.
        if (context->viewLayer != view.GetViewLayer() || context->renderContext == nullptr) {
            continue;
        }
        // Items without parameters of their own share the base table, so what a DrawItem writes
        // there is still present for the next such item.
        ExtItem item{view, *context, context->param != nullptr ? context->param : GetBaseTable(), {}, {}};
        // The instance type comes from the item's own technique, not from this kind's effect, so
        // that the variant matches how the item's instances are laid out.
        ITechnique* own = context->material != nullptr ? context->material->GetTechnique() : nullptr;
        item.variant = MakeVariantRecord(context->matrix.data(), context->renderContext->GetDrawInputs(), own);
        item.draw.world = item.variant.world;
        item.draw.camera = camera != nullptr ? camera : view.GetCamera();
        item.draw.bones = item.variant.bones;
        item.draw.boneFloatCount = item.variant.boneFloatCount;
        // An item the skin cache skinned is drawn from the cache here too.
        item.draw.renderer = context->renderContext->GetDrawInputs().geometryRenderer;
        DrawItem(*method, item);
    }
}

// Returns null when the item cannot be drawn now: no cache, no variant, a technique that is still
// a placeholder, or one the method did not take up. Callers skip the item, and the lookup runs
// again at the next draw.
IMaterial* VariantExtTechnique::UseVariant(TechniqueRenderMethod& method, ExtItem& item) {
    IMaterial* variant = cache != nullptr ? cache->GetMaterial(item.context.material, item.variant) : nullptr;
    ITechnique* technique = variant != nullptr ? variant->GetTechnique() : nullptr;
    if (!IsTechniqueReady(technique)) {
        return nullptr;
    }
    method.SetTechnique(technique);
    return method.GetTechnique() != nullptr ? variant : nullptr;
}

void VariantExtTechnique::DrawGeometry(TechniqueRenderMethod& method, ExtItem& item, const fx::States* block,
                                       uint32_t stencilRef) {
    method.DrawGeometryWithStates(item.context.renderContext->GetGeometry(), item.draw, item.context.material, block,
                                  stencilRef, nullptr, 0.0f);
}

// The pointer is borrowed from the item's render context and is not to be kept past the draw.
const fx::States* VariantExtTechnique::ItemStates(const ExtItem& item) {
    return item.context.renderContext->GetStates(kRasterSlot).get();
}

bool VariantExtTechnique::ApplyEnvironment(ITechnique* technique, SceneContext& view) {
    // Light semantics exist only on effect techniques; for another kind the failure is logged and
    // false returned. The shadow and pre-pass items ignore that result and go on to draw.
    EffectTechnique* effect = AsEffectTechnique(technique);
    if (effect == nullptr) {
        common::LogError("Plane Shadow ERROR: ApplyEnvInfoPost Failed.");
        return false;
    }
    LightUsage& lights = view.GetLights();
    EffectTechnique::LightList list;
    for (uint32_t index = 0; index < lights.GetCount(); ++index) {
        list.push_back(lights.Get(index));
    }
    // Called for an empty list too, so a view without lights still passes its own, empty set to
    // the effect.
    effect->SetLightSemantics(list);
    return true;
}

}  // namespace zubo::render
