#pragma once

namespace mirel2d::kernels {

// The kernels every matrix operation runs through; arrays are 16 column-major floats. A
// destination may be one of the sources.
void addMatrix(const float* m, float scalar, float* dst);
void addMatrix(const float* m1, const float* m2, float* dst);
void subtractMatrix(const float* m1, const float* m2, float* dst);
void multiplyMatrix(const float* m, float scalar, float* dst);
void multiplyMatrix(const float* m1, const float* m2, float* dst);
void negateMatrix(const float* m, float* dst);
void transposeMatrix(const float* m, float* dst);
// out[r] = m[r] x + m[4 + r] y + m[8 + r] z + m[12 + r] w; the 3-vector form writes three.
void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
void transformVec4(const float* m, const float* v, float* dst);
void crossVec3(const float* v1, const float* v2, float* dst);

}  // namespace mirel2d::kernels
