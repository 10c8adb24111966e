#pragma once

#include <cstdint>

namespace zubo::render {

class RenderGeometry;

// Draws a render geometry on the device; a geometry without its own renderer is drawn by the
// standard one of the render methods.
class IGeometryRenderer {
public:
    virtual ~IGeometryRenderer() = default;
    virtual bool Draw(const RenderGeometry& geometry, uint32_t drawArgument) = 0;
};

}  // namespace zubo::render
