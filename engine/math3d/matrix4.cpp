#include "engine/math3d/matrix4.h"

#include <cmath>
#include <numbers>

#include "engine/math3d/quaternion.h"

namespace zubo::math3d {
namespace {

template <typename T>
T Clamp1(T v) {
    return v > T(1) ? T(1) : (v < T(-1) ? T(-1) : v);
}

// Indices of three values from the largest (a) to the smallest (c); ties keep x before y before z
// for the larger places.
template <typename T>
void RankDescending(const T (&v)[3], int& a, int& b, int& c) {
    if (v[0] < v[1]) {
        if (v[1] < v[2]) {
            a = 2, b = 1, c = 0;
        } else {
            a = 1;
            if (v[0] < v[2]) {
                b = 2, c = 0;
            } else {
                b = 0, c = 2;
            }
        }
    } else {
        if (v[0] < v[2]) {
            a = 2, b = 0, c = 1;
        } else {
            a = 0;
            if (v[1] < v[2]) {
                b = 2, c = 1;
            } else {
                b = 1, c = 2;
            }
        }
    }
}

// The 2x2 minors of the upper (s) and lower (c) row pairs: together they give the determinant and
// every cofactor.
template <typename T>
struct RowPairMinors {
    T s0, s1, s2, s3, s4, s5;
    T c0, c1, c2, c3, c4, c5;

    explicit RowPairMinors(const T (&m)[4][4])
        : s0(m[0][0] * m[1][1] - m[1][0] * m[0][1]),
          s1(m[0][0] * m[1][2] - m[1][0] * m[0][2]),
          s2(m[0][0] * m[1][3] - m[1][0] * m[0][3]),
          s3(m[0][1] * m[1][2] - m[1][1] * m[0][2]),
          s4(m[0][1] * m[1][3] - m[1][1] * m[0][3]),
          s5(m[0][2] * m[1][3] - m[1][2] * m[0][3]),
          c0(m[2][0] * m[3][1] - m[3][0] * m[2][1]),
          c1(m[2][0] * m[3][2] - m[3][0] * m[2][2]),
          c2(m[2][0] * m[3][3] - m[3][0] * m[2][3]),
          c3(m[2][1] * m[3][2] - m[3][1] * m[2][2]),
          c4(m[2][1] * m[3][3] - m[3][1] * m[2][3]),
          c5(m[2][2] * m[3][3] - m[3][2] * m[2][3]) {}

