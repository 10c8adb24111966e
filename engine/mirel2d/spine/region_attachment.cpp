/*
 * Places a rectangular picture in two stages: update fixes its corners in the bone's space and its
 * texture coordinates, then computeWorldVertices carries those stored corners through a bone's
 * current world transform.
 */
#include "engine/mirel2d/spine/region_attachment.h"

#include <cmath>
#include <numbers>

#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/bone.h"

namespace spine {

void RegionAttachment::update() {
    const float halfWidth = width * scaleX / 2.0f;
    const float halfHeight = height * scaleY / 2.0f;
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float corners[4][2] = {
        {-halfWidth, -halfHeight}, {-halfWidth, halfHeight}, {halfWidth, halfHeight}, {halfWidth, -halfHeight}};
    for (int i = 0; i < 4; ++i) {
        // Scaled first, then turned, then shifted. With half sizes 2 and 1 and a rotation of 90,
        // corner (-2, -1) lands at (1, -2) plus (x, y).
        offset[2 * i] = corners[i][0] * cosine - corners[i][1] * sine + x;
        offset[2 * i + 1] = corners[i][0] * sine + corners[i][1] * cosine + y;
    }
    // Without a region the corners are still renewed, but uvs keep their former values.
    if (region == nullptr) {
        return;
    }
    // v runs down the page: the bottom corners take v2.
    const float u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
    const float straight[8] = {u, v2, u, v, u2, v, u2, v2};
    // Stored a quarter turn clockwise: the picture's bottom left sits at the page's top left.
    const float turned[8] = {u, v, u2, v, u2, v2, u, v2};
    const float* chosen = region->rotated ? turned : straight;
    for (int i = 0; i < 8; ++i) {
        uvs[i] = chosen[i];
    }
}

// Writes up to out[at + 3 * stride + 1]; from 0 with stride 2 that fills floats 0 to 7.
void RegionAttachment::computeWorldVertices(const Bone& bone, float* out, int at, int stride) const {
    for (int i = 0; i < 4; ++i) {
        const float ox = offset[2 * i];
        const float oy = offset[2 * i + 1];
        out[at] = ox * bone.a + oy * bone.b + bone.worldX;
        out[at + 1] = ox * bone.c + oy * bone.d + bone.worldY;
        at += stride;
    }
}

}  // namespace spine
