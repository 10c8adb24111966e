/*
 * Builds 4x4 column-major float matrices and combines, inverts, decomposes and applies them. The
 * static create functions overwrite a caller-supplied matrix, starting from identity, from zero or
 * from a full set of values. The rotate, scale and translate methods build such an elementary
 * matrix in a local and multiply it onto the right of the current one, while the in-place forms
 * pass this as the destination. That works because the multiply kernel finishes its product before
 * it writes. Arithmetic on whole matrices is handed to the kernels; the determinant and the
 * inverse share a set of 2x2 minors computed here.
 */
#include "engine/mirel2d/mirel/math/mat4.h"

#include <cmath>
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/math/mat4_kernels.h"
#include "engine/mirel2d/mirel/math/math_constants.h"
#include "engine/mirel2d/mirel/math/quaternion.h"

namespace mirel2d {
namespace {

// Half pi as a float, widened to double. An angle worked out in float can then hit it exactly,
// which the remainder test in createPerspective relies on.
constexpr double kHalfPi = 1.5707963705062866;
// Reads the same by rows and by columns. Being constexpr it is ready before any constructor runs,
// so the constructor of a static Mat4 can copy from it.
constexpr float kIdentityValues[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The 2x2 minors of the first two and of the last two columns.
struct Minors {
    // From the columns m[0..3] and m[4..7], over the row pairs 01, 02, 03, 12, 13 and 23 in that
    // order.
    float a0, a1, a2, a3, a4, a5;
    // The same row pairs over the columns m[8..11] and m[12..15].
    float b0, b1, b2, b3, b4, b5;
    // Copies what it needs out of m, so the minors stay valid after the matrix is overwritten.
    explicit Minors(const float* m)
        : a0(m[0] * m[5] - m[1] * m[4]),
          a1(m[0] * m[6] - m[2] * m[4]),
          a2(m[0] * m[7] - m[3] * m[4]),
          a3(m[1] * m[6] - m[2] * m[5]),
          a4(m[1] * m[7] - m[3] * m[5]),
          a5(m[2] * m[7] - m[3] * m[6]),
          b0(m[8] * m[13] - m[9] * m[12]),
          b1(m[8] * m[14] - m[10] * m[12]),
          b2(m[8] * m[15] - m[11] * m[12]),
          b3(m[9] * m[14] - m[10] * m[13]),
          b4(m[9] * m[15] - m[11] * m[13]),
          b5(m[10] * m[15] - m[11] * m[14]) {}
    // Expansion along the first two columns: a minor on one row pair multiplies the b minor on the
    // other two rows, so a0 (rows 0 and 1) meets b5 (rows 2 and 3). For a scale of 2 on x, y and
    // z, a0 is 4, b5 is 2 and the result is 8.
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

// Takes radians. The sine is evaluated in double and rounded to float once.
float Sin(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float Cos(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }

}  // namespace

// This and ZERO are filled by constructors at start-up, so a static initialiser in another source
// file may run before they hold their values.
const Mat4 Mat4::IDENTITY;
const Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

Mat4::Mat4() { std::memcpy(m, kIdentityValues, sizeof(m)); }

Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
           float m33, float m34, float m41, float m42, float m43, float m44) {
    set(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

Mat4::Mat4(const float* columnMajor) { set(columnMajor); }

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    createLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z, dst);
}

// Rows of the upper 3x3 are the camera axes and the last column is minus the eye measured along
// them, so the eye maps to the origin. With the eye at (0,0,5), the target at the origin and up
// (0,1,0), the axes are the unit axes and m[14] is -5.
void Mat4::createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                        float upY, float upZ, Mat4* dst) {
    const Vec3 eye(eyeX, eyeY, eyeZ);
    // up must not be zero or parallel to the line of sight: the cross product below would vanish
    // and leave no x axis.
    const Vec3 up = Vec3(upX, upY, upZ).getNormalized();
    // Points from the target back to the eye, so what the camera looks at lies along negative z.
    const Vec3 zaxis = (eye - Vec3(targetX, targetY, targetZ)).getNormalized();
    Vec3 xaxis;
    // The order of both cross products fixes a right-handed frame; swapping the operands would
    // mirror the view.
    Vec3::cross(up, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    // Recomputed from the other two axes, so up need not be perpendicular to the line of sight.
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();
    dst->set(xaxis.x, xaxis.y, xaxis.z, -xaxis.dot(eye), yaxis.x, yaxis.y, yaxis.z, -yaxis.dot(eye), zaxis.x, zaxis.y,
             zaxis.z, -zaxis.dot(eye), 0.0f, 0.0f, 0.0f, 1.0f);
}

// fieldOfView is the full vertical angle in degrees. zNear and zFar must differ and aspectRatio
// must not be 0, since both end up in a divisor. With a field of 90, near 1 and far 3, m[5] is 1,
// m[10] is -2 and m[14] is -3: z = -1 gives -1/1 = -1 and z = -3 gives 3/3 = 1 after division by
// w.
void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst) {
    const float fN = 1.0f / (zFar - zNear);
    // Half the field in radians; the tangent of this half angle relates height to distance.
    const float theta = fieldOfView * kDegreesToRadians * 0.5f;
    // Catches 0, where the factor would divide by a tangent of 0, and 180, where the tangent has
    // its pole. It stands before the first write to dst, which is why a rejected call changes
    // nothing.
    if (std::fabs(std::fmod(static_cast<double>(theta), kHalfPi)) < kFloatSmall) {
        logWithLevel(40, "Invalid field of view value (%f) causes attempted calculation tan(%f), which is undefined.",
                     fieldOfView, theta);
        return;
    }
    const float divisor = static_cast<float>(std::tan(static_cast<double>(theta)));
    const float factor = 1.0f / divisor;
    dst->setZero();
    dst->m[0] = (1.0f / aspectRatio) * factor;
    dst->m[5] = factor;
    dst->m[10] = -(zFar + zNear) * fN;
    // Makes the resulting w equal to -z, so the later division by w shrinks distant points. m[15]
    // stays 0 from setZero.
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFar * zNear * fN;
}

void Mat4::createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst) {
    const float halfWidth = width / 2.0f;
    const float halfHeight = height / 2.0f;
    // Bounds symmetric about 0 make the x and y offsets m[12] and m[13] zero.
    createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNear, zFar, dst);
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                       Mat4* dst) {
    // Maps the box to -1..1 on the three axes, with z = -zNear going to -1 and z = -zFar to 1. For
    // left 0 and right 800, m[0] is 0.0025 and m[12] is -1, so x = 0 lands on -1 and x = 800 on 1.
    // The two bounds of an axis must differ, because their difference is the divisor.
    dst->setZero();
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 2.0f / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
    dst->m[15] = 1.0f;
}

