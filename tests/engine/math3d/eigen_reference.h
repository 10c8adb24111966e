#pragma once

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <Eigen/Geometry>
#include <random>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d::testing {

// Eigen works with column vectors: a row-vector rotation matrix of ours is the transpose of
// Eigen's rotation matrix, and a point p times our matrix is Eigen's matrix^T times p.
inline Eigen::Matrix4f ToEigen(const Matrix& m) {
    Eigen::Matrix4f e;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            e(i, j) = m.m[i][j];
        }
    }
    return e;
}

inline Matrix FromEigen(const Eigen::Matrix4f& e) {
    Matrix m;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m.m[i][j] = e(i, j);
        }
    }
    return m;
}

// Our row-vector matrix of an Eigen rotation.
inline Matrix RowRotation(const Eigen::Matrix3f& columnRotation) {
    Eigen::Matrix4f e = Eigen::Matrix4f::Identity();
    e.topLeftCorner<3, 3>() = columnRotation.transpose();
    return FromEigen(e);
}

inline Eigen::Quaternionf ToEigen(const Quaternion& q) { return Eigen::Quaternionf(q.w, q.x, q.y, q.z); }
inline Eigen::Vector3f ToEigen(const Vector3& v) { return {v.x, v.y, v.z}; }

class RandomSource {
public:
    explicit RandomSource(uint32_t seed) : engine_(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
    Vector3 Vector(float lo = -1.0f, float hi = 1.0f) { return {Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)}; }
    Matrix Matrix4() {
        Matrix m;
        for (int i = 0; i < 16; ++i) {
            m.Data()[i] = Uniform(-1.0f, 1.0f);
        }
        return m;
    }
    Quaternion UnitQuaternion() {
        Quaternion q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        q.Normalize();
        return q;
    }

private:
    std::mt19937 engine_;
};

// Element-wise closeness relative to the larger magnitude, with an absolute floor.
inline bool Close(float a, float b, float tolerance = 1e-4f) {
    return std::fabs(a - b) <= tolerance * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace zubo::math3d::testing
