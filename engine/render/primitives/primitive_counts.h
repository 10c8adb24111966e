#pragma once

#include <cstdint>

namespace zubo::render {

// Primitive type codes of primitives; 7 is the quad list, always indexed and drawn as triangles.
inline constexpr uint32_t kPrimitivePointList = 0;
inline constexpr uint32_t kPrimitiveLineList = 1;
inline constexpr uint32_t kPrimitiveLineStrip = 2;
inline constexpr uint32_t kPrimitiveTriangleList = 3;
inline constexpr uint32_t kPrimitiveTriangleStrip = 4;
inline constexpr uint32_t kPrimitiveTriangleFan = 5;
inline constexpr uint32_t kPrimitiveQuadList = 7;

// Counts by type, integer division toward zero; 0 for types without counts (6 and above 7).
int32_t VerticesForPrimitives(uint32_t type, int32_t primitives);
int32_t PrimitivesForVertices(uint32_t type, int32_t vertices);
int32_t IndicesForPrimitives(uint32_t type, int32_t primitives);

}  // namespace zubo::render
