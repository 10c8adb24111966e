#pragma once

#include <cstdint>
#include <span>

#include "engine/material/technique_render_method.h"

namespace zubo::render {

class RenderContext;

// Draws items with the technique manager's debug technique for their debug kind (or their own
// technique without one): states, view and transform semantics and the material only.
class DebugShaderRenderMethod final : public TechniqueRenderMethod {
public:
    static DebugShaderRenderMethod& Instance();

    void Draw(RenderContext& item) override;
    void DrawItem(RenderContext& item, std::span<const uint32_t> passes) override;
    // Queues are not drawn with debug techniques.
    void DrawQueues(const QueueMap&, uint32_t, uint32_t) override {}
};

}  // namespace zubo::render
