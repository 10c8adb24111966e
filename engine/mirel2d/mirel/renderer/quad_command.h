#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mirel2d/mirel/renderer/material_command.h"

namespace mirel2d {

struct V3F_C4B_T2F_Quad;

// Draws quads with one material; neighbours of one material id share a draw.
class QuadCommand : public MaterialCommand {
public:
    QuadCommand() : MaterialCommand(Type::QUAD_COMMAND) {}

    // The id is recomputed only when the textures, state or blend differ or the state's values
    // changed.
    void init(float globalZOrder, const TextureUnits& textures, GLProgramState* state, const BlendFunc& blend,
              V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView, uint32_t flags);
    void init(float globalZOrder, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
              V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView, uint32_t flags);

    V3F_C4B_T2F_Quad* getQuads() const { return quads; }
    size_t getQuadCount() const { return quadCount; }
    // The renderer's joined quads: the next ones follow in the same array.
    void growQuads(size_t count) { quadCount += count; }

private:
    V3F_C4B_T2F_Quad* quads = nullptr;
    size_t quadCount = 0;
};

}  // namespace mirel2d
