#pragma once

#include "engine/math3d/color.h"
#include "engine/render/i_render_view.h"

namespace zubo::world {

// The scene's main view as its context's steps see it: the colour the step's target is cleared to.
class SceneMainView final : public render::IRenderView {
public:
    void SetBackgroundColor(uint32_t argb) { background = math3d::Color32(argb); }
    const math3d::Color32* GetBackgroundColor() override { return &background; }

private:
    math3d::Color32 background;
};

}  // namespace zubo::world
