#include "engine/math3d/spherical_harmonics.h"

#include <cmath>
#include <numbers>

namespace zubo::math3d {
namespace {

constexpr float kFactor = 2.956793f;
// 0.282095 times the factor, as the lighting keeps it.
constexpr float kConstantTerm = 0.8340965f;
constexpr float kPi = std::numbers::pi_v<float>;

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

// Over a half sphere, n.a² integrates to 2π/3 and n.a³ to π/2; the band-2 moments are half the whole
// sphere's (n.x⁴ 4π/5, n.x²n.y² 4π/15); the mixed terms vanish.
void ProjectAmbientCubeSH9(const float cube[6], float out[9]) {
    const float sum[3] = {cube[0] + cube[1], cube[2] + cube[3], cube[4] + cube[5]};
    const float difference[3] = {cube[0] - cube[1], cube[2] - cube[3], cube[4] - cube[5]};
    const float half = kPi / 2.0f;
    out[0] = kFactor * -0.488603f * half * difference[1];
    out[1] = kFactor * 0.488603f * half * difference[2];
    out[2] = kFactor * -0.488603f * half * difference[0];
    out[3] = kConstantTerm * (2.0f * kPi / 3.0f) * (sum[0] + sum[1] + sum[2]);
    out[4] = 0.0f;
    out[5] = 0.0f;
    // 3z² − 1 against x² and y² on their half spheres: −4π/15 each, against z²: 8π/15.
    out[6] = kFactor * 0.315392f * (4.0f * kPi / 15.0f) * (2.0f * sum[2] - sum[0] - sum[1]);
    out[7] = 0.0f;
    out[8] = kFactor * 0.546274f * (4.0f * kPi / 15.0f) * (sum[0] - sum[1]);
}

void DominantLightFromSH9(const float c[3][9], _Vector3<float>& direction, _Vector3<float>& colour,
                          _Vector3<float>& ambient) {
    // The basis' linear terms are −y, z and −x.
    _Vector3<float> d(-(c[0][2] + c[1][2] + c[2][2]), -(c[0][0] + c[1][0] + c[2][0]), c[0][1] + c[1][1] + c[2][1]);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    direction =
        length > 1e-12f ? _Vector3<float>(d.x / length, d.y / length, d.z / length) : _Vector3<float>(0.0f, 1.0f, 0.0f);
    float basis[9];
    EvaluateSH9(direction, basis);
    float squares = 0.0f;
    for (const float b : basis)
        squares += b * b;
    float light[3];
    for (int channel = 0; channel < 3; ++channel) {
        float projected = 0.0f;
        for (int i = 0; i < 9; ++i)
            projected += c[channel][i] * basis[i];
        light[channel] = projected / squares;
    }
    colour = _Vector3<float>(light[0], light[1], light[2]);
    ambient =
        _Vector3<float>((c[0][3] - 0.834095f * light[0]) * 0.886220f, (c[1][3] - 0.834095f * light[1]) * 0.886220f,
                        (c[2][3] - 0.834095f * light[2]) * 0.886220f);
}

}  // namespace zubo::math3d
