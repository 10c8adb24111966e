#pragma once

#include <cstdint>
#include <vector>

class btBvhTriangleMeshShape;

namespace zubo::collision {

// The shape's bounding-volume tree as the library's default serializer writes it (its "BULLETf" header,
// the tree chunk and the type description).
std::vector<uint8_t> SerializeTree(const btBvhTriangleMeshShape& shape);

}  // namespace zubo::collision
