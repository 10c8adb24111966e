#include "engine/mirel2d/mirel/math/sin_cos_batch.h"

#include <emmintrin.h>

#include <cmath>

namespace mirel2d {
namespace {

// pi/2 in two parts: the first has 33 bits, so k * part is exact for |k| < 2^20 and x - k * part is
// exact within the limit; the second carries the next 53 bits.
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506506192e-11;
// Adding 1.5 * 2^52 rounds to the nearest integer and leaves it in the low bits.
constexpr double kRoundShift = 6755399441055744.0;

// Taylor terms on |r| <= pi/4, the first left out below 2^-40 of the result: with one term fewer the
// sine rounds some results away from the nearest float.
constexpr double kSin3 = -1.0 / 6;
constexpr double kSin5 = 1.0 / 120;
constexpr double kSin7 = -1.0 / 5040;
constexpr double kSin9 = 1.0 / 362880;
constexpr double kSin11 = -1.0 / 39916800;
constexpr double kSin13 = 1.0 / 6227020800;
constexpr double kCos2 = -1.0 / 2;
constexpr double kCos4 = 1.0 / 24;
constexpr double kCos6 = -1.0 / 720;
constexpr double kCos8 = 1.0 / 40320;
constexpr double kCos10 = -1.0 / 3628800;
constexpr double kCos12 = 1.0 / 479001600;

inline __m128d mulAdd(__m128d a, __m128d b, double c) { return _mm_add_pd(_mm_mul_pd(a, b), _mm_set1_pd(c)); }

// Two angles: the sine and cosine of their reduced parts, and the quadrants in the low 32 bits of each
// half of *quadrant.
[[gnu::always_inline]] inline void evaluate(__m128d x, __m128d& sine, __m128d& cosine, __m128i& quadrant) {
    const __m128d shifted = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(kTwoOverPi)), _mm_set1_pd(kRoundShift));
    quadrant = _mm_castpd_si128(shifted);
    const __m128d k = _mm_sub_pd(shifted, _mm_set1_pd(kRoundShift));
    __m128d r = _mm_sub_pd(x, _mm_mul_pd(k, _mm_set1_pd(kHalfPi1)));
    r = _mm_sub_pd(r, _mm_mul_pd(k, _mm_set1_pd(kHalfPi2)));
    // Estrin's scheme: the groups of four are short of independent work, so the chain's length, not
    // the count of operations, sets the time.
    const __m128d r2 = _mm_mul_pd(r, r);
    const __m128d r4 = _mm_mul_pd(r2, r2);
    const __m128d r8 = _mm_mul_pd(r4, r4);
    const __m128d s35 = mulAdd(r2, _mm_set1_pd(kSin5), kSin3);
    const __m128d s79 = mulAdd(r2, _mm_set1_pd(kSin9), kSin7);
    const __m128d s1113 = mulAdd(r2, _mm_set1_pd(kSin13), kSin11);
    const __m128d s = _mm_add_pd(_mm_add_pd(s35, _mm_mul_pd(r4, s79)), _mm_mul_pd(r8, s1113));
    // r (1 + r^2 (...)) keeps the sign of zero, where r + r^3 (...) would not.
    sine = _mm_mul_pd(r, mulAdd(s, r2, 1.0));
    const __m128d c24 = mulAdd(r2, _mm_set1_pd(kCos4), kCos2);
    const __m128d c68 = mulAdd(r2, _mm_set1_pd(kCos8), kCos6);
    const __m128d c1012 = mulAdd(r2, _mm_set1_pd(kCos12), kCos10);
    const __m128d c = _mm_add_pd(_mm_add_pd(c24, _mm_mul_pd(r4, c68)), _mm_mul_pd(r8, c1012));
    cosine = mulAdd(c, r2, 1.0);
}

inline __m128 joinHalves(__m128d low, __m128d high) { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); }

// Four angles from any address to any addresses; lanes out of range are redone with sincosf.
[[gnu::always_inline]] inline void sinCos4(const float* angles, float* sines, float* cosines) {
    const __m128 x = _mm_loadu_ps(angles);
    __m128d sineLow, cosineLow, sineHigh, cosineHigh;
    __m128i quadrantLow, quadrantHigh;
    evaluate(_mm_cvtps_pd(x), sineLow, cosineLow, quadrantLow);
    evaluate(_mm_cvtps_pd(_mm_movehl_ps(x, x)), sineHigh, cosineHigh, quadrantHigh);
    const __m128 s = joinHalves(sineLow, sineHigh);
    const __m128 c = joinHalves(cosineLow, cosineHigh);
    // The low 32 bits of the four doubles: lanes 0 and 2 of each half.
    const __m128i quadrant = _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(quadrantLow), _mm_castsi128_ps(quadrantHigh), _MM_SHUFFLE(2, 0, 2, 0)));
    // Odd quadrants swap sine and cosine; the sine is negated in quadrants 2 and 3, the cosine in 1 and 2.
    const __m128 swap =
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(quadrant, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
    const __m128 sineSign = _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(quadrant, _mm_set1_epi32(2)), 30));
    const __m128 cosineSign = _mm_castsi128_ps(
        _mm_slli_epi32(_mm_and_si128(_mm_add_epi32(quadrant, _mm_set1_epi32(1)), _mm_set1_epi32(2)), 30));
    const __m128 sine = _mm_or_ps(_mm_and_ps(swap, c), _mm_andnot_ps(swap, s));
    const __m128 cosine = _mm_or_ps(_mm_and_ps(swap, s), _mm_andnot_ps(swap, c));
    _mm_storeu_ps(sines, _mm_xor_ps(sine, sineSign));
    _mm_storeu_ps(cosines, _mm_xor_ps(cosine, cosineSign));
    // NaN fails the comparison, as do infinities and angles past the limit.
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
    const int inRange = _mm_movemask_ps(_mm_cmple_ps(magnitude, _mm_set1_ps(kSinCosBatchLimit)));
    if (inRange != 0xF) {
        for (int lane = 0; lane < 4; ++lane) {
            if ((inRange & (1 << lane)) == 0) {
                ::sincosf(angles[lane], &sines[lane], &cosines[lane]);
            }
        }
    }
}

}  // namespace

void sinCosBatch(const float* angles, int count, float* sines, float* cosines) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        sinCos4(angles + i, sines + i, cosines + i);
    }
    if (i < count) {
        float x[4] = {0, 0, 0, 0};
        float s[4];
        float c[4];
        const int left = count - i;
        for (int j = 0; j < left; ++j) {
            x[j] = angles[i + j];
        }
        sinCos4(x, s, c);
        for (int j = 0; j < left; ++j) {
            sines[i + j] = s[j];
            cosines[i + j] = c[j];
        }
    }
}

}  // namespace mirel2d
