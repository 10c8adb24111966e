/*
 * Converts between primitive, vertex and index counts for each primitive type through plain
 * switches that share no state. Nothing is clamped here, so callers in Primitives raise negative
 * results to zero themselves.
 */
#include "engine/render/primitives/primitive_counts.h"

namespace zubo::render {

int32_t VerticesForPrimitives(uint32_t type, int32_t n) {
    switch (type) {
        case kPrimitivePointList:
            return n;
        case kPrimitiveLineList:
        case kPrimitiveQuadList:
            return 2 * n;
        case kPrimitiveLineStrip:
            return n + 1;
        case kPrimitiveTriangleList:
            return 3 * n;
        case kPrimitiveTriangleStrip:
        case kPrimitiveTriangleFan:
            return n + 2;
        default:
            return 0;
    }
}

int32_t PrimitivesForVertices(uint32_t type, int32_t v) {
    switch (type) {
        case kPrimitivePointList:
            return v;
        case kPrimitiveLineList:
        case kPrimitiveQuadList:
            // Integer division drops an incomplete last line, so 7 vertices give 3 lines.
            return v / 2;
        case kPrimitiveLineStrip:
            return v - 1;
        case kPrimitiveTriangleList:
            return v / 3;
        case kPrimitiveTriangleStrip:
        case kPrimitiveTriangleFan:
            // Goes negative for fewer than two vertices: 1 vertex gives -1.
            return v - 2;
        default:
            return 0;
    }
}

int32_t IndicesForPrimitives(uint32_t type, int32_t n) {
    switch (type) {
        case kPrimitivePointList:
        case kPrimitiveLineStrip:
        case kPrimitiveTriangleStrip:
        case kPrimitiveTriangleFan:
            return n;
        case kPrimitiveLineList:
            return 2 * n;
        case kPrimitiveTriangleList:
            return 3 * n;
        case kPrimitiveQuadList:
            // Each quad is drawn as two triangles, so 3 quads need 18 indices.
            return 6 * n;
        default:
            return 0;
    }
}

}  // namespace zubo::render