    T Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

// Rows 0 to 2 of out become the normalised rows of source times the factors.
template <typename T>
void SetScaledAxes(_Matrix4<T>& out, const _Matrix4<T>& source, const _Vector3<T>& factors) {
    for (int i = 0; i < 3; ++i) {
        out.SetRow(i, source.GetRow(i).Normalized() * factors[i]);
    }
}

}  // namespace

template <typename T>
void _Matrix4<T>::DoRotation(const _Matrix4& r) {
    _Matrix4 rotation = r;
    rotation.m[0][3] = rotation.m[1][3] = rotation.m[2][3] = T(0);
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = T(0);
    rotation.m[3][3] = T(1);
    Multiply(*this, *this, rotation);
}

template <typename T>
T _Matrix4<T>::Determinant() const {
    return RowPairMinors<T>(m).Determinant();
}

template <typename T>
bool _Matrix4<T>::Inverse() {
    const RowPairMinors<T> minors(m);
    const auto& [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = minors;
    const T det = minors.Determinant();
    if (det == T(0)) {
        return false;
    }
    const T invDet = T(1) / det;
    if (!std::isfinite(invDet)) {
        return false;
    }
    const T(&a)[4][4] = m;
    const T r[4][4] = {
        {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * invDet, (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * invDet,
         (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * invDet, (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * invDet},
        {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * invDet, (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * invDet,
         (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * invDet, (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * invDet},
        {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * invDet, (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * invDet,
         (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * invDet, (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * invDet},
        {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * invDet, (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * invDet,
         (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * invDet, (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * invDet},
    };
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = r[i][j];
        }
    }
    return true;
}

template <typename T>
void _Matrix4<T>::Orthonormalize() {
    const _Vector3<T> forward = GetForward();
    const _Vector3<T> right = GetUp().Cross(forward);
    const _Vector3<T> up = forward.Cross(right);
    SetRow(0, right.Normalized());
    SetRow(1, up.Normalized());
    SetRow(2, forward.Normalized());
}

template <typename T>
bool _Matrix4<T>::Decompose(_Vector3<T>& translation, _Matrix4& rotation, _Vector3<T>& scale) const {
    constexpr T kEpsilon = T(0.0001);
    const _Vector3<T> canonical[3] = {{T(1), T(0), T(0)}, {T(0), T(1), T(0)}, {T(0), T(0), T(1)}};
    _Vector3<T> basis[3] = {GetRow(0), GetRow(1), GetRow(2)};
    T factors[3] = {basis[0].Length(), basis[1].Length(), basis[2].Length()};

    int a = 0, b = 0, c = 0;
    RankDescending(factors, a, b, c);
    if (factors[a] < kEpsilon) {
        basis[a] = canonical[a];
    }
    basis[a].Normalize();
    if (factors[b] < kEpsilon) {
        // The world axis least aligned with the longest row is surely not parallel to it.
        const T along[3] = {std::fabs(basis[a].x), std::fabs(basis[a].y), std::fabs(basis[a].z)};
        int largest = 0, middle = 0, smallest = 0;
        RankDescending(along, largest, middle, smallest);
        basis[b] = basis[a].Cross(canonical[smallest]);
    }
    basis[b].Normalize();
    if (factors[c] < kEpsilon) {
        basis[c] = basis[a].Cross(basis[b]);
    }
    basis[c].Normalize();

    T det = basis[0].Dot(basis[1].Cross(basis[2]));
    if (det < T(0)) {
        factors[a] = -factors[a];
        basis[a] = -basis[a];
        det = -det;
    }
    det -= T(1);
    det *= det;

    translation = GetTranslation();
    rotation.SetIdentity();
    for (int i = 0; i < 3; ++i) {
        rotation.SetRow(i, basis[i]);
    }
    scale = {factors[0], factors[1], factors[2]};
    return det <= kEpsilon;
}

template <typename T>
_Vector3<T> _Matrix4<T>::GetScale() const {
    _Vector3<T> translation, scale;
    _Matrix4 rotation;
    Decompose(translation, rotation, scale);
    return scale;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::GetRotation() const {
    _Vector3<T> translation, scale;
    _Matrix4 rotation;
    Decompose(translation, rotation, scale);
    return rotation;
}

template <typename T>
void _Matrix4<T>::SetScale(const _Vector3<T>& s) {
    SetScaledAxes(*this, *this, s);
}

template <typename T>
void _Matrix4<T>::SetRotation(const _Matrix4& r) {
    for (int i = 0; i < 3; ++i) {
        SetRow(i, r.GetRow(i));
    }
}

template <typename T>
void _Matrix4<T>::SetRotationKeepScale(const _Matrix4& r) {
    SetScaledAxes(*this, r, GetScale());
}

template <typename T>
T _Matrix4<T>::Yaw() const {
    const _Vector3<T> f = GetForward().Normalized();
    return std::atan2(f.x, f.z);
}

template <typename T>
T _Matrix4<T>::Pitch() const {
    // Rounding may leave a normalised component just beyond 1.
    return -std::asin(Clamp1(GetForward().Normalized().y));
}

template <typename T>
T _Matrix4<T>::Roll() const {
    const _Vector3<T> r = GetRight().Normalized();
    const _Vector3<T> f = GetForward().Normalized();
    const T h = static_cast<T>(std::sqrt(static_cast<double>(f.x * f.x + f.z * f.z)));
    if (h == T(0)) {
        return T(0);
    }
    const T k = (r.x * f.z - r.z * f.x) / h;
    if (k > T(1)) {
        return T(0);
    }
    if (k < T(-1)) {
        return std::numbers::pi_v<T>;
    }
    const T roll = std::acos(k);
    return r.y < T(0) ? -roll : roll;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeTranslation(T x, T y, T z) {
    _Matrix4 out;
    out.SetTranslation({x, y, z});
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeScaling(T x, T y, T z) {
    _Matrix4 out;
    out.m[0][0] = x;
    out.m[1][1] = y;
    out.m[2][2] = z;
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeRotationX(T radians) {
    const T c = std::cos(radians), s = std::sin(radians);
    _Matrix4 out;
    out.SetRow(1, {T(0), c, s});
    out.SetRow(2, {T(0), -s, c});
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeRotationY(T radians) {
    const T c = std::cos(radians), s = std::sin(radians);
    _Matrix4 out;
    out.SetRow(0, {c, T(0), -s});
    out.SetRow(2, {s, T(0), c});
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeRotationZ(T radians) {
    const T c = std::cos(radians), s = std::sin(radians);
    _Matrix4 out;
    out.SetRow(0, {c, s, T(0)});
    out.SetRow(1, {-s, c, T(0)});
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeRotationAxis(const _Vector3<T>& n, T radians) {
    const T c = std::cos(radians), s = std::sin(radians), t = T(1) - c;
    _Matrix4 out;
    out.SetRow(0, {t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y});
    out.SetRow(1, {t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x});
    out.SetRow(2, {t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c});
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeRotationBetween(const _Vector3<T>& from, const _Vector3<T>& to) {
    const _Vector3<T> a = from.Normalized();
    const _Vector3<T> b = to.Normalized();
    const T d = a.Dot(b);
    _Vector3<T> c = a.Cross(b);
    if (!c.IsZero()) {
        c.Normalize();
        return MakeRotationAxis(c, std::acos(Clamp1(d)));
    }
    if (d >= T(0)) {
        return Identity();
    }
    // Opposite directions: half a turn about any axis perpendicular to a.
    _Vector3<T> axis;
    if (std::fabs(a.x) > T(kNearTolerance)) {
        axis = {(-a.y - a.z) / a.x, T(1), T(1)};
    } else if (std::fabs(a.y) > T(kNearTolerance)) {
        axis = {T(1), (-a.x - a.z) / a.y, T(1)};
    } else {
        axis = {T(1), T(1), (-a.x - a.y) / a.z};
    }
    axis.Normalize();
    return MakeRotationAxis(axis, std::numbers::pi_v<T>);
}

template <typename T>
_Matrix4<T> _Matrix4<T>::FromDirectionAndUp(const _Vector3<T>& forward, const _Vector3<T>& up) {
    const _Vector3<T> f = forward.Normalized();
    _Vector3<T> u = up.Normalized();
    const T d = f.Dot(u);
    if (d > T(0.9999) || d < T(-0.9999)) {
        // The world axis along the smallest component of f is the least parallel to it.
        int axis = 0;
        T smallest = std::fabs(f.x);
        if (std::fabs(f.y) < smallest) {
            axis = 1;
            smallest = std::fabs(f.y);
        }
        if (std::fabs(f.z) < smallest) {
            axis = 2;
        }
        u = {T(axis == 0), T(axis == 1), T(axis == 2)};
    }
    const _Vector3<T> r = u.Cross(f).Normalized();
    _Matrix4 out;
    out.SetRow(0, r);
    out.SetRow(1, f.Cross(r));
    out.SetRow(2, f);
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::MakeReflection(const _Vector3<T>& n, const _Vector3<T>& origin) {
    const T k = n.Dot(origin);
    _Matrix4 out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out.m[i][j] = (i == j ? T(1) : T(0)) - T(2) * n[i] * n[j];
        }
    }
    out.SetTranslation(n * (T(2) * k));
    return out;
}

template <typename T>
_Matrix4<T> _Matrix4<T>::FromQuaternion(const _Quaternion<T>& q) {
    _Matrix4 out;
    out.SetRow(0, q.GetRight());
    out.SetRow(1, q.GetUp());
    out.SetRow(2, q.GetForward());
    return out;
}

template class _Matrix4<float>;

}  // namespace zubo::math3d
