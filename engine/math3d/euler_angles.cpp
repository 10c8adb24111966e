/*
 * Converts between Euler angles, rotation matrices and quaternions for six axis orders. Towards a
 * matrix, Compose multiplies three axis rotations in the sequence of the order; back from one,
 * ReadAngles looks up in kReadings which elements hold which angle. The two must agree on
 * numbering and signs, so a change to one needs the same change in the other. The quaternion
 * conversions go through a 4x4 matrix and share these paths, and the YZX functions just fix the
 * order.
 */
#include "engine/math3d/euler_angles.h"

#include <cmath>
#include <numbers>

namespace zubo::math3d {
namespace {

// One element m[row][column], negated when sign is -1.
struct Element {
    int row;
    int column;
    float sign;
};

// One angle as atan2 of two elements, written to component angle (0 x, 1 y, 2 z).
struct Atan2Angle {
    int angle;
    Element numerator;
    Element denominator;
};

// How the angles of one order come out of its matrix: the middle angle from the sine element, the two
// others regularly, and in gimbal lock the first of them 0 and the second from another pair.
struct EulerReading {
    Element sine;
    int middle;
    Atan2Angle regular[2];
    Atan2Angle locked;
};

// Row order - 1 serves each order. For order 1 the product has -sin(y) at [0][2], cos(y) * sin(z)
// at [0][1] and cos(y) * cos(z) at [0][0], so the first row reads y by arcsine and z by atan2 of
// the other two, where the common cos(y) cancels.
constexpr EulerReading kReadings[6] = {
    {{0, 2, -1}, 1, {{2, {0, 1, 1}, {0, 0, 1}}, {0, {1, 2, 1}, {2, 2, 1}}}, {0, {2, 1, -1}, {1, 1, 1}}},
    {{1, 0, -1}, 2, {{0, {1, 2, 1}, {1, 1, 1}}, {1, {2, 0, 1}, {0, 0, 1}}}, {1, {0, 2, -1}, {2, 2, 1}}},
    {{2, 1, -1}, 0, {{1, {2, 0, 1}, {2, 2, 1}}, {2, {0, 1, 1}, {1, 1, 1}}}, {2, {1, 0, -1}, {0, 0, 1}}},
    {{0, 1, 1}, 2, {{1, {0, 2, -1}, {0, 0, 1}}, {0, {2, 1, -1}, {1, 1, 1}}}, {0, {1, 2, 1}, {2, 2, 1}}},
    {{1, 2, 1}, 0, {{2, {1, 0, -1}, {1, 1, 1}}, {1, {0, 2, -1}, {2, 2, 1}}}, {1, {2, 0, 1}, {0, 0, 1}}},
    {{2, 0, 1}, 1, {{0, {2, 1, -1}, {2, 2, 1}}, {2, {1, 0, -1}, {0, 0, 1}}}, {2, {0, 1, 1}, {1, 1, 1}}},
};

// Reached when the middle angle is within about 0.8 degrees of a quarter turn. Its cosine, the
// common factor of the regular pairs, is then below about 0.014, too small to divide out well.
constexpr float kGimbalLock = 0.9999f;

template <typename M>
float Read(const M& m, const Element& e) {
    return e.sign * m[e.row][e.column];
}

template <typename M>
float Angle(const M& m, const Atan2Angle& a) {
    return std::atan2(Read(m, a.numerator), Read(m, a.denominator));
}

// M is the element array of a 3x3 or a 4x4 matrix; only the upper 3x3 block is read.
template <typename M>
void ReadAngles(const M& m, float& x, float& y, float& z, int order) {
    if (order < 1 || order > 6) {
        return;
    }
    const EulerReading& reading = kReadings[order - 1];
    const float s = Read(m, reading.sine);
    const float halfPi = std::numbers::pi_v<float> / 2;
    float angles[3];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    angles[reading.middle] = s <= -1.0f ? -halfPi : (s >= 1.0f ? halfPi : std::asin(s));
    // In lock only the sum or difference of the outer angles is defined. XYZ angles (0.3, pi/2,
    // 0.2) come back as (0.1, pi/2, 0), which is the same rotation. The locked angle must be that
    // of regular[1], or one entry of angles would stay unset.
    if (std::fabs(s) > kGimbalLock) {
        angles[reading.regular[0].angle] = 0.0f;
        angles[reading.locked.angle] = Angle(m, reading.locked);
    } else {
        for (const Atan2Angle& a : reading.regular) {
            angles[a.angle] = Angle(m, a);
        }
    }
    x = angles[0];
    y = angles[1];
    z = angles[2];
}

// The identity turned in the plane of axes a and b: rows a and b become (c, s) and (-s, c) there.
void PlaneRotation(Matrix3& out, int a, int b, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    // Only four elements are written after this reset, so nothing of the previous content of out
    // survives.
    out = Matrix3();
    out.m[a][a] = c;
    out.m[a][b] = s;
    out.m[b][a] = -s;
    out.m[b][b] = c;
}

// The sequence's product of the three axis rotations; false for an order that names none.
bool Compose(float x, float y, float z, int order, Matrix3& out) {
    Matrix3 rx, ry, rz;
    RotationX3(rx, x);
    RotationY3(ry, y);
    RotationZ3(rz, z);
    switch (order) {
        case 1:
            out = rx * ry * rz;
            return true;
        case 2:
            out = ry * rz * rx;
            return true;
        case 3:
            out = rz * rx * ry;
            return true;
        case 4:
            out = rx * rz * ry;
            return true;
        case 5:
            out = ry * rx * rz;
            return true;
        case 6:
            out = rz * ry * rx;
            return true;
        default:
            return false;
    }
}

}  // namespace

void EulerToMatrix(float x, float y, float z, _Matrix4<float>& out, int order) {
    Matrix3 r;
    const bool composed = Compose(x, y, z, order, r);
    for (int i = 0; i < 3; ++i) {
        if (composed) {
            for (int j = 0; j < 3; ++j) {
                out.m[i][j] = r.m[i][j];
            }
        }
        out.m[i][3] = 0.0f;
        out.m[3][i] = 0.0f;
    }
    out.m[3][3] = 1.0f;
}

void EulerToMatrix3(float x, float y, float z, Matrix3& out, int order) { Compose(x, y, z, order, out); }

_Quaternion<float> EulerToQuaternion(float x, float y, float z, int order) {
    // For an unknown order the upper block keeps its default-constructed values, and the
    // quaternion comes from those instead of the angles.
    _Matrix4<float> m;
    EulerToMatrix(x, y, z, m, order);
    return _Quaternion<float>::FromRotationMatrix(m);
}

void MatrixToEuler(const _Matrix4<float>& m, float& x, float& y, float& z, int order) {
    ReadAngles(m.m, x, y, z, order);
}

void MatrixToEuler3(const Matrix3& m, float& x, float& y, float& z, int order) { ReadAngles(m.m, x, y, z, order); }

void QuaternionToEuler(const _Quaternion<float>& q, float& x, float& y, float& z, int order) {
    MatrixToEuler(_Matrix4<float>::FromQuaternion(q), x, y, z, order);
}

_Matrix4<float> EulerYZXToMatrix(const _Vector3<float>& angles) {
    _Matrix4<float> out;
    EulerToMatrix(angles.x, angles.y, angles.z, out, kEulerYZX);
    return out;
}

_Vector3<float> MatrixToEulerYZX(const _Matrix4<float>& m) {
    _Vector3<float> angles;
    MatrixToEuler(m, angles.x, angles.y, angles.z, kEulerYZX);
    return angles;
}

_Quaternion<float> EulerYZXToQuaternion(const _Vector3<float>& angles) {
    return EulerToQuaternion(angles.x, angles.y, angles.z, kEulerYZX);
}

_Vector3<float> QuaternionToEulerYZX(const _Quaternion<float>& q) {
    _Vector3<float> angles;
    QuaternionToEuler(q, angles.x, angles.y, angles.z, kEulerYZX);
    return angles;
}

// The direction need not be normalized, since atan2 depends only on ratios. (0, 0, -1) gives a
// heading of pi/2 and an elevation of 0, and a zero vector gives no NaN.
_Vector3<float> DirectionToEulerYZX(const _Vector3<float>& direction) {
    const double x = direction.x, y = direction.y, z = direction.z;
    return {0.0f, static_cast<float>(std::atan2(-z, x)), static_cast<float>(std::atan2(y, std::sqrt(x * x + z * z)))};
}

void RotationX3(Matrix3& out, float radians) { PlaneRotation(out, 1, 2, radians); }

// The axes go in the cyclic order z, x; naming them x, z would reverse the turn.
void RotationY3(Matrix3& out, float radians) { PlaneRotation(out, 2, 0, radians); }

void RotationZ3(Matrix3& out, float radians) { PlaneRotation(out, 0, 1, radians); }

// Uses the same row layout as the axis rotations: for (0, 0, sin(a/2), cos(a/2)) element [0][1] is
// 2 * sin(a/2) * cos(a/2) = sin(a), as in RotationZ3. A quaternion of another length gives a block
// that is no pure rotation.
void QuaternionToMatrix3(const _Quaternion<float>& q, Matrix3& out) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    out.SetRow(0, {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w});
    out.SetRow(1, {2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w});
    out.SetRow(2, {2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y});
}

}  // namespace zubo::math3d
