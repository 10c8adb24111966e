#pragma once

#include <memory>

#include "engine/render/i_fog_of_war_update.h"

namespace zubo::render {

class FogOfWarMgr;
class FogOfWarRenderSteps;
class IRenderer;

// The renderer's fog of war, updated once a frame by its main scene: while the manager is enabled its
// copy, blur and blend passes are loaded through the renderer on first use, then the manager runs them.
class FogOfWarUpdate final : public IFogOfWarUpdate {
public:
    FogOfWarUpdate(IRenderer& renderer, FogOfWarMgr& manager);
    ~FogOfWarUpdate();
    FogOfWarUpdate(const FogOfWarUpdate&) = delete;
    FogOfWarUpdate& operator=(const FogOfWarUpdate&) = delete;

    void Update() override;
    // Null until the first update of an enabled manager.
    FogOfWarRenderSteps* GetSteps() const { return steps.get(); }

private:
    IRenderer& renderer;
    FogOfWarMgr& manager;
    std::unique_ptr<FogOfWarRenderSteps> steps;
};

}  // namespace zubo::render
