#pragma once

#include <vector>

#include "engine/gl/gl_context_params.h"

namespace zubo::gl {

// What one GLX frame-buffer configuration offers.
struct GlxConfigInfo {
    int colourBits;
    int depthBits;
    int stencilBits;
    int samples;  // 0 without sample buffers
    bool doubleBuffer;
};

// The configuration for params, lowering stencil, then depth to 24 and to 16 as a driver with
// fewer bits needs (each step logged); -1 when none fits.
int ChooseClassicConfig(const std::vector<GlxConfigInfo>& configs, const GLContextParams& params);
// With two or more samples asked for: a multisampled configuration of the asked bits, lowering the
// sample count one by one; -1 when none has two or more samples.
int ChooseSampledConfig(const std::vector<GlxConfigInfo>& configs, const GLContextParams& params);

}  // namespace zubo::gl
