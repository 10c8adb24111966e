#pragma once

#include <cstring>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// A 3x3 float rotation block stored row by row, used with row vectors: row i is the image of local
// axis i, and a product a * b applies a first, then b.
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Matrix3 Identity() { return {}; }
    // The upper-left 3x3 of a 4x4 matrix.
    static Matrix3 FromMatrix4(const Matrix& source) {
        Matrix3 out;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                out.m[i][j] = source.m[i][j];
        }
        return out;
    }
    // The block in the upper-left corner of an identity 4x4.
    Matrix ToMatrix4() const {
        Matrix out;
        for (int i = 0; i < 3; ++i)
            out.SetRow(i, GetRow(i));
        return out;
    }

    Vector3 GetRow(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void SetRow(int i, const Vector3& v) {
        m[i][0] = v.x;
        m[i][1] = v.y;
        m[i][2] = v.z;
    }

    Matrix3 operator*(const Matrix3& b) const {
        Matrix3 out;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                out.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        }
        return out;
    }
    Matrix3 Transposed() const {
        Matrix3 out;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                out.m[i][j] = m[j][i];
        }
        return out;
    }
    // Bit-exact comparison with the identity: a -0.0 counts as a difference.
    bool IsIdentity() const {
        static const Matrix3 identity;
        return std::memcmp(m, identity.m, sizeof(m)) == 0;
    }
    bool operator==(const Matrix3& b) const {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (m[i][j] != b.m[i][j])
                    return false;
            }
        }
        return true;
    }
};

// The row vector v times the block.
inline Vector3 operator*(const Vector3& v, const Matrix3& r) {
    return {v.x * r.m[0][0] + v.y * r.m[1][0] + v.z * r.m[2][0], v.x * r.m[0][1] + v.y * r.m[1][1] + v.z * r.m[2][1],
            v.x * r.m[0][2] + v.y * r.m[1][2] + v.z * r.m[2][2]};
}

}  // namespace zubo::math3d
