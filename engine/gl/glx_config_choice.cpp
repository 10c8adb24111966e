/*
 * Picks an index into a list of frame-buffer configurations by calling Find with weaker and weaker
 * demands. The bits asked for are minimums and the first match wins, so list order decides between
 * configurations that qualify.
 */
#include "engine/gl/glx_config_choice.h"

#include "engine/gl/gl_log.h"

namespace zubo::gl {

namespace {

int Find(const std::vector<GlxConfigInfo>& configs, int colour, int depth, int stencil, int samples) {
    for (size_t i = 0; i < configs.size(); ++i) {
        const GlxConfigInfo& c = configs[i];
        if (c.doubleBuffer && c.colourBits >= colour && c.depthBits >= depth && c.stencilBits >= stencil &&
            c.samples >= samples) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

int ChooseClassicConfig(const std::vector<GlxConfigInfo>& configs, const GLContextParams& params) {
    int depth = params.depthBits;
    int stencil = params.stencilBits;
    int found = Find(configs, params.colourBits, depth, stencil, 0);
    // Each lowering carries over to the later searches. Asked for depth 32 and stencil 8 with a
    // 24/8 configuration on offer, the search fails at 32/8 and 32/0, then succeeds at 24/0 and
    // returns that 24/8 configuration, since more bits than asked still match.
    if (found < 0 && stencil > 0) {
        GLogWarning("Cannot create a GL device with stencil buffer, disabling stencil shadows.");
        stencil = 0;
        found = Find(configs, params.colourBits, depth, stencil, 0);
    }
    if (found < 0 && depth > 24) {
        depth = 24;
        GLogWarning("Cannot create a GL device context with depth buffer bits %u.Will try 24 bit", depth);
        found = Find(configs, params.colourBits, depth, stencil, 0);
    }
    if (found < 0 && depth > 16) {
        depth = 16;
        GLogWarning("Cannot create a GL device context with depth buffer bits %u.Will try 16 bit", depth);
        found = Find(configs, params.colourBits, depth, stencil, 0);
    }
    if (found < 0) {
        GLogError("Cannot create a GL device context.No suitable format for temporary window.");
    }
    return found;
}

int ChooseSampledConfig(const std::vector<GlxConfigInfo>& configs, const GLContextParams& params) {
    // Stops at 2, so a request for 0 or 1 skips the loop and gives -1.
    for (int samples = params.samples; samples >= 2; --samples) {
        const int found = Find(configs, params.colourBits, params.depthBits, params.stencilBits, samples);
        if (found >= 0) {
            return found;
        }
    }
    return -1;
}

}  // namespace zubo::gl
