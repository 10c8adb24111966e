/*
 * Records a command's sort order and 3D flag. The director's camera is asked for a depth only when
 * the flag is set; otherwise the depth is 0.
 */
#include "engine/mirel2d/mirel/renderer/render_command.h"

#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d {

void RenderCommand::init(float globalZOrder, const Mat4& modelView, uint32_t flags) {
    globalOrder = globalZOrder;
    is3d = (flags & kFlagRenderAs3D) != 0;
    depth = is3d ? cameraDepthOf(modelView) : 0.0f;
}

}  // namespace mirel2d
