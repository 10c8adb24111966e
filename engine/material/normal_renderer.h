#pragma once

#include <cstdint>

#include "engine/render/i_geometry_renderer.h"

namespace zubo::render {

class RenderContext;

// The standard geometry renderer: draws a geometry through its source by the source's kind (0 a
// vertex buffer range by range, 1 a vertex pool and 2 the dynamic pool over the word list).
class NormalRenderer final : public IGeometryRenderer {
public:
    static NormalRenderer& Instance();
    bool Draw(const RenderGeometry& geometry, uint32_t drawArgument) override;
};

// The item's own geometry renderer, or the standard one when it has none.
IGeometryRenderer& GeometryRendererOf(const RenderContext& item);

}  // namespace zubo::render
