/*
 * Defines the Vec4 constants, colour unpacking, clamping and angle, and passes length and
 * normalizing to the shared vectormath templates.
 */
#include "engine/mirel2d/mirel/math/vec4.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/math/math_constants.h"
#include "engine/mirel2d/mirel/math/vector_math.h"

namespace mirel2d {

const Vec4 Vec4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::ONE(1.0f, 1.0f, 1.0f, 1.0f);

Vec4 Vec4::fromColor(uint32_t color) {
    auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
    // Alpha sits in the low byte, so red starts at bit 24, not 16 as in Vec3: 0xFF0000FF gives (1,
    // 0, 0, 1).
    return Vec4(channel(24), channel(16), channel(8), channel(0));
}

void Vec4::clamp(const Vec4& min, const Vec4& max) { clamp(*this, min, max, this); }

void Vec4::clamp(const Vec4& v, const Vec4& min, const Vec4& max, Vec4* dst) {
    *dst = Vec4(std::clamp(v.x, min.x, max.x), std::clamp(v.y, min.y, max.y), std::clamp(v.z, min.z, max.z),
                std::clamp(v.w, min.w, max.w));
}

float Vec4::length() const { return vectormath::length(*this); }

void Vec4::normalize() { vectormath::normalize(*this); }

Vec4 Vec4::getNormalized() const { return vectormath::normalized(*this); }

float Vec4::angle(const Vec4& a, const Vec4& b) {
    // The vector part of the quaternion product conjugate(a) * b, whose scalar part is a.dot(b).
    // Its length is therefore |a| |b| times the sine of the 4D angle: (1, 0, 0, 0) and (0, 0, 0,
    // 1) give dx = -1 and dot 0, about pi/2.
    const float dx = b.x * a.w - a.x * b.w - b.z * a.y + b.y * a.z;
    const float dy = b.y * a.w - a.y * b.w - a.z * b.x + b.z * a.x;
    const float dz = b.z * a.w - a.z * b.w - b.y * a.x + a.y * b.x;
    const double magnitude = std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz));
    return static_cast<float>(
        std::atan2(static_cast<double>(static_cast<float>(magnitude) + kAngleNudge), static_cast<double>(a.dot(b))));
}

}  // namespace mirel2d
