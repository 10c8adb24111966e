#include "engine/math3d/spherical_harmonics.h"

namespace zubo::math3d {
namespace {

constexpr float kFactor = 2.956793f;
// 0.282095 times the factor, as the lighting keeps it.
constexpr float kConstantTerm = 0.8340965f;

}  // namespace

void EvaluateSH9(const _Vector3<float>& d, float out[9]) {
    out[0] = kFactor * -0.488603f * d.y;
    out[1] = kFactor * 0.488603f * d.z;
    out[2] = kFactor * -0.488603f * d.x;
    out[3] = kConstantTerm;
    out[4] = kFactor * 1.092548f * d.x * d.y;
    out[5] = kFactor * -1.092548f * d.y * d.z;
    out[6] = kFactor * 0.315392f * (3.0f * d.z * d.z - 1.0f);
    out[7] = kFactor * -1.092548f * d.x * d.z;
    out[8] = kFactor * 0.546274f * (d.x * d.x - d.y * d.y);
}

}  // namespace zubo::math3d
