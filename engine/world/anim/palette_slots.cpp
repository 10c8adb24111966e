/*
 * Packs four matrices into four palette slots of eight floats: a unit quaternion, the translation
 * and a uniform scale. With SSE2 all four go through the same steps at once, one matrix per lane,
 * and every branch is computed and then picked by mask. Otherwise the matrices are converted one
 * at a time by MatrixToPaletteSlot.
 */
#include "engine/world/anim/palette_slots.h"

#include "engine/world/anim/animation_component.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zubo::world {

#if defined(__SSE2__)

namespace {

// Each lane runs the one-slot operations in their order; IEEE division and square root round every
// lane alone, and choosing a branch's result per lane leaves the bits of the branch taken.
__m128 Select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

}  // namespace

void FourPaletteSlots(const Matrix* const (&matrices)[4], float* const (&slots)[4]) {
    // e[r][c] holds element (r, c) of the four matrices, one per lane. The loops are unrolled in every
    // build: rolled, as -O2 leaves them, the lanes go through the stack between steps.
    __m128 e[4][4];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            e[r][k] = _mm_loadu_ps(matrices[k]->m[r]);
        }
        _MM_TRANSPOSE4_PS(e[r][0], e[r][1], e[r][2], e[r][3]);
    }
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    // The scale is the length of the first row alone, so the other rows are taken to have the same
    // one.
    const __m128 scale = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(e[0][0], e[0][0]), _mm_mul_ps(e[0][1], e[0][1])),
                                                _mm_mul_ps(e[0][2], e[0][2])));
    // False for a scale of zero, infinity or NaN. Such lanes still run through the divisions
    // below, and their results are replaced by the identity rotation at the end.
    const __m128 rotated = _mm_and_ps(_mm_cmpgt_ps(scale, zero), _mm_cmplt_ps(scale, _mm_set1_ps(__builtin_inff())));
    __m128 u[3][3];
#pragma GCC unroll 3
    for (int r = 0; r < 3; ++r) {
#pragma GCC unroll 3
        for (int c = 0; c < 3; ++c) {
            u[r][c] = _mm_div_ps(e[r][c], scale);
        }
    }
    const __m128 trace = _mm_add_ps(_mm_add_ps(u[0][0], u[1][1]), u[2][2]);
    // The masks exclude one another, and a lane in none of them uses the third diagonal element.
    // Choosing by the trace or the largest diagonal element keeps the divisor s away from zero for
    // a rotation.
    const __m128 case0 = _mm_cmpgt_ps(trace, zero);
    const __m128 case1 =
        _mm_andnot_ps(case0, _mm_and_ps(_mm_cmpgt_ps(u[0][0], u[1][1]), _mm_cmpgt_ps(u[0][0], u[2][2])));
    const __m128 case2 = _mm_andnot_ps(_mm_or_ps(case0, case1), _mm_cmpgt_ps(u[1][1], u[2][2]));
    const __m128 radicand =
        Select(case0, _mm_add_ps(trace, one),
               Select(case1, _mm_sub_ps(_mm_sub_ps(_mm_add_ps(one, u[0][0]), u[1][1]), u[2][2]),
                      Select(case2, _mm_sub_ps(_mm_sub_ps(_mm_add_ps(one, u[1][1]), u[0][0]), u[2][2]),
                             _mm_sub_ps(_mm_sub_ps(_mm_add_ps(one, u[2][2]), u[0][0]), u[1][1]))));
    // s is four times the component the case solves for, so quarter is that component. The
    // identity has trace 3, radicand 4 and s 4, giving (0,0,0,1). A half turn about x has diagonal
    // (1,-1,-1), takes case1 and gives (1,0,0,0).
    const __m128 s = _mm_mul_ps(_mm_sqrt_ps(radicand), _mm_set1_ps(2.0f));
    const __m128 quarter = _mm_mul_ps(s, _mm_set1_ps(0.25f));
    const __m128 a = _mm_sub_ps(u[1][2], u[2][1]);
    const __m128 b = _mm_sub_ps(u[2][0], u[0][2]);
    const __m128 c = _mm_sub_ps(u[0][1], u[1][0]);
    const __m128 d = _mm_add_ps(u[0][1], u[1][0]);
    const __m128 f = _mm_add_ps(u[0][2], u[2][0]);
    const __m128 g = _mm_add_ps(u[1][2], u[2][1]);
    __m128 q[4] = {
        Select(case0, _mm_div_ps(a, s), Select(case1, quarter, Select(case2, _mm_div_ps(d, s), _mm_div_ps(f, s)))),
        Select(case0, _mm_div_ps(b, s), Select(case1, _mm_div_ps(d, s), Select(case2, quarter, _mm_div_ps(g, s)))),
        Select(case0, _mm_div_ps(c, s), Select(case1, _mm_div_ps(f, s), Select(case2, _mm_div_ps(g, s), quarter))),
        Select(case0, quarter, Select(case1, _mm_div_ps(a, s), Select(case2, _mm_div_ps(b, s), _mm_div_ps(c, s)))),
    };
    const __m128 length = _mm_sqrt_ps(
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(q[0], q[0]), _mm_mul_ps(q[1], q[1])), _mm_mul_ps(q[2], q[2])),
                   _mm_mul_ps(q[3], q[3])));
    // A quaternion of length zero is kept as it is instead of being divided by zero.
    const __m128 normalised = _mm_cmpneq_ps(length, zero);
    const __m128 identity[4] = {zero, zero, zero, one};
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        q[k] = Select(rotated, Select(normalised, _mm_div_ps(q[k], length), q[k]), identity[k]);
    }
    // The mask turns a NaN scale into 0, while an infinite one passes through unchanged.
    __m128 tail[4] = {e[3][0], e[3][1], e[3][2], _mm_and_ps(scale, _mm_cmpgt_ps(scale, zero))};
    // Until here each vector holds one component of four results; the transposes make each hold
    // half a slot, ready to store.
    _MM_TRANSPOSE4_PS(q[0], q[1], q[2], q[3]);
    _MM_TRANSPOSE4_PS(tail[0], tail[1], tail[2], tail[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        // Unaligned stores, so a slot needs room for eight floats but no 16-byte alignment.
        _mm_storeu_ps(slots[k], q[k]);
        _mm_storeu_ps(slots[k] + 4, tail[k]);
    }
}

#else

// Without SSE2 the slots are filled in order, each from the matrix of the same index.
void FourPaletteSlots(const Matrix* const (&matrices)[4], float* const (&slots)[4]) {
    for (int k = 0; k < 4; ++k) {
        AnimationComponent::MatrixToPaletteSlot(*matrices[k], slots[k]);
    }
}

#endif

}  // namespace zubo::world
