/*
 * Defines the Vec3 constants and its longer methods. Length, normalizing and smoothing use the
 * shared vectormath templates, the cross product goes through a kernel on plain arrays, and angle
 * builds on that cross product.
 */
#include "engine/mirel2d/mirel/math/vec3.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/math/mat4_kernels.h"
#include "engine/mirel2d/mirel/math/math_constants.h"
#include "engine/mirel2d/mirel/math/vector_math.h"

namespace mirel2d {

const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

Vec3 Vec3::fromColor(uint32_t color) {
    // Bits above the low 24 are masked away: 0xFF8000 gives 1, 128 / 255 (about 0.502) and 0.
    auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
    return Vec3(channel(16), channel(8), channel(0));
}

void Vec3::clamp(const Vec3& min, const Vec3& max) { clamp(*this, min, max, this); }

void Vec3::clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst) {
    *dst = Vec3(std::clamp(v.x, min.x, max.x), std::clamp(v.y, min.y, max.y), std::clamp(v.z, min.z, max.z));
}

void Vec3::cross(const Vec3& v1, const Vec3& v2, Vec3* dst) {
    // Working on copies lets dst be v1 or v2; the member cross passes this as both input and
    // output.
    const float a[3] = {v1.x, v1.y, v1.z};
    const float b[3] = {v2.x, v2.y, v2.z};
    float out[3];
    kernels::crossVec3(a, b, out);
    *dst = Vec3(out[0], out[1], out[2]);
}

float Vec3::length() const { return vectormath::length(*this); }

void Vec3::normalize() { vectormath::normalize(*this); }

Vec3 Vec3::getNormalized() const { return vectormath::normalized(*this); }

void Vec3::smooth(const Vec3& target, float elapsedTime, float responseTime) {
    vectormath::smooth(*this, target, elapsedTime, responseTime);
}

// The cross product's length holds the sine and the dot product the cosine, both scaled by the two
// lengths, so the inputs need not be unit vectors.
float Vec3::angle(const Vec3& v1, const Vec3& v2) {
    Vec3 crossed;
    cross(v1, v2, &crossed);
    return static_cast<float>(
        std::atan2(static_cast<double>(crossed.length() + kAngleNudge), static_cast<double>(v1.dot(v2))));
}

}  // namespace mirel2d
