#include "engine/mirel2d/mirel/renderer/batch_command.h"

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

}  // namespace mirel2d
