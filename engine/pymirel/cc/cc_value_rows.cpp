// The value types' rows: vectors, matrices, quaternions, sizes and rectangles. Each works on the
// value held in its own object; a few Vec2 formulas are the bindings' own.
#include <Python.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Mat4;
using mirel2d::Quaternion;
using mirel2d::Rect;
using mirel2d::Size;
using mirel2d::Vec2;
using mirel2d::Vec3;
using mirel2d::Vec4;
using python::bind::DeclaredOverload;

// The form that takes a float array: scripts have none, so it always declines.
PyObject* FloatArrayForm(PyObject*, PyObject*, bool* handled) {
    *handled = false;
    // No Python exception is set on this path, so the null result means "not this form" only
    // together with handled being false. Setting handled to true here would turn the null into the
    // answer of the whole call.
    return nullptr;
}

// Stands in for a set(other) form, which the tables of declarations below do not list. The free
// function takes the object as a non-const reference first, so the binding can use it as if it
// were a member, and the object held by the script changes in place.
template <typename T>
void CopyFrom(T& self, const T& other) {
    // Plain assignment copies the components as a whole, so passing the object to itself leaves it
    // as it was.
    self = other;
}

// Squared distance, without a root, which is enough for comparing distances. From (4, 6) to (1, 2)
// the difference is (3, 4) and the answer 25. The sign of the difference does not matter, since it
// is squared.
float DistanceSq(Vec2& self, const Vec2& other) { return (self - other).lengthSquared(); }
// The same difference as DistanceSq with the root taken: (4, 6) to (1, 2) gives 5.
float Distance(Vec2& self, const Vec2& other) { return (self - other).length(); }
// Works on the two floats directly. The squares are summed before the root, so components beyond
// about 1.8e19 overflow a float square to infinity although the length itself would fit.
float Length(Vec2& self) { return std::sqrt(self.x * self.x + self.y * self.y); }
// The dot product of a vector with itself is x * x + y * y, so (3, 4) gives 25, the square of what
// Length answers.
float LengthSq(Vec2& self) { return self.dot(self); }
// alpha is not limited to 0..1: values outside it run past either end. With self (0, 10), other
// (10, 20) and alpha 0.25 the sum is (0, 7.5) + (2.5, 5) = (2.5, 12.5). Weighting both ends,
// instead of adding a scaled difference, makes alpha 1 land exactly on other for finite values.
Vec2 Lerp(Vec2& self, const Vec2& other, float alpha) { return self * (1.0f - alpha) + other * alpha; }
// Complex multiplication: the angles add up and the lengths multiply. other therefore has to be a
// unit vector for a pure rotation; a longer one also stretches the result. Rotating (1, 2) by (0,
// 1), a quarter turn, gives (1*0 - 2*1, 1*1 + 2*0) = (-2, 1). The answer is a new vector and self
// stays unchanged.
Vec2 Rotated(Vec2& self, const Vec2& other) {
    return Vec2(self.x * other.x - self.y * other.y, self.x * other.y + self.y * other.x);
}
// Multiplies by the conjugate of other, which subtracts its angle and so undoes Rotated: (-2, 1)
// by (0, 1) gives back (1, 2). The lengths still multiply, so a round trip with a non-unit other
// scales the vector by the squared length of other.
Vec2 Unrotated(Vec2& self, const Vec2& other) {
    return Vec2(self.x * other.x + self.y * other.y, self.y * other.x - self.x * other.y);
}
// A quarter turn counter-clockwise where y points up: (3, 1) becomes (-1, 3). The length is kept
// and the dot product with self is 0.
Vec2 Perp(Vec2& self) { return Vec2(-self.y, self.x); }
// The quarter turn the other way, the negative of Perp: (3, 1) becomes (1, -3). Swapping the two
// signs by mistake would flip the side on which a normal lies.
Vec2 RPerp(Vec2& self) { return Vec2(self.y, -self.x); }
// Scales other by the share of self that lies along it. For (3, 4) onto (2, 0) the factor is 6 / 4
// = 1.5 and the answer (3, 0). Dividing by the squared length means other need not be a unit
// vector, but it must not be zero, as that length is the divisor.
Vec2 Project(Vec2& self, const Vec2& other) { return other * (self.dot(other) / other.dot(other)); }
// Limits both axes separately and answers a new vector. Self (5, -3) with low (10, 0) and high (0,
// 10) gives (5, 0): on x the bounds are swapped to 0..10 and 5 stays, on y -3 rises to 0.
Vec2 ClampPoint(Vec2& self, const Vec2& low, const Vec2& high) {
    auto limit = [](float value, float a, float b) {
        // The corners may come in either order, and one axis may be reversed while the other is
        // not, so the check is made per axis. a and b are copies, so the swap does not reach the
        // caller's vectors. Without it a reversed pair would answer one of the bounds for any
        // value.
        if (a > b) {
            std::swap(a, b);
        }
        // Both bounds are included. A NaN value fails both comparisons and so comes out as the
        // upper bound b.
        return value < a ? a : (value < b ? value : b);
    };
    return Vec2(limit(self.x, low.x, high.x), limit(self.y, low.y, high.y));
}
// Radians from -pi to pi, measured from the positive x axis. atan2 takes y first and uses both
// signs to find the quadrant, which a plain y / x would lose: (-1, -1) gives -3/4 pi, not pi / 4.
// It needs no guard for x = 0: (0, 1) gives pi / 2.
float AngleOf(Vec2& self) { return std::atan2(self.y, self.x); }
// Writes into the script's own object and answers nothing, so other holders of that object see the
// new point too.
void SetPoint(Vec2& self, float x, float y) {
    self.x = x;
    self.y = y;
}
// One factor for each axis: (2, 3) by (4, 5) becomes (8, 15). Each line reads just the component
// it multiplies, so passing the vector as its own factors squares both components correctly.
void ScaleBy(Vec2& self, const Vec2& factors) {
    self.x *= factors.x;
    self.y *= factors.y;
}
// The unit vector at an angle in radians, measured as in AngleOf; for angles between -pi and pi
// AngleOf gives the angle back, up to rounding. Its unit length makes it fit as the second operand
// of Rotated and Unrotated.
Vec2 ForAngle(float angle) { return Vec2(std::cos(angle), std::sin(angle)); }

