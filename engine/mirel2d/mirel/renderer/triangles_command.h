#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mirel2d/mirel/renderer/material_command.h"

namespace mirel2d {

struct V3F_C4B_T2F;

// Draws indexed triangles with one material.
class TrianglesCommand : public MaterialCommand {
public:
    struct Triangles {
        V3F_C4B_T2F* verts = nullptr;
        uint16_t* indices = nullptr;
        size_t vertCount = 0;
        size_t indexCount = 0;
    };

    TrianglesCommand() : MaterialCommand(Type::TRIANGLES_COMMAND) {}

    // An index count that is not whole triangles is cut to them, with a log line. The id is
    // recomputed on every init.
    void init(float globalZOrder, const TextureUnits& textures, GLProgramState* state, const BlendFunc& blend,
              const Triangles& triangles, const Mat4& modelView, uint32_t flags);
    // An alpha atlas without a companion state is not bound.
    void init(float globalZOrder, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
              const Triangles& triangles, const Mat4& modelView, uint32_t flags);

    const Triangles& getTriangles() const { return triangles; }
    size_t getVertexCount() const { return triangles.vertCount; }
    size_t getIndexCount() const { return triangles.indexCount; }

private:
    Triangles triangles;
};

}  // namespace mirel2d
