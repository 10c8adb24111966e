/*
 * Records what a batched draw needs in init and issues it later in execute. The atlas and program
 * state are held as plain pointers, so both must outlive the command's execution.
 */
#include "engine/mirel2d/mirel/renderer/batch_command.h"

#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"

namespace mirel2d {

void BatchCommand::init(float globalZOrder, GLProgramState* state, const BlendFunc& blend, TextureAtlas* atlas,
                        const Mat4& transform, uint32_t flags) {
    RenderCommand::init(globalZOrder, transform, flags);
    texture = atlas != nullptr ? atlas->getTexture() : nullptr;
    programState = state;
    blendType = blend;
    textureAtlas = atlas;
    modelView = transform;
}

void BatchCommand::execute() const {
    if (textureAtlas == nullptr) {
        return;
    }
    // Program and blend function are set before drawQuads, so the quads are drawn with this
    // command's state.
    if (programState != nullptr) {
        programState->applyGLProgram(modelView);
    }
    renderstate::blendFunc(blendType.src, blendType.dst);
    textureAtlas->drawQuads();
}

}  // namespace mirel2d
