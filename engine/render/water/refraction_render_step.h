#pragma once

#include "engine/render/render_step.h"

namespace zubo::render {

class IMirrorServices;

// Draws every queue of its scene context, in queue order, into the target bound before.
class RefractionRenderStep final : public RenderStep {
public:
    explicit RefractionRenderStep(IMirrorServices& services) : services(services) {}
    void Draw();

private:
    IMirrorServices& services;
};

}  // namespace zubo::render