// Exact comparison with no tolerance: -0.0 counts as zero, while a tiny remainder from arithmetic,
// or a NaN, makes it false.
bool QuaternionIsZero(Quaternion& self) { return self.x == 0.0f && self.y == 0.0f && self.z == 0.0f && self.w == 0.0f; }
// Answers by value, so a script that changes the result changes its own copy and the next call
// starts from zeros again. All four components are zero, w included, so this is not a rotation;
// the identity has w = 1.
Quaternion QuaternionZero() { return Quaternion(0, 0, 0, 0); }
// The toolkit's function is declared to answer a const reference to a shared value. Answering by
// value copies it, so that a script changing the result cannot alter the shared identity.
Quaternion QuaternionIdentity() { return Quaternion::identity(); }
// Builds a complete quaternion from the matrix and then assigns it, so self is replaced as a whole
// and nothing of its old value is mixed in.
void SetFromMatrix(Quaternion& self, const Mat4& m) { self = Quaternion(m); }
// The axis and angle go to the constructor in that order and the old value is dropped. This
// two-argument form is told apart from SetFromMatrix and CopyFrom in the set dispatcher by its
// argument count.
void SetFromAxisAngle(Quaternion& self, const Vec3& axis, float angle) { self = Quaternion(axis, angle); }
// The sixteen floats are passed on in the same order to Mat4::set, whose declaration names them
// m11, m12, m13, m14, m21 and so on. So a to d are m11 to m14, and reordering the parameters here
// would silently move matrix elements.
void SetMatrix(Mat4& self, float a, float b, float c, float d, float e, float f, float g, float h, float i, float j,
               float k, float l, float m, float n, float o, float p) {
    self.set(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
}

// The macros below paste the name of this table from the type and the method, as k + Vec2 + _ +
// clamp, so a table and its row must be spelled alike or the row does not compile. The method row
// and the static row of one name share a single table, which is why both forms stand together
// here. The second string is a remark on the form and is often empty.
constexpr DeclaredOverload kVec2_clamp[] = {
    {"void clamp(const Vec2& min, const Vec2& max);", ""},
    {"static void clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst);", ""}};
// The order of the texts is independent of how a call is matched: the dispatcher in the row gets
// function pointers and not these strings. For set it is given the array form first, then the two
// floats, the copy and the two points.
constexpr DeclaredOverload kVec2_set[] = {{"void set(float newX, float newY) { x = newX; y = newY; }", ""},
                                          {"void set(const Vec2& p1, const Vec2& p2) { *this = Vec2(p1, p2); }", ""}};
constexpr DeclaredOverload kVec2_negate[] = {{"void negate() { x = -x; y = -y; }", ""}};
// The two-point constructor gives the difference of the points; its direction does not matter,
// since the components are squared.
constexpr DeclaredOverload kVec2_distanceSquared[] = {
    {"float distanceSquared(const Vec2& v) const { return Vec2(*this, v).lengthSquared(); }", ""}};
// Exact comparison: 0.99999994f on either axis, the float just below 1, already makes it false.
constexpr DeclaredOverload kVec2_isOne[] = {{"bool isOne() const { return x == 1.0f && y == 1.0f; }", ""}};
// These texts describe the uniform factor. The row also takes a vector through ScaleBy, so
// scale(2) doubles both axes while scale((2, 3)) treats them separately.
constexpr DeclaredOverload kVec2_scale[] = {{"void scale(float s) { x *= s; y *= s; }", ""}, {"scale(s);", ""}};
// Positive when v lies counter-clockwise from this vector with y up, negative when clockwise and 0
// when the two are parallel: (1, 0) with (0, 1) gives 1, and in the reverse order -1.
constexpr DeclaredOverload kVec2_cross[] = {
    {"float cross(const Vec2& v) const { return x * v.y - y * v.x; }", "The z of the 3D cross product."}};
constexpr DeclaredOverload kVec2_rotateByAngle[] = {{"Vec2 rotateByAngle(const Vec2& pivot, float angle) const;", ""}};
// The one-argument form changes the vector it is called on. The static form leaves both operands
// alone and delivers the sum through dst, answering nothing itself.
constexpr DeclaredOverload kVec2_add[] = {
    {"void add(const Vec2& v) { x += v.x; y += v.y; }", ""},
    {"static void add(const Vec2& v1, const Vec2& v2, Vec2* dst) { *dst = Vec2(v1.x + v2.x, v1.y + v2.y); }", ""},
    {"add(v);", ""}};
constexpr DeclaredOverload kVec2_fuzzyEquals[] = {{"bool fuzzyEquals(const Vec2& v, float variance) const;", ""}};
// Exact, so a result of arithmetic that is merely close to zero is not zero here; fuzzyEquals
// takes a variance for such cases.
constexpr DeclaredOverload kVec2_isZero[] = {{"bool isZero() const { return x == 0.0f && y == 0.0f; }", ""}};
// The average of each axis: (2, 4) and (6, 10) meet at (4, 7). Halving after the sum means that
// two huge components of the same sign can overflow before the halving.
constexpr DeclaredOverload kVec2_getMidpoint[] = {
    {"Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) * 0.5f, (y + other.y) * 0.5f); }", ""}};
// Answers a new vector, whereas normalize below works in place and answers nothing.
constexpr DeclaredOverload kVec2_getNormalized[] = {{"Vec2 getNormalized() const;", ""}};
constexpr DeclaredOverload kVec2_normalize[] = {{"void normalize();", "A vector shorter than 2e-37 is left as it is."}};
constexpr DeclaredOverload kVec2_lengthSquared[] = {{"float lengthSquared() const { return x * x + y * y; }", ""}};
constexpr DeclaredOverload kVec2_equals[] = {{"bool equals(const Vec2& v) const;", ""}};
constexpr DeclaredOverload kVec2_subtract[] = {
    {"void subtract(const Vec2& v) { x -= v.x; y -= v.y; }", ""},
    {"static void subtract(const Vec2& v1, const Vec2& v2, Vec2* dst) { *dst = Vec2(v1.x - v2.x, v1.y - v2.y); }", ""},
    {"subtract(v);", ""}};
constexpr DeclaredOverload kVec2_distance[] = {
    {"float distance(const Vec2& v) const { return Vec2(*this, v).length(); }", ""}};
// This form turns the vector in place about a point and answers nothing. The row puts Rotated
// beside it under the same name, which takes a single vector and answers a new one, so the number
// of arguments decides whether the object changes.
constexpr DeclaredOverload kVec2_rotate[] = {
    {"void rotate(const Vec2& point, float angle);", "Rotates this about the point."}};
// With an argument the angle is measured from this vector to other. Without one the row falls to
// AngleOf, which measures from the x axis.
constexpr DeclaredOverload kVec2_getAngle[] = {
    {"float getAngle(const Vec2& other) const;", "The signed angle from this vector to other; 0 below float epsilon."}};
constexpr DeclaredOverload kVec2_smooth[] = {
    {"void smooth(const Vec2& target, float elapsedTime, float responseTime);", ""}};
constexpr DeclaredOverload kVec2_length[] = {{"float length() const;", ""}};
// Zero for perpendicular vectors and the squared length for equal ones: (1, 2) with (3, 4) gives 3
// + 8 = 11. The static form just calls the member, so both agree.
constexpr DeclaredOverload kVec2_dot[] = {
    {"float dot(const Vec2& v) const { return x * v.x + y * v.y; }", ""},
    {"static float dot(const Vec2& v1, const Vec2& v2) { return v1.dot(v2); }", ""}};
constexpr DeclaredOverload kVec2_isLineParallel[] = {
    {"static bool isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);", ""}};
constexpr DeclaredOverload kVec2_isLineOverlap[] = {
    {"static bool isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);", ""}};
constexpr DeclaredOverload kVec2_angle[] = {{"static float angle(const Vec2& v1, const Vec2& v2);", ""}};
constexpr DeclaredOverload kVec2_getIntersectPoint[] = {
    {"static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);", ""}};
// s and t are optional outputs. The row supplies two nullptr values for them, which have to stay
// in step with the two trailing parameters of this signature.
constexpr DeclaredOverload kVec2_isLineIntersect[] = {
    {"static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* s = nullptr, "
     "float* t = nullptr);",
     ""}};
// S and E are optional as well and are filled in the row by two nullptr values, like s and t of
// isLineIntersect.
constexpr DeclaredOverload kVec2_isSegmentOverlap[] = {
    {"static bool isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S = nullptr, "
     "Vec2* E = nullptr);",
     "The common part of two overlapping segments, per axis, into S and E."}};
constexpr DeclaredOverload kVec2_isSegmentIntersect[] = {
    {"static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);", ""}};
constexpr DeclaredOverload kVec3_clamp[] = {
    {"void clamp(const Vec3& min, const Vec3& max);", ""},
    {"static void clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst);", ""}};
constexpr DeclaredOverload kVec3_set[] = {
    {"void set(float newX, float newY, float newZ) { *this = Vec3(newX, newY, newZ); }", ""},
    {"void set(const Vec3& p1, const Vec3& p2) { *this = Vec3(p1, p2); }", ""}};
constexpr DeclaredOverload kVec3_negate[] = {{"void negate() { *this = -*this; }", ""}};
constexpr DeclaredOverload kVec3_distanceSquared[] = {
    {"float distanceSquared(const Vec3& v) const { return Vec3(*this, v).lengthSquared(); }", ""}};
constexpr DeclaredOverload kVec3_isOne[] = {{"bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }", ""}};
constexpr DeclaredOverload kVec3_scale[] = {{"void scale(float s) { *this = *this * s; }", ""}};
// The in-place form passes this both as v1 and as dst. The static form therefore has to finish
// reading its operands before it writes dst, or the later components would be computed from
// already changed ones.
constexpr DeclaredOverload kVec3_cross[] = {{"void cross(const Vec3& v) { cross(*this, v, this); }", ""},
                                            {"static void cross(const Vec3& v1, const Vec3& v2, Vec3* dst);", ""}};
constexpr DeclaredOverload kVec3_add[] = {
    {"void add(const Vec3& v) { *this = *this + v; }", ""},
    {"static void add(const Vec3& v1, const Vec3& v2, Vec3* dst) { *dst = v1 + v2; }", ""}};
constexpr DeclaredOverload kVec3_isZero[] = {
    {"bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }", ""}};
constexpr DeclaredOverload kVec3_getNormalized[] = {{"Vec3 getNormalized() const;", ""}};
constexpr DeclaredOverload kVec3_normalize[] = {{"void normalize();", "A vector shorter than 2e-37 is left as it is."}};
// Built on dot, so (1, 2, 2) gives 1 + 4 + 4 = 9 and the length is 3.
constexpr DeclaredOverload kVec3_lengthSquared[] = {{"float lengthSquared() const { return dot(*this); }", ""}};
constexpr DeclaredOverload kVec3_subtract[] = {
    {"void subtract(const Vec3& v) { *this = *this - v; }", ""},
    {"static void subtract(const Vec3& v1, const Vec3& v2, Vec3* dst) { *dst = v1 - v2; }", ""}};
// Unlike Vec2, which has getDistance and getLength as further names answered by the bindings, Vec3
// has this toolkit form alone.
constexpr DeclaredOverload kVec3_distance[] = {
    {"float distance(const Vec3& v) const { return Vec3(*this, v).length(); }", ""}};
constexpr DeclaredOverload kVec3_smooth[] = {
    {"void smooth(const Vec3& target, float elapsedTime, float responseTime);", ""}};
constexpr DeclaredOverload kVec3_length[] = {{"float length() const;", ""}};
constexpr DeclaredOverload kVec3_dot[] = {
    {"float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }", ""},
    {"static float dot(const Vec3& v1, const Vec3& v2) { return v1.dot(v2); }", ""}};
constexpr DeclaredOverload kVec3_angle[] = {{"static float angle(const Vec3& v1, const Vec3& v2);", ""}};
constexpr DeclaredOverload kVec3_fromColor[] = {{"static Vec3 fromColor(uint32_t color);", ""}};
constexpr DeclaredOverload kVec4_clamp[] = {
    {"void clamp(const Vec4& min, const Vec4& max);", ""},
    {"static void clamp(const Vec4& v, const Vec4& min, const Vec4& max, Vec4* dst);", ""}};
constexpr DeclaredOverload kVec4_set[] = {
    {"void set(float newX, float newY, float newZ, float newW) { *this = Vec4(newX, newY, newZ, newW); }", ""},
    {"void set(const Vec4& p1, const Vec4& p2) { *this = Vec4(p1, p2); }", ""}};
constexpr DeclaredOverload kVec4_negate[] = {{"void negate() { *this = -*this; }", ""}};
constexpr DeclaredOverload kVec4_distanceSquared[] = {
    {"float distanceSquared(const Vec4& v) const { return Vec4(*this, v).lengthSquared(); }", ""}};
constexpr DeclaredOverload kVec4_isOne[] = {
    {"bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f && w == 1.0f; }", ""}};
// All four components are multiplied, w included, so a point held with w = 1 no longer has w = 1
// after scale(2).
constexpr DeclaredOverload kVec4_scale[] = {{"void scale(float s) { *this = *this * s; }", ""}};
constexpr DeclaredOverload kVec4_add[] = {
    {"void add(const Vec4& v) { *this = *this + v; }", ""},
    {"static void add(const Vec4& v1, const Vec4& v2, Vec4* dst) { *dst = v1 + v2; }", ""}};
constexpr DeclaredOverload kVec4_isZero[] = {
    {"bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }", ""}};
constexpr DeclaredOverload kVec4_getNormalized[] = {{"Vec4 getNormalized() const;", ""}};
constexpr DeclaredOverload kVec4_normalize[] = {{"void normalize();", "A vector shorter than 2e-37 is left as it is."}};
// dot covers w too, so a vector (0, 0, 0, 1) has length 1 and not 0.
constexpr DeclaredOverload kVec4_lengthSquared[] = {{"float lengthSquared() const { return dot(*this); }", ""}};
constexpr DeclaredOverload kVec4_subtract[] = {
    {"void subtract(const Vec4& v) { *this = *this - v; }", ""},
    {"static void subtract(const Vec4& v1, const Vec4& v2, Vec4* dst) { *dst = v1 - v2; }", ""}};
constexpr DeclaredOverload kVec4_distance[] = {
    {"float distance(const Vec4& v) const { return Vec4(*this, v).length(); }", ""}};
constexpr DeclaredOverload kVec4_length[] = {{"float length() const;", ""}};
// Four products: (1, 2, 3, 1) with (1, 0, 0, 5) gives 1 + 0 + 0 + 5 = 6. A w meant as a mere
// marker therefore takes part in lengths, distances and angles built on this.
constexpr DeclaredOverload kVec4_dot[] = {
    {"float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }", ""},
    {"static float dot(const Vec4& v1, const Vec4& v2) { return v1.dot(v2); }", ""}};
constexpr DeclaredOverload kVec4_angle[] = {{"static float angle(const Vec4& v1, const Vec4& v2);", ""}};
constexpr DeclaredOverload kVec4_fromColor[] = {{"static Vec4 fromColor(uint32_t color);", ""}};
constexpr DeclaredOverload kMat4_getBackVector[] = {{"void getBackVector(Vec3* dst) const;", ""}};
// The two forms read their numbers in different orders. The sixteen floats are named row by row,
// so the second one is m12, while the pointer form is column-major, where the second element is
// m21. The same sequence given to both would yield transposed matrices.
constexpr DeclaredOverload kMat4_set[] = {
    {"void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, "
     "float m32, float m33, float m34, float m41, float m42, float m43, float m44);",
     ""},
    {"void set(const float* columnMajor);", ""}};
constexpr DeclaredOverload kMat4_getTransposed[] = {{"Mat4 getTransposed() const;", ""}};
constexpr DeclaredOverload kMat4_getDownVector[] = {{"void getDownVector(Vec3* dst) const;", ""}};
constexpr DeclaredOverload kMat4_getRightVector[] = {{"void getRightVector(Vec3* dst) const;", ""}};
constexpr DeclaredOverload kMat4_getTranslation[] = {{"void getTranslation(Vec3* translation) const;", ""}};
// Two results: the quaternion goes through the pointer and the bool is the returned answer, so the
// answer has to be looked at before the quaternion is used.
constexpr DeclaredOverload kMat4_getRotation[] = {{"bool getRotation(Quaternion* rotation) const;", ""}};
constexpr DeclaredOverload kMat4_negate[] = {{"void negate();", ""}};
constexpr DeclaredOverload kMat4_getUpVector[] = {{"void getUpVector(Vec3* dst) const;", ""}};
constexpr DeclaredOverload kMat4_inverse[] = {
    {"bool inverse();", "False, the matrix unchanged, when the determinant is within 2e-37 of 0."}};
// w = 1 makes the translation count: a matrix that only moves by (10, 0, 0) takes the point (1, 2,
// 3) to (11, 2, 3). In the first form the coordinates are passed by value, so the point can be
// overwritten while the result is written.
constexpr DeclaredOverload kMat4_transformPoint[] = {
    {"void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }", ""},
    {"void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); "
     "}",
     ""}};
// Each rotate form about an axis comes as a pair: without dst the matrix itself changes; with dst
// the call is const, the matrix stays and the result goes to dst. The row lists the form with dst
// first.
constexpr DeclaredOverload kMat4_rotateZ[] = {{"void rotateZ(float angle);", ""},
                                              {"void rotateZ(float angle, Mat4* dst) const;", ""}};
constexpr DeclaredOverload kMat4_rotateX[] = {{"void rotateX(float angle);", ""},
                                              {"void rotateX(float angle, Mat4* dst) const;", ""}};
constexpr DeclaredOverload kMat4_rotateY[] = {{"void rotateY(float angle);", ""},
                                              {"void rotateY(float angle, Mat4* dst) const;", ""}};
// A float and a matrix are both single arguments here, so the dispatcher has to tell them apart by
// type and not by count. The static form has its own row, since a row is either a method or a
// static.
constexpr DeclaredOverload kMat4_add[] = {{"void add(float scalar);", ""},
                                          {"void add(float scalar, Mat4* dst) const;", ""},
                                          {"void add(const Mat4& mat);", ""},
                                          {"static void add(const Mat4& m1, const Mat4& m2, Mat4* dst);", ""}};
// Three floats or one Vec3, each with or without dst. The argument counts are 3, 4, 1 and 2, so
// the count alone singles out one form.
constexpr DeclaredOverload kMat4_translate[] = {{"void translate(float x, float y, float z);", ""},
                                                {"void translate(float x, float y, float z, Mat4* dst) const;", ""},
                                                {"void translate(const Vec3& t);", ""},
                                                {"void translate(const Vec3& t, Mat4* dst) const;", ""}};
constexpr DeclaredOverload kMat4_setIdentity[] = {{"void setIdentity();", ""}};
constexpr DeclaredOverload kMat4_determinant[] = {{"float determinant() const;", ""}};
constexpr DeclaredOverload kMat4_getForwardVector[] = {{"void getForwardVector(Vec3* dst) const;", ""}};
constexpr DeclaredOverload kMat4_transpose[] = {{"void transpose();", ""}};
constexpr DeclaredOverload kMat4_rotate[] = {{"void rotate(const Quaternion& q);", ""},
                                             {"void rotate(const Quaternion& q, Mat4* dst) const;", ""},
                                             {"void rotate(const Vec3& axis, float angle);", ""},
                                             {"void rotate(const Vec3& axis, float angle, Mat4* dst) const;", ""}};
// One float scales uniformly, three floats or a Vec3 scale per axis. Here the counts are not
// unique: a float and a Vec3 both come as one argument, or two with dst, so the type decides
// between them.
constexpr DeclaredOverload kMat4_scale[] = {
    {"void scale(float value);", ""},
    {"void scale(float value, Mat4* dst) const;", ""},
    {"void scale(float xScale, float yScale, float zScale);", ""},
    {"void scale(float xScale, float yScale, float zScale, Mat4* dst) const;", ""},
    {"void scale(const Vec3& s);", ""},
    {"void scale(const Vec3& s, Mat4* dst) const;", ""}};
// With w = 0 the translation drops out: a matrix that only moves by (10, 0, 0) leaves the vector
// (1, 2, 3) unchanged, where transformPoint would move it. The in-place Vec4 form passes the same
// object as input and as dst, so the last form must not write dst before it has read all of its
// input.
constexpr DeclaredOverload kMat4_transformVector[] = {
    {"void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }",
     "w = 0."},
    {"void transformVector(const Vec3& vector, Vec3* dst) const { transformVector(vector.x, vector.y, vector.z, 0.0f, "
     "dst); }",
     ""},
    {"void transformVector(float x, float y, float z, float w, Vec3* dst) const;", ""},
    {"void transformVector(Vec4* vector) const { transformVector(*vector, vector); }", ""},
    {"void transformVector(const Vec4& vector, Vec4* dst) const;", ""}};
// The order of the factors matters, as matrix products do not commute: a.multiply(b) leaves a x b
// in a. To get b x a, the static form is called with b first.
constexpr DeclaredOverload kMat4_multiply[] = {
    {"void multiply(float scalar);", ""},
    {"void multiply(float scalar, Mat4* dst) const;", ""},
    {"static void multiply(const Mat4& mat, float scalar, Mat4* dst);", ""},
    {"void multiply(const Mat4& mat);", "this = this x mat."},
    {"static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);", "dst may be m1 or m2."}};
constexpr DeclaredOverload kMat4_getScale[] = {{"void getScale(Vec3* scale) const;", ""}};
constexpr DeclaredOverload kMat4_subtract[] = {
    {"void subtract(const Mat4& mat);", ""}, {"static void subtract(const Mat4& m1, const Mat4& m2, Mat4* dst);", ""}};
constexpr DeclaredOverload kMat4_getNegated[] = {{"Mat4 getNegated() const;", ""}};
constexpr DeclaredOverload kMat4_getLeftVector[] = {{"void getLeftVector(Vec3* dst) const;", ""}};
constexpr DeclaredOverload kMat4_setZero[] = {{"void setZero();", ""}};
constexpr DeclaredOverload kMat4_isIdentity[] = {{"bool isIdentity() const;", ""}};
// One call splits a matrix into three outputs, and the bool is the returned answer. An output
// passed as null is simply not wanted.
constexpr DeclaredOverload kMat4_decompose[] = {
    {"bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;", "Any of the three may be null."}};
// No flag is returned, so the result for a singular matrix looks like that of a matrix that is its
// own inverse. inverse() tells the two apart, since it answers false for the singular one.
constexpr DeclaredOverload kMat4_getInversed[] = {
    {"Mat4 getInversed() const;", "A singular matrix comes back unchanged."}};
// The row lists the form with nine floats and dst before the one with three vectors and dst; with
// ten and four arguments they cannot be confused.
constexpr DeclaredOverload kMat4_createLookAt[] = {
    {"static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);", ""},
    {"static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float "
     "upX, float upY, float upZ, Mat4* dst);",
     ""}};
constexpr DeclaredOverload kMat4_createOrthographic[] = {
    {"static void createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst);", ""}};
constexpr DeclaredOverload kMat4_createRotationX[] = {{"static void createRotationX(float angle, Mat4* dst);", ""}};
constexpr DeclaredOverload kMat4_createRotationZ[] = {{"static void createRotationZ(float angle, Mat4* dst);", ""}};
constexpr DeclaredOverload kMat4_createRotation[] = {
    {"static void createRotation(const Quaternion& quat, Mat4* dst);", ""},
    {"static void createRotation(const Vec3& axis, float angle, Mat4* dst);", ""}};
// The call answers nothing in either case, so a caller who needs to notice the refusal has to
// compare dst with what it held before. A fresh dst would otherwise be used as if it were a
// projection.
constexpr DeclaredOverload kMat4_createPerspective[] = {
    {"static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst);",
     "Logs and leaves dst untouched for a field of view whose half is a multiple of half pi."}};
constexpr DeclaredOverload kMat4_createScale[] = {
    {"static void createScale(const Vec3& scale, Mat4* dst);", ""},
    {"static void createScale(float xScale, float yScale, float zScale, Mat4* dst);", ""}};
constexpr DeclaredOverload kMat4_createTranslation[] = {
    {"static void createTranslation(const Vec3& translation, Mat4* dst);", ""},
    {"static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);", ""}};
constexpr DeclaredOverload kMat4_createRotationY[] = {{"static void createRotationY(float angle, Mat4* dst);", ""}};
// The two forms differ by the camera's forward vector, which makes five arguments with dst instead
// of four.
constexpr DeclaredOverload kMat4_createBillboard[] = {
    {"static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector, "
     "Mat4* dst);",
     ""},
    {"static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector, "
     "const Vec3& cameraForwardVector, Mat4* dst);",
     ""}};
constexpr DeclaredOverload kMat4_createOrthographicOffCenter[] = {
    {"static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float "
     "zFar, Mat4* dst);",
     ""}};
constexpr DeclaredOverload kQuaternion_normalize[] = {{"void normalize();", ""}};
// The answer and the argument have to be used together: the angle has no meaning without the axis
// written through the pointer.
constexpr DeclaredOverload kQuaternion_toAxisAngle[] = {
    {"float toAxisAngle(Vec3* axis) const;", "Answers the angle; the axis goes to axis."}};
constexpr DeclaredOverload kQuaternion_inverse[] = {
    {"bool inverse();", "False, unchanged, when the squared norm is below 1e-6."}};
constexpr DeclaredOverload kQuaternion_getConjugated[] = {{"Quaternion getConjugated() const;", ""}};
// The product does not commute, so this x q and q x this are in general different rotations. The
// static form takes both factors in order and writes to dst.
constexpr DeclaredOverload kQuaternion_multiply[] = {
    {"void multiply(const Quaternion& q);", "this = this x q (the Hamilton product)."},
    {"static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);", ""},
    {"multiply(q);", ""}};
// The text lists the four components. The row also takes a matrix, an axis with an angle, or
// another quaternion through the free functions at the top.
constexpr DeclaredOverload kQuaternion_set[] = {
    {"void set(float newX, float newY, float newZ, float newW) { *this = Quaternion(newX, newY, newZ, newW); }", ""}};
// Exact and tied to w = 1: (0, 0, 0, -1) describes the same rotation, yet it answers false.
constexpr DeclaredOverload kQuaternion_isIdentity[] = {
    {"bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }", ""}};
constexpr DeclaredOverload kQuaternion_conjugate[] = {{"void conjugate();", ""}};
// Relies on the default constructor giving (0, 0, 0, 1). If that changed, isIdentity would be
// false right after this call.
constexpr DeclaredOverload kQuaternion_setIdentity[] = {{"void setIdentity() { *this = Quaternion(); }", ""}};
constexpr DeclaredOverload kQuaternion_getNormalized[] = {{"Quaternion getNormalized() const;", ""}};
constexpr DeclaredOverload kQuaternion_getInversed[] = {{"Quaternion getInversed() const;", ""}};
// The result goes to dst and, being approximate, may stray slightly from unit length; normalize
// restores it where that matters.
constexpr DeclaredOverload kQuaternion_slerp[] = {
    {"static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);",
     "A polynomial approximation of the spherical interpolation."}};
constexpr DeclaredOverload kQuaternion_createFromRotationMatrix[] = {
    {"static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);", ""}};
constexpr DeclaredOverload kQuaternion_lerp[] = {
    {"static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);", ""}};
constexpr DeclaredOverload kQuaternion_createFromAxisAngle[] = {
    {"static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);", ""}};
constexpr DeclaredOverload kQuaternion_squad[] = {
    {"static void squad(const Quaternion& q1, const Quaternion& q2, const Quaternion& s1, const Quaternion& s2, float "
     "t, Quaternion* dst);",
     ""}};
// The declaration answers a reference, while the row binds QuaternionIdentity, which hands out a
// copy.
constexpr DeclaredOverload kQuaternion_identity[] = {{"static const Quaternion& identity();", ""}};
// The tolerance is absolute, so it helps for sizes near 1, while for sizes in the hundreds
// neighbouring floats already lie further apart than it and the test is in effect exact.
constexpr DeclaredOverload kSize_equals[] = {{"bool equals(const Size& other) const;", "Both within float epsilon."}};
constexpr DeclaredOverload kSize_setSize[] = {
    {"void setSize(float newWidth, float newHeight) { width = newWidth; height = newHeight; }", ""}};
// Takes the size as it is, sign included: an origin x of 10 with a width of -4 gives 6, less than
// getMinX. The names min and max hold for sizes that are not negative.
constexpr DeclaredOverload kRect_getMaxX[] = {{"float getMaxX() const { return origin.x + size.width; }", ""}};
constexpr DeclaredOverload kRect_unionWithRect[] = {
    {"Rect unionWithRect(const Rect& rect) const;", "Both normalised first."}};
// Inherits the tolerance of Size::equals for the size part, so two rectangles can be equal without
// having identical floats.
constexpr DeclaredOverload kRect_equals[] = {
    {"bool equals(const Rect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }", ""}};
constexpr DeclaredOverload kRect_getMinY[] = {{"float getMinY() const { return origin.y; }", ""}};
constexpr DeclaredOverload kRect_getMinX[] = {{"float getMinX() const { return origin.x; }", ""}};
// Half the height from the origin: y 10 with height 4 gives 12. Unlike getMinY and getMaxY, this
// stays the centre for a negative height too.
constexpr DeclaredOverload kRect_getMidY[] = {{"float getMidY() const { return origin.y + size.height * 0.5f; }", ""}};
constexpr DeclaredOverload kRect_getMidX[] = {{"float getMidX() const { return origin.x + size.width * 0.5f; }", ""}};
// Answers nothing and changes this rectangle, while unionWithRect leaves it alone and answers a
// new one.
constexpr DeclaredOverload kRect_merge[] = {{"void merge(const Rect& rect);", ""}};
// So one spanning x 0..10 meets one spanning 10..20 at the shared edge, if they also meet in y.
// Code that places tiles side by side must expect neighbours to count as intersecting.
constexpr DeclaredOverload kRect_intersectsRect[] = {
    {"bool intersectsRect(const Rect& rect) const;", "Rectangles that share only an edge intersect."}};
constexpr DeclaredOverload kRect_getMaxY[] = {{"float getMaxY() const { return origin.y + size.height; }", ""}};
// A point on the border shared by two adjacent rectangles is therefore contained in both.
constexpr DeclaredOverload kRect_containsPoint[] = {
    {"bool containsPoint(const Vec2& point) const;", "Edges included."}};
constexpr DeclaredOverload kRect_setRect[] = {
    {"void setRect(float x, float y, float width, float height) { *this = Rect(x, y, width, height); }", ""}};
// From here to the end of the tables stand the methods answered by the free functions at the top
// instead of by toolkit members. A change to one of those formulas affects scripts using these
// names, but not the toolkit's own similar methods, such as distance or length.
constexpr DeclaredOverload kVec2_getDistanceSq[] = {{"float getDistanceSq(const Vec2& other) const;", ""}};
constexpr DeclaredOverload kVec2_getDistance[] = {{"float getDistance(const Vec2& other) const;", ""}};
constexpr DeclaredOverload kVec2_getLength[] = {{"float getLength() const;", ""}};
constexpr DeclaredOverload kVec2_getLengthSq[] = {{"float getLengthSq() const;", ""}};
constexpr DeclaredOverload kVec2_lerp[] = {{"Vec2 lerp(const Vec2& other, float alpha) const;", ""}};
constexpr DeclaredOverload kVec2_unrotate[] = {{"Vec2 unrotate(const Vec2& other) const;", ""}};
constexpr DeclaredOverload kVec2_getPerp[] = {{"Vec2 getPerp() const;", ""}};
constexpr DeclaredOverload kVec2_getRPerp[] = {{"Vec2 getRPerp() const;", ""}};
constexpr DeclaredOverload kVec2_project[] = {{"Vec2 project(const Vec2& other) const;", ""}};
// min and max may be given in either order on each axis, since ClampPoint sorts them.
constexpr DeclaredOverload kVec2_getClampPoint[] = {
    {"Vec2 getClampPoint(const Vec2& min, const Vec2& max) const;", ""}};
constexpr DeclaredOverload kVec2_setPoint[] = {{"void setPoint(float x, float y);", ""}};
constexpr DeclaredOverload kVec2_forAngle[] = {{"static Vec2 forAngle(const float a);", ""}};
constexpr DeclaredOverload kQuaternion_isZero[] = {{"bool isZero() const;", ""}};
constexpr DeclaredOverload kQuaternion_zero[] = {{"static const Quaternion& zero();", ""}};

// Builds one method row: the name as text, a function made by instantiating pymirel_method for
// this name and FN, false for "not static", and the table pasted from type and name. FN is a
// template argument, so an overloaded member has to be narrowed with a static_cast first. Extra
// arguments follow FN as defaults for trailing parameters, and __VA_OPT__ drops the comma when
// there are none.
#define M(T, NAME, FN, ...)                                                                                            \
    Row {                                                                                                              \
#NAME, &pymirel_method < "pymirel_mirel2d_" #T "_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, k##T##_##NAME \
    }
// Like M but with true in the row and "_static" at the end of the function's name, which keeps the
// static clamp distinct from the method clamp. The table name has no such ending, so both rows
// point at the same texts.
#define S(T, NAME, FN, ...)                                                                                       \
    Row {                                                                                                         \
#NAME, &pymirel_method < "pymirel_mirel2d_" #T "_" #NAME "_static", FN __VA_OPT__(, ) __VA_ARGS__>, true, \
            k##T##_##NAME                                                                                         \
    }
// One form of an overloaded method. It yields a bare function pointer and not a row, and belongs
// inside D; all forms in one D carry the same name.
#define O(T, NAME, FN, ...) &pymirel_overload<"pymirel_mirel2d_" #T "_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>
// The static counterpart of O for use inside DS, with the "_static" name. It has no place for
// trailing defaults.
#define OS(T, NAME, FN) &pymirel_overload<"pymirel_mirel2d_" #T "_" #NAME "_static", FN>
// One row for several forms. The pointers from O, and FloatArrayForm where it is used, become
// template arguments in the order written, so moving a form changes the order in which the
// dispatcher gets them. Forms that accept the same arguments would depend on that order.
#define D(T, NAME, ...) \
    Row { #NAME, &pymirel_dispatcher < "pymirel_mirel2d_" #T "_" #NAME, __VA_ARGS__>, false, k##T##_##NAME }
// D for statics: the flag is true and the names end in "_static". Its forms come from OS, so that
// the names agree.
#define DS(T, NAME, ...) \
    Row { #NAME, &pymirel_dispatcher < "pymirel_mirel2d_" #T "_" #NAME "_static", __VA_ARGS__>, true, k##T##_##NAME }

// Vector kinds share their rows: set, clamp, add and subtract, the measures and the statics.
template <typename V>
using Pair = void (V::*)(const V&, const V&);
// Names the member form with one vector argument. add and subtract are overloaded with a static
// form, so &V::add alone is ambiguous; casting to a member pointer picks the method and casting to
// a plain function pointer picks the static.
template <typename V>
using One = void (V::*)(const V&);

// Written out in full instead of through the shared macro below, because Vec2 mixes toolkit
// members with the formulas at the top. clamp, add, subtract and dot appear twice, once as M and
// once as S, over a common table. For scale, rotate and getAngle a dispatcher joins a formula from
// the top with the toolkit's member; in getAngle the member with one argument comes first and
// AngleOf takes the call with none.
const Row kVec2Rows[] = {
    M(Vec2, clamp, static_cast<Pair<Vec2>>(&Vec2::clamp)),
    D(Vec2, set, &FloatArrayForm, O(Vec2, set, static_cast<void (Vec2::*)(float, float)>(&Vec2::set)),
      O(Vec2, set, &CopyFrom<Vec2>), O(Vec2, set, static_cast<Pair<Vec2>>(&Vec2::set))),
    M(Vec2, getDistanceSq, &DistanceSq),
    M(Vec2, negate, &Vec2::negate),
    M(Vec2, distanceSquared, &Vec2::distanceSquared),
    M(Vec2, isOne, &Vec2::isOne),
    D(Vec2, scale, O(Vec2, scale, &ScaleBy), O(Vec2, scale, &Vec2::scale)),
    M(Vec2, getLength, &Length),
    M(Vec2, cross, &Vec2::cross),
    M(Vec2, rotateByAngle, &Vec2::rotateByAngle),
    M(Vec2, add, static_cast<One<Vec2>>(&Vec2::add)),
    M(Vec2, fuzzyEquals, &Vec2::fuzzyEquals),
    M(Vec2, getDistance, &Distance),
    M(Vec2, isZero, &Vec2::isZero),
    M(Vec2, getMidpoint, &Vec2::getMidpoint),
    M(Vec2, getNormalized, &Vec2::getNormalized),
    M(Vec2, normalize, &Vec2::normalize),
    M(Vec2, lengthSquared, &Vec2::lengthSquared),
    M(Vec2, lerp, &Lerp),
    M(Vec2, equals, &Vec2::equals),
    M(Vec2, unrotate, &Unrotated),
    M(Vec2, getLengthSq, &LengthSq),
    M(Vec2, getPerp, &Perp),
    M(Vec2, subtract, static_cast<One<Vec2>>(&Vec2::subtract)),
    M(Vec2, distance, &Vec2::distance),
    D(Vec2, rotate, O(Vec2, rotate, &Rotated), O(Vec2, rotate, &Vec2::rotate)),
    M(Vec2, getClampPoint, &ClampPoint),
    D(Vec2, getAngle, O(Vec2, getAngle, &Vec2::getAngle), O(Vec2, getAngle, &AngleOf)),
    M(Vec2, setPoint, &SetPoint),
    M(Vec2, smooth, &Vec2::smooth),
    M(Vec2, project, &Project),
    M(Vec2, getRPerp, &RPerp),
    M(Vec2, length, &Vec2::length),
    M(Vec2, dot, static_cast<float (Vec2::*)(const Vec2&) const>(&Vec2::dot)),
    S(Vec2, clamp, static_cast<void (*)(const Vec2&, const Vec2&, const Vec2&, Vec2*)>(&Vec2::clamp)),
    S(Vec2, isLineParallel, &Vec2::isLineParallel),
    S(Vec2, isLineOverlap, &Vec2::isLineOverlap),
    S(Vec2, angle, &Vec2::angle),
    S(Vec2, getIntersectPoint, &Vec2::getIntersectPoint),
    S(Vec2, isLineIntersect, &Vec2::isLineIntersect, nullptr, nullptr),
    S(Vec2, isSegmentOverlap, &Vec2::isSegmentOverlap, nullptr, nullptr),
    S(Vec2, forAngle, &ForAngle),
    S(Vec2, isSegmentIntersect, &Vec2::isSegmentIntersect),
    S(Vec2, add, static_cast<void (*)(const Vec2&, const Vec2&, Vec2*)>(&Vec2::add)),
    S(Vec2, subtract, static_cast<void (*)(const Vec2&, const Vec2&, Vec2*)>(&Vec2::subtract)),
    S(Vec2, dot, static_cast<float (*)(const Vec2&, const Vec2&)>(&Vec2::dot)),
};

// The rows common to Vec3 and Vec4. The variable arguments are the parameter types of the
// component form of set, one float per component. M, S, O and D expand where this macro is used,
// so they must still be defined there. A name added here needs a table for both types, kVec3_ and
// kVec4_, or one of them fails to compile. There is no comma at the end, so the place of use
// supplies it.
#define ZUBO_VECTOR_ROWS(V, ...)                                                                                       \
    M(V, clamp, static_cast<Pair<V>>(&V::clamp)),                                                                      \
        D(V, set, &FloatArrayForm, O(V, set, static_cast<void (V::*)(__VA_ARGS__)>(&V::set)), O(V, set, &CopyFrom<V>), \
          O(V, set, static_cast<Pair<V>>(&V::set))),                                                                   \
        M(V, negate, &V::negate), M(V, distanceSquared, &V::distanceSquared), M(V, isOne, &V::isOne),                  \
        M(V, scale, &V::scale), M(V, add, static_cast<One<V>>(&V::add)), M(V, isZero, &V::isZero),                     \
        M(V, getNormalized, &V::getNormalized), M(V, normalize, &V::normalize),                                        \
        M(V, lengthSquared, &V::lengthSquared), M(V, subtract, static_cast<One<V>>(&V::subtract)),                     \
        M(V, distance, &V::distance), M(V, length, &V::length),                                                        \
        M(V, dot, static_cast<float (V::*)(const V&) const>(&V::dot)),                                                 \
        S(V, clamp, static_cast<void (*)(const V&, const V&, const V&, V*)>(&V::clamp)), S(V, angle, &V::angle),       \
        S(V, add, static_cast<void (*)(const V&, const V&, V*)>(&V::add)), S(V, fromColor, &V::fromColor),             \
        S(V, subtract, static_cast<void (*)(const V&, const V&, V*)>(&V::subtract)),                                   \
        S(V, dot, static_cast<float (*)(const V&, const V&)>(&V::dot))

// Three floats pick the component form of set. Only the cross product, as method and as static,
// and smooth are added to the shared rows.
const Row kVec3Rows[] = {
    ZUBO_VECTOR_ROWS(Vec3, float, float, float),
    M(Vec3, cross, static_cast<void (Vec3::*)(const Vec3&)>(&Vec3::cross)),
    M(Vec3, smooth, &Vec3::smooth),
    S(Vec3, cross, static_cast<void (*)(const Vec3&, const Vec3&, Vec3*)>(&Vec3::cross)),
};

// Four floats pick the component form of set; the shared rows are all that Vec4 has.
const Row kVec4Rows[] = {
    ZUBO_VECTOR_ROWS(Vec4, float, float, float, float),
};

#undef ZUBO_VECTOR_ROWS

using MatrixDst = void (Mat4::*)(Vec3*) const;

// Where a form with dst and an in-place form share a name, the casts must match the member
// exactly, const included: the forms with dst are const and the in-place ones are not. set goes
// through SetMatrix and CopyFrom. Methods and statics of one name, as for add, multiply and
// subtract, need separate rows, because D makes method rows and DS static ones. A new overload has
// to be added here as well as to its table, since neither follows from the other.
const Row kMat4Rows[] = {
    M(Mat4, getBackVector, &Mat4::getBackVector),
    D(Mat4, set, &FloatArrayForm, O(Mat4, set, &SetMatrix), O(Mat4, set, &CopyFrom<Mat4>)),
    M(Mat4, getTransposed, &Mat4::getTransposed),
    M(Mat4, getDownVector, &Mat4::getDownVector),
    M(Mat4, getRightVector, &Mat4::getRightVector),
    M(Mat4, getTranslation, &Mat4::getTranslation),
    M(Mat4, getRotation, &Mat4::getRotation),
    M(Mat4, negate, &Mat4::negate),
    M(Mat4, getUpVector, &Mat4::getUpVector),
    M(Mat4, inverse, &Mat4::inverse),
    D(Mat4, transformPoint,
      O(Mat4, transformPoint, static_cast<void (Mat4::*)(const Vec3&, Vec3*) const>(&Mat4::transformPoint)),
      O(Mat4, transformPoint, static_cast<void (Mat4::*)(Vec3*) const>(&Mat4::transformPoint))),
    D(Mat4, rotateZ, O(Mat4, rotateZ, static_cast<void (Mat4::*)(float, Mat4*) const>(&Mat4::rotateZ)),
      O(Mat4, rotateZ, static_cast<void (Mat4::*)(float)>(&Mat4::rotateZ))),
    D(Mat4, rotateX, O(Mat4, rotateX, static_cast<void (Mat4::*)(float, Mat4*) const>(&Mat4::rotateX)),
      O(Mat4, rotateX, static_cast<void (Mat4::*)(float)>(&Mat4::rotateX))),
    D(Mat4, rotateY, O(Mat4, rotateY, static_cast<void (Mat4::*)(float, Mat4*) const>(&Mat4::rotateY)),
      O(Mat4, rotateY, static_cast<void (Mat4::*)(float)>(&Mat4::rotateY))),
    D(Mat4, add, O(Mat4, add, static_cast<void (Mat4::*)(float, Mat4*) const>(&Mat4::add)),
      O(Mat4, add, static_cast<void (Mat4::*)(float)>(&Mat4::add)),
      O(Mat4, add, static_cast<void (Mat4::*)(const Mat4&)>(&Mat4::add))),
    D(Mat4, translate,
      O(Mat4, translate, static_cast<void (Mat4::*)(float, float, float, Mat4*) const>(&Mat4::translate)),
      O(Mat4, translate, static_cast<void (Mat4::*)(float, float, float)>(&Mat4::translate)),
      O(Mat4, translate, static_cast<void (Mat4::*)(const Vec3&)>(&Mat4::translate)),
      O(Mat4, translate, static_cast<void (Mat4::*)(const Vec3&, Mat4*) const>(&Mat4::translate))),
    M(Mat4, setIdentity, &Mat4::setIdentity),
    M(Mat4, determinant, &Mat4::determinant),
    M(Mat4, getForwardVector, &Mat4::getForwardVector),
    M(Mat4, transpose, &Mat4::transpose),
    D(Mat4, rotate, O(Mat4, rotate, static_cast<void (Mat4::*)(const Quaternion&, Mat4*) const>(&Mat4::rotate)),
      O(Mat4, rotate, static_cast<void (Mat4::*)(const Quaternion&)>(&Mat4::rotate)),
      O(Mat4, rotate, static_cast<void (Mat4::*)(const Vec3&, float)>(&Mat4::rotate)),
      O(Mat4, rotate, static_cast<void (Mat4::*)(const Vec3&, float, Mat4*) const>(&Mat4::rotate))),
    D(Mat4, scale, O(Mat4, scale, static_cast<void (Mat4::*)(float, Mat4*) const>(&Mat4::scale)),
      O(Mat4, scale, static_cast<void (Mat4::*)(float)>(&Mat4::scale)),
      O(Mat4, scale, static_cast<void (Mat4::*)(float, float, float)>(&Mat4::scale)),
      O(Mat4, scale, static_cast<void (Mat4::*)(float, float, float, Mat4*) const>(&Mat4::scale)),
      O(Mat4, scale, static_cast<void (Mat4::*)(const Vec3&)>(&Mat4::scale)),
      O(Mat4, scale, static_cast<void (Mat4::*)(const Vec3&, Mat4*) const>(&Mat4::scale))),
    D(Mat4, transformVector,
      O(Mat4, transformVector, static_cast<void (Mat4::*)(const Vec3&, Vec3*) const>(&Mat4::transformVector)),
      O(Mat4, transformVector, static_cast<void (Mat4::*)(Vec3*) const>(&Mat4::transformVector)),
      O(Mat4, transformVector,
        static_cast<void (Mat4::*)(float, float, float, float, Vec3*) const>(&Mat4::transformVector)),
      O(Mat4, transformVector, static_cast<void (Mat4::*)(Vec4*) const>(&Mat4::transformVector)),
      O(Mat4, transformVector, static_cast<void (Mat4::*)(const Vec4&, Vec4*) const>(&Mat4::transformVector))),
    D(Mat4, multiply, O(Mat4, multiply, static_cast<void (Mat4::*)(float, Mat4*) const>(&Mat4::multiply)),
      O(Mat4, multiply, static_cast<void (Mat4::*)(float)>(&Mat4::multiply)),
      O(Mat4, multiply, static_cast<void (Mat4::*)(const Mat4&)>(&Mat4::multiply))),
    M(Mat4, getScale, &Mat4::getScale),
    M(Mat4, subtract, static_cast<void (Mat4::*)(const Mat4&)>(&Mat4::subtract)),
    M(Mat4, getNegated, &Mat4::getNegated),
    M(Mat4, getLeftVector, &Mat4::getLeftVector),
    M(Mat4, setZero, &Mat4::setZero),
    M(Mat4, isIdentity, &Mat4::isIdentity),
    M(Mat4, decompose, &Mat4::decompose),
    M(Mat4, getInversed, &Mat4::getInversed),
    DS(Mat4, createLookAt,
       OS(Mat4, createLookAt,
          static_cast<void (*)(float, float, float, float, float, float, float, float, float, Mat4*)>(
              &Mat4::createLookAt)),
       OS(Mat4, createLookAt,
          static_cast<void (*)(const Vec3&, const Vec3&, const Vec3&, Mat4*)>(&Mat4::createLookAt))),
    S(Mat4, createOrthographic, &Mat4::createOrthographic),
    S(Mat4, createRotationX, &Mat4::createRotationX),
    S(Mat4, createRotationZ, &Mat4::createRotationZ),
    DS(Mat4, createRotation,
       OS(Mat4, createRotation, static_cast<void (*)(const Vec3&, float, Mat4*)>(&Mat4::createRotation)),
       OS(Mat4, createRotation, static_cast<void (*)(const Quaternion&, Mat4*)>(&Mat4::createRotation))),
    S(Mat4, createPerspective, &Mat4::createPerspective),
    DS(Mat4, createScale, OS(Mat4, createScale, static_cast<void (*)(float, float, float, Mat4*)>(&Mat4::createScale)),
       OS(Mat4, createScale, static_cast<void (*)(const Vec3&, Mat4*)>(&Mat4::createScale))),
    S(Mat4, add, static_cast<void (*)(const Mat4&, const Mat4&, Mat4*)>(&Mat4::add)),
    DS(Mat4, createTranslation,
       OS(Mat4, createTranslation, static_cast<void (*)(float, float, float, Mat4*)>(&Mat4::createTranslation)),
       OS(Mat4, createTranslation, static_cast<void (*)(const Vec3&, Mat4*)>(&Mat4::createTranslation))),
    S(Mat4, multiply, static_cast<void (*)(const Mat4&, const Mat4&, Mat4*)>(&Mat4::multiply)),
    S(Mat4, createRotationY, &Mat4::createRotationY),
    DS(Mat4, createBillboard,
       OS(Mat4, createBillboard,
          static_cast<void (*)(const Vec3&, const Vec3&, const Vec3&, const Vec3&, Mat4*)>(&Mat4::createBillboard)),
       OS(Mat4, createBillboard,
          static_cast<void (*)(const Vec3&, const Vec3&, const Vec3&, Mat4*)>(&Mat4::createBillboard))),
    S(Mat4, subtract, static_cast<void (*)(const Mat4&, const Mat4&, Mat4*)>(&Mat4::subtract)),
    S(Mat4, createOrthographicOffCenter, &Mat4::createOrthographicOffCenter),
};

// set has the most forms: the declining array form, four floats, a matrix, an axis with an angle,
// and a copy. The matrix and the copy are both single arguments and are told apart by type. zero
// and identity use the free functions that answer copies, and multiply has a method row and a
// static row over the same table.
const Row kQuaternionRows[] = {
    M(Quaternion, normalize, &Quaternion::normalize),
    M(Quaternion, toAxisAngle, &Quaternion::toAxisAngle),
    M(Quaternion, inverse, &Quaternion::inverse),
    M(Quaternion, getConjugated, &Quaternion::getConjugated),
    M(Quaternion, multiply, static_cast<void (Quaternion::*)(const Quaternion&)>(&Quaternion::multiply)),
    D(Quaternion, set, &FloatArrayForm,
      O(Quaternion, set, static_cast<void (Quaternion::*)(float, float, float, float)>(&Quaternion::set)),
      O(Quaternion, set, &SetFromMatrix), O(Quaternion, set, &SetFromAxisAngle),
      O(Quaternion, set, &CopyFrom<Quaternion>)),
    M(Quaternion, isIdentity, &Quaternion::isIdentity),
    M(Quaternion, conjugate, &Quaternion::conjugate),
    M(Quaternion, isZero, &QuaternionIsZero),
    M(Quaternion, setIdentity, &Quaternion::setIdentity),
    M(Quaternion, getNormalized, &Quaternion::getNormalized),
    M(Quaternion, getInversed, &Quaternion::getInversed),
    S(Quaternion, slerp, &Quaternion::slerp),
    S(Quaternion, createFromRotationMatrix, &Quaternion::createFromRotationMatrix),
    S(Quaternion, lerp, &Quaternion::lerp),
    S(Quaternion, zero, &QuaternionZero),
    S(Quaternion, createFromAxisAngle, &Quaternion::createFromAxisAngle),
    S(Quaternion, multiply,
      static_cast<void (*)(const Quaternion&, const Quaternion&, Quaternion*)>(&Quaternion::multiply)),
    S(Quaternion, squad, &Quaternion::squad),
    S(Quaternion, identity, &QuaternionIdentity),
};

// Neither method is overloaded, so the members are passed without casts; an overload added to the
// toolkit class would make these lines ambiguous.
const Row kSizeRows[] = {
    M(Size, equals, &Size::equals),
    M(Size, setSize, &Size::setSize),
};

// No overloads and no bindings' own formulas: the rows go straight to the toolkit members. merge
// and setRect change the rectangle, the others answer a value.
const Row kRectRows[] = {
    M(Rect, getMaxX, &Rect::getMaxX),
    M(Rect, unionWithRect, &Rect::unionWithRect),
    M(Rect, equals, &Rect::equals),
    M(Rect, getMinY, &Rect::getMinY),
    M(Rect, getMinX, &Rect::getMinX),
    M(Rect, getMidY, &Rect::getMidY),
    M(Rect, getMidX, &Rect::getMidX),
    M(Rect, merge, &Rect::merge),
    M(Rect, intersectsRect, &Rect::intersectsRect),
    M(Rect, getMaxY, &Rect::getMaxY),
    M(Rect, containsPoint, &Rect::containsPoint),
    M(Rect, setRect, &Rect::setRect),
};

#undef M
#undef S
#undef O
#undef OS
#undef D
#undef DS

// Pairs each type's name with its rows, the third field being unused for these types. The name is
// the same word that the rows pass as T. A new value type needs its row array above and an entry
// here, since an array not listed is not reachable from outside this unnamed namespace.
const CcTypeMethods kValues[] = {
    {"Vec2", kVec2Rows, nullptr},
    {"Vec3", kVec3Rows, nullptr},
    {"Vec4", kVec4Rows, nullptr},
    {"Mat4", kMat4Rows, nullptr},
    {"Quaternion", kQuaternionRows, nullptr},
    {"Size", kSizeRows, nullptr},
    {"Rect", kRectRows, nullptr},
};

}  // namespace

// The way out of the unnamed namespace. The span owns nothing; it points at kValues, which lives
// as long as the program, so callers may keep it and must not free it.
std::span<const CcTypeMethods> ValueMethods() { return kValues; }

}  // namespace zubo::pymirel
