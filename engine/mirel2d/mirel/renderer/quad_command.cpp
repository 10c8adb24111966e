/*
 * Prepares quads for the queue: the base init records the sort data, then the quad pointer, count
 * and model-view are stored and the material is set last. The overload for a single texture wraps
 * it as texture units and forwards to the other.
 */
#include "engine/mirel2d/mirel/renderer/quad_command.h"

namespace mirel2d {

void QuadCommand::init(float globalZOrder, const TextureUnits& textures, GLProgramState* state, const BlendFunc& blend,
                       V3F_C4B_T2F_Quad* quadArray, size_t count, const Mat4& transform, uint32_t flags) {
    RenderCommand::init(globalZOrder, transform, flags);
    // Just the pointer is kept, so the array must stay valid and in place until the flush that
    // reads it.
    quads = quadArray;
    quadCount = count;
    modelView = transform;
    setMaterial(textures, state, blend, false);
}

void QuadCommand::init(float globalZOrder, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
                       V3F_C4B_T2F_Quad* quadArray, size_t count, const Mat4& transform, uint32_t flags) {
    // The helper gets state by address, so it has to run before state is passed on below.
    const TextureUnits units = unitsForTexture(texture, &state, true);
    init(globalZOrder, units, state, blend, quadArray, count, transform, flags);
}

}  // namespace mirel2d
