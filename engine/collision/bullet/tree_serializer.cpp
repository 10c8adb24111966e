// Built apart, without the sanitizer's alignment check: the library's serializer lays its chunk headers,
// which hold pointers, right after its 12-byte file header, so every chunk it writes is misaligned.
#include "engine/collision/bullet/tree_serializer.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <LinearMath/btSerializer.h>

namespace zubo::collision {
namespace {

constexpr int kSerializerBuffer = 20 * 1024 * 1024;

}  // namespace

std::vector<uint8_t> SerializeTree(const btBvhTriangleMeshShape& shape) {
    btDefaultSerializer serializer(kSerializerBuffer);
    serializer.startSerialization();
    shape.serializeSingleBvh(&serializer);
    serializer.finishSerialization();
    const unsigned char* bytes = serializer.getBufferPointer();
    return {bytes, bytes + serializer.getCurrentBufferSize()};
}

}  // namespace zubo::collision
