#pragma once

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;
};

// The UI vertex, 24 bytes: position, colour bytes, texture coordinates.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};
static_assert(sizeof(V3F_C4B_T2F) == 24);

// The 20-byte vertex of vertex layout 0 (draw nodes, streaks): position, colour bytes, texture
// coordinates.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};
static_assert(sizeof(V2F_C4B_T2F) == 20);

// Four vertices in the order top-left, bottom-left, top-right, bottom-right; drawn as the
// triangles 0, 1, 2 and 3, 2, 1.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96);

}  // namespace mirel2d