namespace {

// Places an object at objectPosition and turns it towards the camera. A null cameraForwardVector
// means there is no fallback direction when object and camera nearly coincide.
void Billboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
               const Vec3* cameraForwardVector, Mat4* dst) {
    const Vec3 delta = cameraPosition - objectPosition;
    // Compares the squared distance, so the limit is a distance of about 0.001. Below it the
    // direction to the camera is too short to normalise reliably.
    const bool sufficient = delta.lengthSquared() > kFloatSmall;
    dst->setIdentity();
    dst->m[12] = objectPosition.x;
    dst->m[13] = objectPosition.y;
    dst->m[14] = objectPosition.z;
    // Without a usable direction dst keeps the translation just written and no rotation.
    if (cameraForwardVector == nullptr && !sufficient) {
        return;
    }
    // When the two are too close, a point one forward vector behind the object stands in for the
    // camera position.
    const Vec3 target = sufficient ? cameraPosition : objectPosition - *cameraForwardVector;
    Mat4 lookAt;
    Mat4::createLookAt(objectPosition, target, cameraUpVector, &lookAt);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Stores the upper 3x3 of the view transposed. For a rotation the transpose is the
            // inverse, so the view axes become the columns of dst. The translation part of lookAt
            // is not used, as dst already has its own.
            dst->m[c * 4 + r] = lookAt.m[r * 4 + c];
        }
    }
}

}  // namespace

