/*
 * Turns an attachment's stored points into world positions through the bones' transforms, and maps
 * a mesh's texture coordinates onto its atlas page. Positions use the bones' world values as they
 * stand, so those must be current before the call. Texture coordinates depend only on the region
 * and regionUVs, and updateUVs must run again after either changes.
 */
#include "engine/mirel2d/spine/vertex_attachment.h"

#include <algorithm>
#include <limits>

#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/bone.h"
#include "engine/mirel2d/spine/skeleton.h"
#include "engine/mirel2d/spine/slot.h"

namespace spine {

void VertexAttachment::computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset,
                                            int stride) const {
    computeWorldVertices(slot, start, count, out, offset, stride, nullptr);
}

void VertexAttachment::computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset, int stride,
                                            Bounds* bounds) const {
    // Two floats make a point: count 8, offset 4 and stride 2 give end 12, so w takes 4, 6, 8 and
    // 10.
    const int end = offset + count / 2 * stride;
    // Starts inside out so that the first point sets all four sides; with no points it stays so,
    // and isEmpty holds.
    Bounds covered{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    const auto widen = [&covered](float x, float y) {
        covered.minX = std::min(covered.minX, x);
        covered.minY = std::min(covered.minY, y);
        covered.maxX = std::max(covered.maxX, x);
        covered.maxY = std::max(covered.maxY, y);
    };
    if (bones.empty()) {
        const Bone& bone = slot.getBone();
        for (int v = start, w = offset; w < end; v += 2, w += stride) {
            const float vx = vertices[static_cast<size_t>(v)];
            const float vy = vertices[static_cast<size_t>(v + 1)];
            out[w] = vx * bone.a + vy * bone.b + bone.worldX;
            out[w + 1] = vx * bone.c + vy * bone.d + bone.worldY;
            widen(out[w], out[w + 1]);
        }
    } else {
        // Step over the points before start in both lists.
        size_t v = 0;
        // The two lists advance at different rates: a point on 2 bones takes 3 ints of bones (v)
        // but 6 floats of vertices (f). Entries vary in length, so reaching start means walking
        // every earlier point.
        size_t f = 0;
        for (int skipped = 0; skipped < start; skipped += 2) {
            const int n = bones[v];
            v += static_cast<size_t>(n) + 1;
            f += static_cast<size_t>(n) * 3;
        }
        const std::vector<std::unique_ptr<Bone>>& skeletonBones = slot.getSkeleton().getBones();
        for (int w = offset; w < end; w += stride) {
            float wx = 0.0f;
            float wy = 0.0f;
            const int n = bones[v++];
            for (int i = 0; i < n; ++i, ++v, f += 3) {
                const Bone& bone = *skeletonBones[static_cast<size_t>(bones[v])];
                const float vx = vertices[f];
                const float vy = vertices[f + 1];
                const float weight = vertices[f + 2];
                // Nothing divides by the total weight, so a point's weights must sum to 1 for it
                // to land among its bones' positions.
                wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
                wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
            }
            out[w] = wx;
            out[w + 1] = wy;
            widen(wx, wy);
        }
    }
    if (bounds != nullptr) {
        *bounds = covered;
    }
}

void MeshAttachment::updateUVs() {
    uvs.assign(regionUVs.size(), 0.0f);
    // With no region there is no page rectangle to map into, so the unit square coordinates are
    // kept.
    if (region == nullptr) {
        uvs = regionUVs;
        return;
    }
    const float width = region->u2 - region->u;
    const float height = region->v2 - region->v;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        // With u 0.5, width 0.25, v 0 and height 0.5, a rotated region sends (0, 0) to (0.75, 0)
        // and (1, 0) to (0.75, 0.5).
        if (region->rotated) {
            // Turned a quarter clockwise: the picture's x runs down the page, its y leftwards.
            uvs[i] = region->u + (1.0f - regionUVs[i + 1]) * width;
            uvs[i + 1] = region->v + regionUVs[i] * height;
        } else {
            uvs[i] = region->u + regionUVs[i] * width;
            uvs[i + 1] = region->v + regionUVs[i + 1] * height;
        }
    }
}

}  // namespace spine
