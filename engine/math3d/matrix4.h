#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::math3d {

template <typename T>
class _Quaternion;

// A 4x4 matrix stored row by row, used with row vectors: a point p becomes (p, 1) times the
// matrix, rows 0 to 2 are the right, up and forward axes (scaled) and row 3 holds the
// translation. A product a * b applies a first, then b.
template <typename T>
class _Matrix4 {
public:
    T m[4][4];

    // The identity.
    _Matrix4() { SetIdentity(); }
    _Matrix4(T m00, T m01, T m02, T m03, T m10, T m11, T m12, T m13, T m20, T m21, T m22, T m23, T m30, T m31, T m32,
             T m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

    static _Matrix4 Identity() { return _Matrix4(); }
    static _Matrix4 Zero() { return _Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

    void SetIdentity() {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                m[i][j] = i == j ? T(1) : T(0);
            }
        }
    }

    T& operator()(int i, int j) { return m[i][j]; }
    T operator()(int i, int j) const { return m[i][j]; }
    const T* Data() const { return &m[0][0]; }
    T* Data() { return &m[0][0]; }

    // The first three elements of a row.
    _Vector3<T> GetRow(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void SetRow(int i, const _Vector3<T>& v) {
        m[i][0] = v.x;
        m[i][1] = v.y;
        m[i][2] = v.z;
    }
    _Vector3<T> GetRight() const { return GetRow(0); }
    _Vector3<T> GetUp() const { return GetRow(1); }
    _Vector3<T> GetForward() const { return GetRow(2); }
    _Vector3<T> GetTranslation() const { return GetRow(3); }
    void SetTranslation(const _Vector3<T>& v) { SetRow(3, v); }

    // out = a * b; out may be a or b.
    static void Multiply(_Matrix4& out, const _Matrix4& a, const _Matrix4& b) {
        T r[4][4];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                r[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
            }
        }
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                out.m[i][j] = r[i][j];
            }
        }
    }
    _Matrix4 operator*(const _Matrix4& b) const {
        _Matrix4 out;
        Multiply(out, *this, b);
        return out;
    }
    _Matrix4& operator*=(const _Matrix4& b) {
        Multiply(*this, *this, b);
        return *this;
    }

    _Matrix4 operator*(T s) const {
        _Matrix4 out = *this;
        for (int i = 0; i < 16; ++i) {
            out.Data()[i] *= s;
        }
        return out;
    }
    _Matrix4 operator+(const _Matrix4& b) const {
        _Matrix4 out = *this;
        for (int i = 0; i < 16; ++i) {
            out.Data()[i] += b.Data()[i];
        }
        return out;
    }
    _Matrix4 operator-(const _Matrix4& b) const {
        _Matrix4 out = *this;
        for (int i = 0; i < 16; ++i) {
            out.Data()[i] -= b.Data()[i];
        }
        return out;
    }
    _Matrix4 operator-() const { return *this * T(-1); }

    bool NearlyEquals(const _Matrix4& b) const {
        for (int i = 0; i < 16; ++i) {
            if (!NearlyEqual(Data()[i], b.Data()[i])) {
                return false;
            }
        }
        return true;
    }
    bool operator==(const _Matrix4& b) const {
        for (int i = 0; i < 16; ++i) {
            if (Data()[i] != b.Data()[i]) {
                return false;
            }
        }
        return true;
    }

    void Transpose() {
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                const T t = m[i][j];
                m[i][j] = m[j][i];
                m[j][i] = t;
            }
        }
    }

    // Scales the three axis rows by s.x, s.y and s.z; the translation stays.
    void DoScale(const _Vector3<T>& s) {
        for (int j = 0; j < 3; ++j) {
            m[0][j] *= s.x;
            m[1][j] *= s.y;
            m[2][j] *= s.z;
        }
    }
    void DoTranslate(const _Vector3<T>& v) { SetTranslation(GetTranslation() + v); }
    // self = self * R, R being r's upper-left 3x3 with no translation: the translation turns too.
    void DoRotation(const _Matrix4& r);

    T Determinant() const;
    // General inverse by cofactors. A singular matrix (no finite inverse) is left as it is and
    // the result is false.
    bool Inverse();

    // Right = up x forward, then up = forward x right, then the three axes normalised; forward
    // keeps its direction and the translation stays.
    void Orthonormalize();

    // Splits into translation (row 3), a pure rotation (zero translation) and the scale factors,
    // the lengths of rows 0 to 2. Degenerate rows are replaced by axes that complete the basis;
    // for a mirrored basis the largest factor and its row are negated. False when the rows do not
    // make a rotation even then (a skewed matrix); the outputs are written in every case.
    bool Decompose(_Vector3<T>& translation, _Matrix4& rotation, _Vector3<T>& scale) const;
    _Vector3<T> GetScale() const;
    _Matrix4 GetRotation() const;
    // Normalises the axis rows, then scales them by s.x, s.y and s.z.
    void SetScale(const _Vector3<T>& s);
    // Replaces the upper-left 3x3 by r's.
    void SetRotation(const _Matrix4& r);
    // Replaces the axes by r's normalised rows times this matrix's current scale factors.
    void SetRotationKeepScale(const _Matrix4& r);

    // Angles of the forward row (yaw about y from +z towards +x, pitch down positive) and the
    // roll of the right row about it.
    T Yaw() const;
    T Pitch() const;
    T Roll() const;

    static _Matrix4 MakeTranslation(T x, T y, T z);
    static _Matrix4 MakeScaling(T x, T y, T z);
    static _Matrix4 MakeRotationX(T radians);
    static _Matrix4 MakeRotationY(T radians);
    static _Matrix4 MakeRotationZ(T radians);
    // The axis is used as it is: only a unit axis gives a pure rotation.
    static _Matrix4 MakeRotationAxis(const _Vector3<T>& axis, T radians);
    // The rotation that turns the direction of from into that of to.
    static _Matrix4 MakeRotationBetween(const _Vector3<T>& from, const _Vector3<T>& to);
    // Rows right, up, forward from a forward direction and an up hint; no translation.
    static _Matrix4 FromDirectionAndUp(const _Vector3<T>& forward, const _Vector3<T>& up);
    // The mirror in the plane through origin with the given (unit) normal.
    static _Matrix4 MakeReflection(const _Vector3<T>& normal, const _Vector3<T>& origin);
    // The rotation of a unit quaternion, zero translation.
    static _Matrix4 FromQuaternion(const _Quaternion<T>& q);
};

template <typename T>
inline T _Vector3<T>::TransformPoint(const _Matrix4<T>& m) {
    const T px = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    const T py = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    const T pz = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    const T w = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    const T invW = T(1) / w;
    x = px * invW;
    y = py * invW;
    z = pz * invW;
    return invW;
}

template <typename T>
inline _Vector3<T> _Vector3<T>::TransformAffine(const _Matrix4<T>& m) const {
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
            x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]};
}

template <typename T>
inline _Vector3<T> _Vector3<T>::TransformNormal(const _Matrix4<T>& m) const {
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0], x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2]};
}

// v * m: the row (v, 1) times m, first three elements.
template <typename T>
inline _Vector3<T> operator*(const _Vector3<T>& v, const _Matrix4<T>& m) {
    return v.TransformAffine(m);
}

extern template class _Matrix4<float>;

}  // namespace zubo::math3d

namespace zubo {
using Matrix = math3d::_Matrix4<float>;
}  // namespace zubo
