/*
 * Wraps a water technique's draw item as a render effect. The factory finds the technique, Create
 * begins the draw item, and PrepareContext lets the technique fill a view's context, then takes
 * the textures from the overrides again. The effect owns the item and its overrides until Release.
 */
#include "engine/render/water/water_render_effect.h"

#include "engine/render/ext/ext_technique_registry.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/scene_context.h"
#include "engine/render/water/i_water_technique.h"

namespace zubo::render {

WaterRenderEffect* WaterRenderEffect::Create(IWaterTechnique& technique) {
    RenderContext* item = technique.BeginDraw();
    return item != nullptr ? new WaterRenderEffect(technique, item) : nullptr;
}

WaterRenderEffect::WaterRenderEffect(IWaterTechnique& technique, RenderContext* item)
    : technique(technique), kind(technique.GetType()), item(item), textures(technique.BindTextures()) {
    item->SetOverrides(textures.get());
    item->GetDrawInputs().textures = textures->GetTextures();
}

WaterRenderEffect::~WaterRenderEffect() {
    // The overrides die after this body, so the item lets go of them before it is deleted.
    item->SetOverrides(nullptr);
    item->GetDrawInputs().textures.clear();
    RenderContext::Delete(item);
}

void WaterRenderEffect::PrepareContext(RenderContext& context, ISceneContext& scene) {
    auto* view = dynamic_cast<SceneContext*>(&scene);
    if (view != nullptr && view->GetCamera() != nullptr)
        technique.PrepareItem(context, *view);
    // The technique may have set the reflection and refraction images.
    if (RenderOverrides* overrides = context.GetOverrides())
        context.GetDrawInputs().textures = overrides->GetTextures();
}

IRenderEffect* WaterEffectFactory::CreateRenderEffect(uint32_t techniqueType, int32_t) {
    if (techniqueType != kExtTechSimpleWater && techniqueType != kExtTechAdvancedWater)
        return nullptr;
    // The fallback may return another kind than the one asked for, which is why the effect takes
    // its kind from the technique.
    IExtTechnique* found = renderer.GetExtTechnique(techniqueType, ExtTechniqueRegistry::kFallBack);
    auto* water = dynamic_cast<IWaterTechnique*>(found);
    return water != nullptr ? WaterRenderEffect::Create(*water) : nullptr;
}

}  // namespace zubo::render