void Mat4::createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                           Mat4* dst) {
    Billboard(objectPosition, cameraPosition, cameraUpVector, nullptr, dst);
}

void Mat4::createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                           const Vec3& cameraForwardVector, Mat4* dst) {
    Billboard(objectPosition, cameraPosition, cameraUpVector, &cameraForwardVector, dst);
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) { createScale(scale.x, scale.y, scale.z, dst); }

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst) {
    dst->setIdentity();
    dst->m[0] = xScale;
    dst->m[5] = yScale;
    dst->m[10] = zScale;
}

// Expects a unit quaternion; for another length the result is not a pure rotation. Doubling the
// components first gives the 2xy style products with fewer multiplications. For (0, 0, 0.7071,
// 0.7071), z2 is 1.4142, the first row becomes about 0, -1, 0 and x turns to y.
void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;
    dst->set(1.0f - q.y * y2 - q.z * z2, q.x * y2 - q.w * z2, q.x * z2 + q.w * y2, 0.0f,  //
             q.x * y2 + q.w * z2, 1.0f - q.x * x2 - q.z * z2, q.y * z2 - q.w * x2, 0.0f,  //
             q.x * z2 - q.w * y2, q.y * z2 + q.w * x2, 1.0f - q.x * x2 - q.y * y2, 0.0f,  //
             0.0f, 0.0f, 0.0f, 1.0f);
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    float x = axis.x;
    float y = axis.y;
    float z = axis.z;
    const float squared = x * x + y * y + z * z;
    // An axis that already has unit length skips the square root and the rounding of three
    // divisions.
    if (squared != 1.0f) {
        const float n = static_cast<float>(std::sqrt(static_cast<double>(squared)));
        // Guards the division: an axis no longer than 1e-6 is used as it stands.
        if (n > kFloatSmall) {
            x /= n;
            y /= n;
            z /= n;
        }
    }
    const float c = Cos(angle);
    const float s = Sin(angle);
    const float t = 1.0f - c;
    // The angle is in radians and turns counterclockwise seen from the tip of the axis. For the z
    // axis t * x * x drops out, and the rows reduce to those of createRotationZ.
    dst->set(t * x * x + c, t * x * y - s * z, t * x * z + s * y, 0.0f,  //
             t * x * y + s * z, t * y * y + c, t * y * z - s * x, 0.0f,  //
             t * x * z - s * y, t * y * z + s * x, t * z * z + c, 0.0f,  //
             0.0f, 0.0f, 0.0f, 1.0f);
}

void Mat4::createRotationX(float angle, Mat4* dst) {
    dst->setIdentity();
    const float c = Cos(angle);
    const float s = Sin(angle);
    dst->m[5] = c;
    // m[6] and m[9] mirror each other across the diagonal; their signs turn y towards z for a
    // positive angle.
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}

void Mat4::createRotationY(float angle, Mat4* dst) {
    dst->setIdentity();
    const float c = Cos(angle);
    const float s = Sin(angle);
    dst->m[0] = c;
    // The signs are the reverse of those in the x and z versions, because a positive turn about y
    // takes z towards x.
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}

void Mat4::createRotationZ(float angle, Mat4* dst) {
    dst->setIdentity();
    const float c = Cos(angle);
    const float s = Sin(angle);
    dst->m[0] = c;
    // A positive angle turns x towards y: at a quarter turn (1,0,0) becomes (0,1,0).
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}

void Mat4::createTranslation(const Vec3& t, Mat4* dst) { createTranslation(t.x, t.y, t.z, dst); }

void Mat4::createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst) {
    dst->setIdentity();
    dst->m[12] = xTranslation;
    dst->m[13] = yTranslation;
    dst->m[14] = zTranslation;
}

bool Mat4::isIdentity() const { return std::memcmp(m, kIdentityValues, sizeof(m)) == 0; }

void Mat4::setIdentity() { std::memcpy(m, kIdentityValues, sizeof(m)); }

void Mat4::setZero() { std::memset(m, 0, sizeof(m)); }

