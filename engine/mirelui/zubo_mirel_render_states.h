#pragma once

#include "engine/mirel2d/mirel/renderer/hal_render_states.h"

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::mirelui {

// The toolkit's four state groups, each applied to the device through the state tables whenever it
// is set; null applies the stored group again.
class ZuboMirelRenderStates final : public mirel2d::hal::RenderStates {
public:
    explicit ZuboMirelRenderStates(device::ZuboDevice& device) : device(device) {}

    void setDepthState(const mirel2d::hal::DepthStateDesc* desc) override;
    void setStencilState(const mirel2d::hal::StencilStateDesc* desc) override;
    void setBlendState(const mirel2d::hal::BlendStateDesc* desc) override;
    void setRasterState(const mirel2d::hal::RasterStateDesc* desc) override;
    mirel2d::hal::DepthStateDesc getDepthState() const override { return depth; }
    mirel2d::hal::StencilStateDesc getStencilState() const override { return stencil; }
    mirel2d::hal::BlendStateDesc getBlendState() const override { return blend; }
    mirel2d::hal::RasterStateDesc getRasterState() const override { return raster; }

private:
    device::ZuboDevice& device;
    mirel2d::hal::DepthStateDesc depth;
    mirel2d::hal::StencilStateDesc stencil;
    mirel2d::hal::BlendStateDesc blend;
    mirel2d::hal::RasterStateDesc raster;
};

}  // namespace zubo::mirelui
