/*
 * Keeps a copy of the last description set for each state group and maps it through the state
 * tables to a block for the device. The getters answer from these copies, never from the device.
 * Passing null is therefore the way to put a group back after other code has changed the device's
 * states.
 */
#include "engine/mirelui/zubo_mirel_render_states.h"

#include "engine/device/zubo_device.h"
#include "engine/fx/states.h"
#include "engine/mirelui/hal_state_tables.h"

namespace zubo::mirelui {

void ZuboMirelRenderStates::setDepthState(const mirel2d::hal::DepthStateDesc* desc) {
    if (desc != nullptr) {
        depth = *desc;
    }
    device.ApplyRenderStateBlock(*DepthStateBlock(depth));
}

void ZuboMirelRenderStates::setStencilState(const mirel2d::hal::StencilStateDesc* desc) {
    if (desc != nullptr) {
        stencil = *desc;
    }
    device.ApplyRenderStateBlock(*StencilStateBlock(stencil));
}

void ZuboMirelRenderStates::setBlendState(const mirel2d::hal::BlendStateDesc* desc) {
    if (desc != nullptr) {
        blend = *desc;
    }
    device.ApplyRenderStateBlock(*BlendStateBlock(blend));
}

void ZuboMirelRenderStates::setRasterState(const mirel2d::hal::RasterStateDesc* desc) {
    if (desc != nullptr) {
        raster = *desc;
    }
    device.ApplyRenderStateBlock(*RasterStateBlock(raster));
}

}  // namespace zubo::mirelui
