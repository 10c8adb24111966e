#include "engine/world/lighting/light_view_basis.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

namespace zubo::world {
namespace {

// Eigen's direction-and-up basis: f = normalise(d); an up within 0.9999 of f gives way to the world axis
// of f's smallest component; rows right = normalise(up x f), f x right, f.
Eigen::Matrix3f EigenDirectionAndUp(const Eigen::Vector3f& d, Eigen::Vector3f up) {
    const Eigen::Vector3f f = d.normalized();
    up.normalize();
    if (std::fabs(f.dot(up)) > 0.9999f) {
        Eigen::Index axis = 0;
        f.cwiseAbs().minCoeff(&axis);
        up = Eigen::Vector3f::Unit(axis);
    }
    const Eigen::Vector3f r = up.cross(f).normalized();
    Eigen::Matrix3f rows;
    rows.row(0) = r;
    rows.row(1) = f.cross(r);
    rows.row(2) = f;
    return rows;
}

// The light's up built the same way: right = d x (0, 1, 0) or (0, 0, 1), up = normalise(right x d).
Eigen::Matrix3f EigenBasis(const Eigen::Vector3f& d) {
    Eigen::Vector3f right = d.cross(Eigen::Vector3f::UnitY());
    if (right.isZero(0.0f))
        right = Eigen::Vector3f::UnitZ();
    return EigenDirectionAndUp(d, right.cross(d).normalized());
}

void ExpectSame(const Matrix& basis, const Eigen::Matrix3f& expected, const Eigen::Vector3f& d) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(basis(r, c), expected(r, c), 1e-5f) << d.transpose() << " row " << r << " col " << c;
    }
    EXPECT_NEAR(expected.determinant(), 1.0f, 1e-4f) << "a proper rotation";
}

TEST(LightViewBasisTest, EqualsEigensBasisForSlantedAndVerticalLights) {
    const Eigen::Vector3f directions[] = {{0.3f, -0.8f, 0.5f}, {0, -1, 0},  {0, 1, 0},      {1, 0, 0},
                                          {0, 0, -2},          {-1, -1, 1}, {1e-4f, -1, 0}, {0.6f, 0, 0.8f}};
    for (const Eigen::Vector3f& d : directions) {
        ExpectSame(LightViewRotation(Vector3(d.x(), d.y(), d.z())), EigenBasis(d), d);
        // A parallel or opposite up hint takes the world axis of the smallest component.
        for (float sign : {1.0f, -1.0f}) {
            const Eigen::Vector3f up = sign * d;
            ExpectSame(Matrix::FromDirectionAndUp(Vector3(d.x(), d.y(), d.z()), Vector3(up.x(), up.y(), up.z())),
                       EigenDirectionAndUp(d, up), d);
        }
    }
}

}  // namespace
}  // namespace zubo::world
