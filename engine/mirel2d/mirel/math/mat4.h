/*
 * Declares the matrix type used for transforms and projections, with short inline forms that
 * forward to a few out-of-line methods. Static functions write a result through dst, plain methods
 * change the object, and const methods with a dst leave the object alone unless dst points to it.
 * Points go through transformVector with w = 1 and are moved by the translation; directions go
 * through it with w = 0 and are not. Chained calls build up on the right, so the last one added
 * reaches the vector first.
 */
#pragma once

#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/math/vec4.h"

namespace mirel2d {

// Pointers and references are all that is used here, so this declaration is enough; code that
// creates a quaternion must include quaternion.h.
class Quaternion;

// A 4x4 matrix, column-major: element (row r, column c) is m[c * 4 + r], the translation is
// m[12], m[13], m[14], and a vector is a column multiplied on the right. Every operation runs
// through the kernels of mat4_kernels.h.
class Mat4 {
public:
    // Public, and written directly by the create functions. The element order matters to code that
    // indexes it: m[1] is row 1 of column 0, not row 0 of column 1.
    float m[16];

    // The identity.
    Mat4();
    // Given row by row, stored transposed.
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
         float m33, float m34, float m41, float m42, float m43, float m44);
    // Sixteen floats in column-major order.
    explicit Mat4(const float* columnMajor);

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;

    // Produces a view matrix, from world space to camera space, with the camera looking along
    // negative z. eye and target must differ.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                             float upY, float upZ, Mat4* dst);
    // Logs and leaves dst untouched for a field of view whose half is a multiple of half pi.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst);
    // Near and far are distances along negative z, and the box maps to -1..1 on each axis.
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                            Mat4* dst);
    // If object and camera are within about 0.001 of each other, dst holds just the translation.
    static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                                Mat4* dst);
    // cameraForwardVector matters only when object and camera nearly coincide; it then supplies
    // the facing direction.
    static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                                const Vec3& cameraForwardVector, Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
    // quat should have unit length; it is not normalised on the way.
    static void createRotation(const Quaternion& quat, Mat4* dst);
    // The angle is in radians, unlike the degrees of createPerspective. The axis may have other
    // than unit length and is normalised when longer than 1e-6.
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);

    // Byte-exact.
    bool isIdentity() const;
    void setIdentity();
    void setZero();
    // Arguments run along the rows, as a matrix is written on paper, whereas the pointer form
    // below takes columns.
    void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
             float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    void set(const float* columnMajor);

    void add(float scalar);
    void add(float scalar, Mat4* dst) const;
    void add(const Mat4& mat);
    static void add(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void subtract(const Mat4& mat);
    static void subtract(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void multiply(float scalar);
    void multiply(float scalar, Mat4* dst) const;
    static void multiply(const Mat4& mat, float scalar, Mat4* dst);
    // this = this x mat.
    void multiply(const Mat4& mat);
    // dst may be m1 or m2.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void negate();
    Mat4 getNegated() const;
    void transpose();
    Mat4 getTransposed() const;

    float determinant() const;
    // False, the matrix unchanged, when the determinant is within 2e-37 of 0.
    bool inverse();
    // A singular matrix comes back unchanged.
    Mat4 getInversed() const;
    // Any of the three may be null.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    void getScale(Vec3* scale) const;
    // False, with rotation unwritten, when a column of the upper 3x3 has almost no length. A
    // mirrored matrix gives the rotation left after z has been flipped.
    bool getRotation(Quaternion* rotation) const;
    void getTranslation(Vec3* translation) const;
    // This and the five getters after it return matrix columns or their negatives, not normalised.
    void getUpVector(Vec3* dst) const;
    void getDownVector(Vec3* dst) const;
    void getLeftVector(Vec3* dst) const;
    void getRightVector(Vec3* dst) const;
    void getForwardVector(Vec3* dst) const;
    void getBackVector(Vec3* dst) const;

    // Each post-multiplies: this = this x elementary.
    void rotate(const Quaternion& q);
    void rotate(const Quaternion& q, Mat4* dst) const;
    void rotate(const Vec3& axis, float angle);
    void rotate(const Vec3& axis, float angle, Mat4* dst) const;
    void rotateX(float angle);
    void rotateX(float angle, Mat4* dst) const;
    void rotateY(float angle);
    void rotateY(float angle, Mat4* dst) const;
    void rotateZ(float angle);
    void rotateZ(float angle, Mat4* dst) const;
    void scale(float value);
    void scale(float value, Mat4* dst) const;
    void scale(float xScale, float yScale, float zScale);
    void scale(float xScale, float yScale, float zScale, Mat4* dst) const;
    void scale(const Vec3& s);
    void scale(const Vec3& s, Mat4* dst) const;
    void translate(float x, float y, float z);
    void translate(float x, float y, float z, Mat4* dst) const;
    void translate(const Vec3& t);
    void translate(const Vec3& t, Mat4* dst) const;

    // w = 1.
    void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
    // The w of the result is dropped without a division, which is exact for affine matrices but
    // not for a perspective one.
    void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
    // w = 0.
    void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }
    // Ignores the translation: with m[12] = 5, (1,2,3) still comes out as (1,2,3) if the rest is
    // the identity.
    void transformVector(const Vec3& vector, Vec3* dst) const {
        transformVector(vector.x, vector.y, vector.z, 0.0f, dst);
    }
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    // Reading and writing the same object is fine, because the const form copies the input before
    // it stores the result.
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;

    Mat4 operator+(const Mat4& mat) const;
    Mat4& operator+=(const Mat4& mat);
    Mat4 operator-(const Mat4& mat) const;
    Mat4& operator-=(const Mat4& mat);
    Mat4 operator-() const { return getNegated(); }
    Mat4 operator*(const Mat4& mat) const;
    Mat4& operator*=(const Mat4& mat);
    bool operator==(const Mat4& mat) const;
    // Inherits the byte comparison, so matrices that differ in the sign of a zero are unequal.
    bool operator!=(const Mat4& mat) const { return !(*this == mat); }
};

// Treats v as a direction with w = 0, so the translation has no effect. Use transformPoint for
// positions.
inline Vec3 operator*(const Mat4& m, const Vec3& v) {
    Vec3 x;
    m.transformVector(v, &x);
    return x;
}

// Uses the w of v itself, so 1 applies the translation and 0 leaves it out.
inline Vec4 operator*(const Mat4& m, const Vec4& v) {
    Vec4 x;
    m.transformVector(v, &x);
    return x;
}

}  // namespace mirel2d