void Mat4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
    // Reorders the row by row arguments into columns. They arrive by value, so a caller may pass
    // elements of this same matrix.
    const float columns[16] = {m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44};
    std::memcpy(m, columns, sizeof(m));
}

// columnMajor must supply sixteen floats and must not overlap m, as memcpy requires.
void Mat4::set(const float* columnMajor) { std::memcpy(m, columnMajor, sizeof(m)); }

// The scalar goes onto all sixteen elements, the bottom row included, so an affine matrix does not
// stay affine for a non-zero scalar.
void Mat4::add(float scalar) { kernels::addMatrix(m, scalar, m); }
void Mat4::add(float scalar, Mat4* dst) const { kernels::addMatrix(m, scalar, dst->m); }
void Mat4::add(const Mat4& mat) { kernels::addMatrix(m, mat.m, m); }
void Mat4::add(const Mat4& m1, const Mat4& m2, Mat4* dst) { kernels::addMatrix(m1.m, m2.m, dst->m); }
void Mat4::subtract(const Mat4& mat) { kernels::subtractMatrix(m, mat.m, m); }
void Mat4::subtract(const Mat4& m1, const Mat4& m2, Mat4* dst) { kernels::subtractMatrix(m1.m, m2.m, dst->m); }
// Scales m[15] and the translation too; use scale() to resize what the matrix transforms.
void Mat4::multiply(float scalar) { kernels::multiplyMatrix(m, scalar, m); }
void Mat4::multiply(float scalar, Mat4* dst) const { kernels::multiplyMatrix(m, scalar, dst->m); }
void Mat4::multiply(const Mat4& mat, float scalar, Mat4* dst) { kernels::multiplyMatrix(mat.m, scalar, dst->m); }
void Mat4::multiply(const Mat4& mat) { kernels::multiplyMatrix(m, mat.m, m); }
void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) { kernels::multiplyMatrix(m1.m, m2.m, dst->m); }
void Mat4::negate() { kernels::negateMatrix(m, m); }

Mat4 Mat4::getNegated() const {
    Mat4 result(*this);
    result.negate();
    return result;
}

void Mat4::transpose() { kernels::transposeMatrix(m, m); }

Mat4 Mat4::getTransposed() const {
    Mat4 result(*this);
    result.transpose();
    return result;
}

float Mat4::determinant() const { return Minors(m).determinant(); }

// Divides the adjugate by the determinant. For a scale of 2 on three axes, the first adjugate
// element is 2 * 2 = 4 and the determinant is 8, which gives 0.5.
bool Mat4::inverse() {
    const Minors k(m);
    const float det = k.determinant();
    // The limit also keeps the reciprocal in range: 1 / 2e-37 is 5e36, which a float can hold.
    if (std::fabs(det) <= kMathTolerance) {
        return false;
    }
    // Built completely before m is written, since its entries read m as well as the minors.
    const float adjugate[16] = {
        m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3,     -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3,
        m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3,  -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3,
        -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1,    m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1,
        -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1, m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1,
        m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0,     -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0,
        m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0,  -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0,
        -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0,    m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0,
        -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0, m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0,
    };
    kernels::multiplyMatrix(adjugate, 1.0f / det, m);
    return true;
}

Mat4 Mat4::getInversed() const {
    Mat4 result(*this);
    // The success flag is dropped here. A caller that has to tell a singular matrix apart should
    // call inverse() itself.
    result.inverse();
    return result;
}

