#pragma once

#include "engine/render/ext/ext_technique.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/water/i_water_technique.h"

namespace zubo::render {

class ITechnique;

// Water drawn with the renderer's simple technique and no images of its own: the kind devices that
// fail the advanced water's requirements fall back to.
class SimpleWaterTechnique final : public ExtTechnique, public IWaterTechnique {
public:
    static SimpleWaterTechnique& Instance();

    SimpleWaterTechnique();
    ~SimpleWaterTechnique() override;

    bool Init() override;
    void Uninit() override;

    IPlanarMirror* GetMirror(SceneContext&) override { return nullptr; }
    WaterScene* GetWaterScene(SceneContext&) override { return nullptr; }
    RenderContext* BeginDraw() override;
    std::unique_ptr<RenderOverrides> BindTextures() override;
    // An item without a material gets one of the kind's technique.
    void PrepareItem(RenderContext& item, SceneContext& key) override;

private:
    ITechnique* technique = nullptr;
    StatesPtr blend;
};

}  // namespace zubo::render
