/*
 * Does the element arithmetic for the matrix and vector types on bare float arrays. Functions
 * whose output elements depend on several inputs collect the result in a local array and copy it
 * at the end, so source and destination may be the same array. The element by element loops need
 * no such copy.
 */
#include "engine/mirel2d/mirel/math/mat4_kernels.h"

#include <cstring>

namespace mirel2d::kernels {

void addMatrix(const float* m, float scalar, float* dst) {
    // Element i depends on element i alone, so writing over the source is harmless.
    for (int i = 0; i < 16; ++i) {
        dst[i] = m[i] + scalar;
    }
}

void addMatrix(const float* m1, const float* m2, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = m1[i] + m2[i];
    }
}

void subtractMatrix(const float* m1, const float* m2, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = m1[i] - m2[i];
    }
}

void multiplyMatrix(const float* m, float scalar, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = m[i] * scalar;
    }
}

void multiplyMatrix(const float* m1, const float* m2, float* dst) {
    // Formed aside, so that dst may be either source.
    float product[16];
    // Column c of the product is m1 applied to column c of m2, so the product acts on a vector
    // with m2 first.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            product[c * 4 + r] =
                m1[r] * m2[c * 4] + m1[4 + r] * m2[c * 4 + 1] + m1[8 + r] * m2[c * 4 + 2] + m1[12 + r] * m2[c * 4 + 3];
        }
    }
    std::memcpy(dst, product, sizeof(product));
}

void negateMatrix(const float* m, float* dst) {
    for (int i = 0; i < 16; ++i) {
        dst[i] = -m[i];
    }
}

void transposeMatrix(const float* m, float* dst) {
    // Writing straight into dst would overwrite elements not yet read when it equals m.
    float transposed[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            transposed[r * 4 + c] = m[c * 4 + r];
        }
    }
    std::memcpy(dst, transposed, sizeof(transposed));
}

// Leaves dst[3] alone, so a three-float destination is large enough.
void transformVec4(const float* m, float x, float y, float z, float w, float* dst) {
    const float out[3] = {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
                          m[2] * x + m[6] * y + m[10] * z + m[14] * w};
    std::memcpy(dst, out, sizeof(out));
}

void transformVec4(const float* m, const float* v, float* dst) {
    float out[4];
    for (int r = 0; r < 4; ++r) {
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    }
    std::memcpy(dst, out, sizeof(out));
}

// Right-handed: (1,0,0) and (0,1,0) give (0,0,1), and swapping the inputs flips the sign.
void crossVec3(const float* v1, const float* v2, float* dst) {
    const float out[3] = {v1[1] * v2[2] - v1[2] * v2[1], v1[2] * v2[0] - v1[0] * v2[2], v1[0] * v2[1] - v1[1] * v2[0]};
    std::memcpy(dst, out, sizeof(out));
}

}  // namespace mirel2d::kernels