// Assumes the matrix is a translation times a rotation times a scale; shear has no place in the
// three outputs. Outputs are filled in the order translation, scale, rotation, so a false result
// can still leave the first two written.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    if (translation != nullptr) {
        *translation = Vec3(m[12], m[13], m[14]);
    }
    if (scale == nullptr && rotation == nullptr) {
        return true;
    }
    Vec3 xaxis(m[0], m[1], m[2]);
    Vec3 yaxis(m[4], m[5], m[6]);
    Vec3 zaxis(m[8], m[9], m[10]);
    // With column vectors the scale factors are the lengths of the first three columns.
    const float scaleX = xaxis.length();
    const float scaleY = yaxis.length();
    float scaleZ = zaxis.length();
    // A negative determinant means a mirrored frame, which no quaternion can express, so the flip
    // is put on z. A scale of (-2, 1, 1) comes back as (2, 1, -1) with a half turn about y, which
    // multiplies out to the same matrix.
    if (determinant() < 0.0f) {
        scaleZ = -scaleZ;
    }
    if (scale != nullptr) {
        *scale = Vec3(scaleX, scaleY, scaleZ);
    }
    if (rotation == nullptr) {
        return true;
    }
    // The columns are about to be divided by these lengths. scaleZ may be negative by now, hence
    // its absolute value. rotation is left unwritten on failure.
    if (scaleX < kMathTolerance || scaleY < kMathTolerance || std::fabs(scaleZ) < kMathTolerance) {
        return false;
    }
    xaxis = xaxis / scaleX;
    yaxis = yaxis / scaleY;
    zaxis = zaxis / scaleZ;
    // For a rotation this sum is four times w squared. The identity gives 4, so s is 0.25 and w is
    // 0.25 / 0.25 = 1.
    const float trace = xaxis.x + yaxis.y + zaxis.z + 1.0f;
    auto inverseRoot = [](float value) { return 0.5f / static_cast<float>(std::sqrt(static_cast<double>(value))); };
    // With w near 0 the division by it would lose precision. The remaining branches then start
    // from the component whose diagonal element is largest and derive the others from it.
    if (trace > kFloatSmall) {
        const float s = inverseRoot(trace);
        *rotation = Quaternion((yaxis.z - zaxis.y) * s, (zaxis.x - xaxis.z) * s, (xaxis.y - yaxis.x) * s, 0.25f / s);
    } else if (xaxis.x > yaxis.y && xaxis.x > zaxis.z) {
        const float s = inverseRoot(1.0f + xaxis.x - yaxis.y - zaxis.z);
        *rotation = Quaternion(0.25f / s, (yaxis.x + xaxis.y) * s, (zaxis.x + xaxis.z) * s, (yaxis.z - zaxis.y) * s);
    } else if (yaxis.y > zaxis.z) {
        const float s = inverseRoot(1.0f + yaxis.y - xaxis.x - zaxis.z);
        *rotation = Quaternion((yaxis.x + xaxis.y) * s, 0.25f / s, (zaxis.y + yaxis.z) * s, (zaxis.x - xaxis.z) * s);
    } else {
        const float s = inverseRoot(1.0f + zaxis.z - xaxis.x - yaxis.y);
        *rotation = Quaternion((zaxis.x + xaxis.z) * s, (zaxis.y + yaxis.z) * s, 0.25f / s, (xaxis.y - yaxis.x) * s);
    }
    return true;
}

// Passing no rotation returns before the length check, so a scale of zero is still reported.
void Mat4::getScale(Vec3* scale) const { decompose(scale, nullptr, nullptr); }
bool Mat4::getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }
void Mat4::getTranslation(Vec3* translation) const { decompose(nullptr, nullptr, translation); }
// The direction getters read a column as it is, so a scaled matrix gives vectors of other than
// unit length. Forward is minus the third column, matching a view along negative z.
void Mat4::getUpVector(Vec3* dst) const { *dst = Vec3(m[4], m[5], m[6]); }
void Mat4::getDownVector(Vec3* dst) const { *dst = Vec3(-m[4], -m[5], -m[6]); }
void Mat4::getLeftVector(Vec3* dst) const { *dst = Vec3(-m[0], -m[1], -m[2]); }
void Mat4::getRightVector(Vec3* dst) const { *dst = Vec3(m[0], m[1], m[2]); }
void Mat4::getForwardVector(Vec3* dst) const { *dst = Vec3(-m[8], -m[9], -m[10]); }
void Mat4::getBackVector(Vec3* dst) const { *dst = Vec3(m[8], m[9], m[10]); }

void Mat4::rotate(const Quaternion& q) { rotate(q, this); }

