/*
 * Computes the matrices and the target size a planar mirror needs, as pure functions of their
 * arguments.
 */
#include "engine/render/mirror/mirror_matrices.h"

namespace zubo::render {
namespace {

constexpr uint32_t kMaxTargetWidth = 512;
constexpr uint32_t kFullQuality = 2;

}  // namespace

// For the plane (0, 1, 0, 2) the last row is (0, 4, 0, 1), so a point at height 5 lands at -5 + 4
// = -1, as far below the plane as it was above.
Matrix MakeReflectionMatrix(const float plane[4]) {
    const float a = plane[0], b = plane[1], c = plane[2], d = plane[3];
    return Matrix(1 - 2 * a * a, -2 * a * b, -2 * a * c, 0,  //
                  -2 * a * b, 1 - 2 * b * b, -2 * b * c, 0,  //
                  -2 * a * c, -2 * b * c, 1 - 2 * c * c, 0,  //
                  2 * a * d, 2 * b * d, 2 * c * d, 1);
}

const Matrix& TextureBiasMatrix() {
    static const Matrix bias(0.5f, 0, 0, 0,   //
                             0, -0.5f, 0, 0,  //
                             0, 0, 0, 0,      //
                             0.5f, 0.5f, 1.0f, 1.0f);
    return bias;
}

ReflectionTargetSize GetReflectionTargetSize(uint32_t backWidth, uint32_t backHeight, uint32_t quality) {
    const uint32_t shift = quality < kFullQuality ? kFullQuality - quality : 0;
    ReflectionTargetSize size{backWidth >> shift, backHeight >> shift};
    if (size.width > kMaxTargetWidth) {
        // The height is scaled while the old width is still there: 1920 by 1080 at quality 1 gives
        // 960 by 540, then 512 by 288.
        size.height = static_cast<uint32_t>(uint64_t{size.height} * kMaxTargetWidth / size.width);
        size.width = kMaxTargetWidth;
    }
    return size;
}

}  // namespace zubo::render
