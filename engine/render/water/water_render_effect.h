#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/i_render_effect.h"

namespace zubo::render {

class IRenderer;
class IWaterTechnique;

// One water surface drawn through a water technique: the technique's draw item and water textures, the
// item prepared by the technique for each view before it joins the queue.
class WaterRenderEffect final : public IRenderEffect {
public:
    // Null when the technique makes no draw item.
    static WaterRenderEffect* Create(IWaterTechnique& technique);

    uint32_t GetKind() const override { return kind; }
    RenderContext* GetRenderContext() override { return item; }
    RenderOverrides* GetTextures() override { return textures.get(); }
    // Only for views that are scene contexts with a camera: the technique reads the view's camera.
    void PrepareContext(RenderContext& context, ISceneContext& scene) override;
    void Release() override { delete this; }

private:
    WaterRenderEffect(IWaterTechnique& technique, RenderContext* item);
    ~WaterRenderEffect();

    IWaterTechnique& technique;
    uint32_t kind;
    RenderContext* item;
    std::unique_ptr<RenderOverrides> textures;
};

// The renderer's effects: the water kinds by the renderer's extension lookup (a device that fails the
// advanced water gets the simple one), nothing for other types.
class WaterEffectFactory final : public IRenderEffectFactory {
public:
    explicit WaterEffectFactory(IRenderer& renderer) : renderer(renderer) {}

    // The flag is what the effect's users pass (the chunks pass 1); the water effects read none.
    IRenderEffect* CreateRenderEffect(uint32_t techniqueType, int32_t flag) override;

private:
    IRenderer& renderer;
};

}  // namespace zubo::render