void Mat4::rotate(const Quaternion& q, Mat4* dst) const {
    Mat4 r;
    createRotation(q, &r);
    // The elementary matrix stands on the right, so a vector is rotated first and then goes
    // through the old matrix. dst may be this.
    multiply(*this, r, dst);
}

void Mat4::rotate(const Vec3& axis, float angle) { rotate(axis, angle, this); }

void Mat4::rotate(const Vec3& axis, float angle, Mat4* dst) const {
    Mat4 r;
    createRotation(axis, angle, &r);
    multiply(*this, r, dst);
}

void Mat4::rotateX(float angle) { rotateX(angle, this); }

void Mat4::rotateX(float angle, Mat4* dst) const {
    Mat4 r;
    createRotationX(angle, &r);
    multiply(*this, r, dst);
}

void Mat4::rotateY(float angle) { rotateY(angle, this); }

void Mat4::rotateY(float angle, Mat4* dst) const {
    Mat4 r;
    createRotationY(angle, &r);
    multiply(*this, r, dst);
}

void Mat4::rotateZ(float angle) { rotateZ(angle, this); }

void Mat4::rotateZ(float angle, Mat4* dst) const {
    Mat4 r;
    createRotationZ(angle, &r);
    multiply(*this, r, dst);
}

void Mat4::scale(float value) { scale(value, value, value, this); }
void Mat4::scale(float value, Mat4* dst) const { scale(value, value, value, dst); }
void Mat4::scale(float xScale, float yScale, float zScale) { scale(xScale, yScale, zScale, this); }

void Mat4::scale(float xScale, float yScale, float zScale, Mat4* dst) const {
    Mat4 s;
    createScale(xScale, yScale, zScale, &s);
    multiply(*this, s, dst);
}

void Mat4::scale(const Vec3& s) { scale(s.x, s.y, s.z, this); }
void Mat4::scale(const Vec3& s, Mat4* dst) const { scale(s.x, s.y, s.z, dst); }
void Mat4::translate(float x, float y, float z) { translate(x, y, z, this); }

// Later calls act on the vector earlier. translate(10,0,0) followed by scale(2) sends x = 1 to 2 +
// 10 = 12; the opposite order sends it to (1 + 10) * 2 = 22.
void Mat4::translate(float x, float y, float z, Mat4* dst) const {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(*this, t, dst);
}

void Mat4::translate(const Vec3& t) { translate(t.x, t.y, t.z, this); }
void Mat4::translate(const Vec3& t, Mat4* dst) const { translate(t.x, t.y, t.z, dst); }

// The resulting w is not computed and no division takes place, so a perspective matrix needs the
// Vec4 form. x, y and z are copies, which lets dst be the vector they came from.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    float out[3];
    kernels::transformVec4(m, x, y, z, w, out);
    *dst = Vec3(out[0], out[1], out[2]);
}

void Mat4::transformVector(const Vec4& vector, Vec4* dst) const {
    // Copied to arrays on the way in and out, so dst may point at vector itself.
    const float in[4] = {vector.x, vector.y, vector.z, vector.w};
    float out[4];
    kernels::transformVec4(m, in, out);
    *dst = Vec4(out[0], out[1], out[2], out[3]);
}

Mat4 Mat4::operator+(const Mat4& mat) const {
    Mat4 result;
    add(*this, mat, &result);
    return result;
}

Mat4& Mat4::operator+=(const Mat4& mat) {
    add(mat);
    return *this;
}

Mat4 Mat4::operator-(const Mat4& mat) const {
    Mat4 result;
    subtract(*this, mat, &result);
    return result;
}

Mat4& Mat4::operator-=(const Mat4& mat) {
    subtract(mat);
    return *this;
}

Mat4 Mat4::operator*(const Mat4& mat) const {
    Mat4 result;
    multiply(*this, mat, &result);
    return result;
}

Mat4& Mat4::operator*=(const Mat4& mat) {
    multiply(mat);
    return *this;
}

// Compares bytes, not numbers: 0 and -0 count as different, so a negated ZERO is not equal to
// ZERO.
bool Mat4::operator==(const Mat4& mat) const { return std::memcmp(m, mat.m, sizeof(m)) == 0; }

}  // namespace mirel2d
