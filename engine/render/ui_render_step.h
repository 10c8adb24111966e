#pragma once

#include "engine/render/render_step.h"

namespace zubo::render {

// The UI's step: applies its render operations and draws the UI queues 0xE0 to 0xF0. Its queues
// are not prepared, so they keep insertion order.
class UIRenderStep : public RenderStep {
public:
    void Render(D3DDevice& owner) override;
};

}  // namespace zubo::render
