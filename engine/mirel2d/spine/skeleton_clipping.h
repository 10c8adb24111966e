#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/spine/vertex_attachment.h"

namespace spine {

class Slot;

// Bits of the bounded clipping variant.
enum ClippingFlags : uint32_t {
    // (Meshes only) their world positions come with their bounding rectangle; clipping ignores it.
    kClipBoundedVertices = 1,
    // The attachment's rectangle settles it whole when it lies outside the clip area's box or inside
    // one convex part of the clip area.
    kClipWholeAttachment = 2,
    // A triangle outside the clip area's box is dropped unclipped.
    kClipDropOutsideBox = 4,
    // A triangle inside the clip area's box and inside one convex part of it is kept unclipped.
    kClipKeepInside = 8,
};

// The clipping state of one drawing pass: from the slot of a clipping attachment up to its end
// slot, triangles are cut to the attachment's polygon (taken apart into convex pieces when it is
// not convex). The results are x, y pairs with their texture coordinates and 16-bit triangles.
class SkeletonClipping {
public:
    // Starts clipping with the attachment's world polygon; the polygon's point count, 0 (and no
    // clipping) while another clip runs or for fewer than three points.
    int clipStart(Slot& slot, ClippingAttachment* clip);
    // Ends the clip when slot is its end slot.
    void clipEnd(const Slot& slot);
    // Ends any clip: the end of a pass.
    void clipEnd();
    bool isClipping() const { return clipAttachment != nullptr; }

    // Positions and texture coordinates are read stride floats apart; floatCount bounds the floats
    // positions may be read from (an index past it is skipped).
    void clipTriangles(const float* vertices, int floatCount, const uint16_t* triangles, int triangleCount,
                       const float* uvs, int stride);
    // The same with the optimisation flags; bounds (null for none) is the attachment's rectangle.
    void clipTriangles(const float* vertices, int floatCount, const uint16_t* triangles, int triangleCount,
                       const float* uvs, int stride, const Bounds* bounds, uint32_t flags);

    const std::vector<float>& getClippedVertices() const { return clippedVertices; }
    const std::vector<float>& getClippedUVs() const { return clippedUVs; }
    const std::vector<uint16_t>& getClippedTriangles() const { return clippedTriangles; }

private:
    struct Point {
        float x;
        float y;
    };
    using Polygon = std::vector<Point>;

    void clear();
    // One triangle's parts inside the clip area; false when the 16-bit indices would overflow.
    bool clipOne(const Point* corners, const Point* coordinates);
    bool keepWhole(const Point* corners, const Point* coordinates);
    bool insidePiece(const Point* points, int count) const;

    ClippingAttachment* clipAttachment = nullptr;
    std::vector<Polygon> pieces;
    Bounds box;
    std::vector<float> clippedVertices;
    std::vector<float> clippedUVs;
    std::vector<uint16_t> clippedTriangles;
    Polygon scratch;
    Polygon output;
};

}  // namespace spine
