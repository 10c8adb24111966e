#pragma once

#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "tests/engine/world/render_stand_in.h"

namespace zubo::world::testing {

// The renderer as the scene's drawn objects meet it: real pooled draw items and texture lists.
class DrawItemRenderer : public RenderStandIn {
public:
    render::RenderContext* CreateRenderContext() override {
        ++itemsMade;
        return render::RenderContext::New();
    }
    bool ReleaseRenderContext(render::RenderContext* item) override {
        ++itemsReleased;
        return render::RenderContext::Delete(item);
    }
    render::RenderOverrides* CreateOverrides() override { return new render::RenderOverrides(); }
    void DestroyOverrides(render::RenderOverrides* overrides) override { delete overrides; }

    int itemsMade = 0;
    int itemsReleased = 0;
};

}  // namespace zubo::world::testing
