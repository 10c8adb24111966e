#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

class Director;
class GLProgramState;
class IRenderer;

// One stencil clipping of a subtree, as the clipping nodes and the clipping layouts draw it: a
// render group holding the layer's set-up, a quad over the visible area that clears the layer's
// bit (sets it, inverted), the shape that sets it (clears it), and the content, which then draws
// only where this layer and every enclosing one allow. The layers are the shared StencilLayers.
class StencilClip {
public:
    StencilClip();
    StencilClip(const StencilClip&) = delete;
    StencilClip& operator=(const StencilClip&) = delete;

    // Before the shape: the group, the set-up and the clear quad.
    void queueBeforeShape(IRenderer* renderer, float globalZOrder, GLProgramState* programState,
                          const Director* director);
    // Between the shape and the content.
    void queueAfterShape(IRenderer* renderer, float globalZOrder);
    // After the content: the restoring step, and the group ends.
    void queueAfterContent(IRenderer* renderer, float globalZOrder);

    // The steps the renderer runs in command order.
    void onBeforeVisit();
    void onAfterClear();
    void onAfterDrawShape();
    void onAfterVisit();

    bool inverted = false;

private:
    // False for a clip nested too deep to get a layer.
    bool layered = false;
    uint32_t mask = 0;
    uint32_t maskAndBelow = 0;
    hal::DepthStateDesc savedDepth;
    hal::StencilStateDesc savedStencil;
    V3F_C4B_T2F_Quad clearQuad;
    GroupSlot group;
    CustomCommand beforeVisitCommand;
    CustomCommand afterClearCommand;
    CustomCommand afterShapeCommand;
    CustomCommand afterVisitCommand;
    QuadCommand clearQuadCommand;
};

}  // namespace mirel2d
