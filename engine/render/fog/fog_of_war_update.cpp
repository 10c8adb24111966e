/*
 * Forwards each update to the manager, making the passes on demand and keeping them for later
 * frames.
 */
#include "engine/render/fog/fog_of_war_update.h"

#include "engine/render/fog/fog_of_war_mgr.h"
#include "engine/render/fog/fog_of_war_render_step.h"

namespace zubo::render {

FogOfWarUpdate::FogOfWarUpdate(IRenderer& renderer, FogOfWarMgr& manager) : renderer(renderer), manager(manager) {}

// Defined here, where FogOfWarRenderSteps is a complete type, as the unique_ptr needs to delete
// it.
FogOfWarUpdate::~FogOfWarUpdate() = default;

void FogOfWarUpdate::Update() {
    if (!manager.IsEnabled()) {
        return;
    }
    if (steps == nullptr) {
        steps = std::make_unique<FogOfWarRenderSteps>(renderer);
    }
    manager.Update(steps->Passes());
}

}  // namespace zubo::render
