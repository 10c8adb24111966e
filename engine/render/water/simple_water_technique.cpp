/*
 * Draws water as plain alpha-blended items, without mirrors or water scenes. Init creates one
 * shared technique; BeginDraw sets an item's queue and states, and PrepareItem later adds a
 * material made from that technique where the item has none.
 */
#include "engine/render/water/simple_water_technique.h"

#include "engine/render/ext/ext_services.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"

namespace zubo::render {
namespace {

// The renderer's simple technique blending the diffuse colour with the texture.
constexpr int32_t kSimpleScreenMode = 0;
constexpr int32_t kSimpleBlendMode = 9;
constexpr uint32_t kCullMode = 2;

}  // namespace

SimpleWaterTechnique& SimpleWaterTechnique::Instance() {
    static SimpleWaterTechnique kind;
    return kind;
}

SimpleWaterTechnique::SimpleWaterTechnique()
    : ExtTechnique(kExtTechSimpleWater, "<SimpleWater>", "简单水"),
      blend(RenderStateCache::Instance().GetBlendPreset(BlendPreset::Alpha, true)) {}

SimpleWaterTechnique::~SimpleWaterTechnique() { Uninit(); }

bool SimpleWaterTechnique::Init() {
    if (IsInitialised()) {
        return true;
    }
    // A missing renderer and a failed creation both leave technique null, so Init can be tried
    // again.
    IRenderer* renderer = GetExtServices().renderer;
    technique = renderer != nullptr ? renderer->CreateSimpleTechnique(kSimpleScreenMode, kSimpleBlendMode) : nullptr;
    if (technique == nullptr) {
        return false;
    }
    technique->SetName("simple_water_tech");
    SetInitialised(true);
    return true;
}

// Also run by the destructor; the null check lets it follow a failed Init or an earlier Uninit.
void SimpleWaterTechnique::Uninit() {
    if (technique != nullptr) {
        technique->Release();
        technique = nullptr;
    }
    SetInitialised(false);
}

RenderContext* SimpleWaterTechnique::BeginDraw() {
    RenderContext* item = RenderContext::New();
    if (item == nullptr) {
        return nullptr;
    }
    item->SetQueueId(kWaterQueue);
    item->SetStates(kBlendSlot, blend);
    item->SetPrimaryStates(kCullMode, false);
    return item;
}

// Empty rather than null, so callers can treat both kinds of water alike.
std::unique_ptr<RenderOverrides> SimpleWaterTechnique::BindTextures() { return std::make_unique<RenderOverrides>(); }

void SimpleWaterTechnique::PrepareItem(RenderContext& item, SceneContext&) {
    IRenderer* renderer = GetExtServices().renderer;
    // A material set by the caller is kept. Before a successful Init there is no technique, and
    // the item stays without one.
    if (item.GetMaterial() != nullptr || technique == nullptr || renderer == nullptr) {
        return;
    }
    if (IMaterial* material = renderer->CreateMaterialFromTechnique(technique)) {
        // The local reference is released once the item has been handed the material.
        item.SetMaterial(material);
        material->Release();
    }
}

}  // namespace zubo::render
