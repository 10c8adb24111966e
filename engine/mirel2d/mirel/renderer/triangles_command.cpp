/*
 * Fills a command with a mesh and its material; the texture form works out the units and then
 * hands over to the other. Only the pointers to vertices and indices are copied, so the arrays
 * must outlive the command's use.
 */
#include "engine/mirel2d/mirel/renderer/triangles_command.h"

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

void TrianglesCommand::init(float globalZOrder, const TextureUnits& textures, GLProgramState* state,
                            const BlendFunc& blend, const Triangles& given, const Mat4& transform, uint32_t flags) {
    RenderCommand::init(globalZOrder, transform, flags);
    triangles = given;
    if (triangles.indexCount % 3 != 0) {
        const size_t whole = triangles.indexCount / 3 * 3;
        logWithLevel(40, "Resize indexCount from %zd to %zd, size must be multiple times of 3",
                     static_cast<ssize_t>(triangles.indexCount), static_cast<ssize_t>(whole));
        triangles.indexCount = whole;
    }
    modelView = transform;
    setMaterial(textures, state, blend, true);
}

void TrianglesCommand::init(float globalZOrder, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
                            const Triangles& given, const Mat4& transform, uint32_t flags) {
    // Resolved on a line of its own because the call gets the state's address and may replace the
    // state that init is then given.
    const TextureUnits units = unitsForTexture(texture, &state, false);
    init(globalZOrder, units, state, blend, given, transform, flags);
}

}  // namespace mirel2d
