#include "engine/battle/portable_trig.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace zubo::game {
namespace {

#include "battle_trig_constants.inc"

// An unevaluated sum hi + lo of two doubles, |lo| at most half an ulp of hi after Normalized().
struct DoubleDouble {
    double hi;
    double lo;
};

DoubleDouble TwoSum(double a, double b) {
    const double sum = a + b;
    const double bVirtual = sum - a;
    const double aVirtual = sum - bVirtual;
    return {sum, (a - aVirtual) + (b - bVirtual)};
}

// Dekker's exact product; the operands must stay below about 2^995.
DoubleDouble TwoProduct(double a, double b) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double ca = kSplitter * a;
    const double aHi = ca - (ca - a);
    const double aLo = a - aHi;
    const double cb = kSplitter * b;
    const double bHi = cb - (cb - b);
    const double bLo = b - bHi;
    const double product = a * b;
    return {product, ((aHi * bHi - product) + aHi * bLo + aLo * bHi) + aLo * bLo};
}

template <size_t N>
double Horner(const double (&coefficients)[N], double z, size_t count = N) {
    double sum = coefficients[count - 1];
    for (size_t i = count - 1; i-- > 0;) {
        sum = coefficients[i] + z * sum;
    }
    return sum;
}

// sin(hi + lo) for |hi + lo| up to about pi/4.
double SinKernel(DoubleDouble r) {
    const double z = r.hi * r.hi;
    const double tail = r.hi * (z * Horner(kSineTaylor, z)) + r.lo * (1.0 - 0.5 * z);
    return r.hi + tail;
}

// cos(hi + lo) for |hi + lo| up to about pi/4: 1 - z/2 is formed exactly before the small terms.
double CosKernel(DoubleDouble r) {
    const DoubleDouble z = TwoProduct(r.hi, r.hi);
    const DoubleDouble head = TwoSum(1.0, -0.5 * z.hi);
    const double tail = head.lo - 0.5 * z.lo + z.hi * z.hi * Horner(kCosineTaylor, z.hi) - r.hi * r.lo;
    return head.hi + tail;
}

// x - n * pi/2 with n the nearest integer to x * 2/pi, and n mod 4.
struct Reduced {
    DoubleDouble r;
    int quadrant;
};

// Below this n stays under 2^20 and the reduction is accurate.
constexpr double kAccurateReductionLimit = 1.6e6;

Reduced ReduceQuarterTurns(double x) {
    if (std::fabs(x) > kAccurateReductionLimit) {
        // Whole turns of the double nearest 2pi: exact, so deterministic, though not sin's own period.
        x = std::fmod(x, 2.0 * kPiHi);
    }
    const double n = std::floor(x * kTwoOverPi + 0.5);
    // n * piece1 and n * piece2 are exact below 2^20, and x - n * piece1 loses nothing then.
    const double first = x - n * kHalfPiPiece1;
    const DoubleDouble second = TwoSum(first, -(n * kHalfPiPiece2));
    const DoubleDouble third = TwoSum(second.hi, -(n * kHalfPiPiece3));
    const DoubleDouble r = TwoSum(third.hi, third.lo + second.lo);
    double quadrant = std::fmod(n, 4.0);
    if (quadrant < 0.0) {
        quadrant += 4.0;
    }
    return {r, static_cast<int>(quadrant)};
}

// (hi + lo) of a constant minus an angle, as an unevaluated sum.
DoubleDouble Subtract(double constantHi, double constantLo, DoubleDouble angle) {
    const DoubleDouble head = TwoSum(constantHi, -angle.hi);
    return {head.hi, head.lo + (constantLo - angle.lo)};
}

// atan(num / den) for 0 < num <= den, both well inside the exponent range.
DoubleDouble ArcTangentOfRatio(double num, double den) {
    const double r = num / den;
    if (r < 0.25) {
        // The quotient's own rounding error, recovered exactly enough: num - r*den is exact.
        const DoubleDouble p = TwoProduct(r, den);
        const double rLo = ((num - p.hi) - p.lo) / den;
        const double z = r * r;
        return {r, rLo + r * (z * Horner(kArcTangentTaylor, z))};
    }
    // atan(r) = atan(c) + atan((num - c den) / (den + c num)) with c = k/64 nearest to r.
    const double k = std::floor(r * 64.0 + 0.5);
    const double c = k / 64.0;
    const DoubleDouble p = TwoProduct(c, den);
    const double t = ((num - p.hi) - p.lo) / (den + c * num);
    const double z = t * t;
    const double* entry = kArcTangentTable[static_cast<int>(k) - kArcTangentTableFirst];
    return {entry[0], entry[1] + (t + t * (z * Horner(kArcTangentTaylor, z, 5)))};
}

// sin(x + quarterTurns * pi/2): cos is sine a quarter turn on.
double SineQuarterTurnsOn(double x, int quarterTurns) {
    if (!(std::fabs(x) <= std::numeric_limits<double>::max())) {
        return x - x;
    }
    const Reduced reduced = ReduceQuarterTurns(x);
    switch ((reduced.quadrant + quarterTurns) & 3) {
        case 0:
            return SinKernel(reduced.r);
        case 1:
            return CosKernel(reduced.r);
        case 2:
            return -SinKernel(reduced.r);
        default:
            return -CosKernel(reduced.r);
    }
}

}  // namespace

double PortableSin(double x) { return SineQuarterTurnsOn(x, 0); }

double PortableCos(double x) { return SineQuarterTurnsOn(x, 1); }

double PortableAtan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool yNegative = std::signbit(y);
    const bool xNegative = std::signbit(x);
    DoubleDouble angle;
    if (ay == 0.0) {
        angle = {xNegative ? kPiHi : 0.0, xNegative ? kPiLo : 0.0};
    } else if (std::isinf(ax) && std::isinf(ay)) {
        const DoubleDouble quarterPi{kHalfPiHi / 2.0, kHalfPiLo / 2.0};
        angle = xNegative ? Subtract(kPiHi, kPiLo, quarterPi) : quarterPi;
    } else if (std::isinf(ay) || ax == 0.0) {
        angle = {kHalfPiHi, kHalfPiLo};
    } else if (std::isinf(ax)) {
        angle = {xNegative ? kPiHi : 0.0, xNegative ? kPiLo : 0.0};
    } else {
        // Scale both by one power of two so that the exact products cannot overflow or lose bits.
        const int exponent = std::ilogb(std::max(ax, ay));
        const double big = std::ldexp(std::max(ax, ay), -exponent);
        const double small = std::ldexp(std::min(ax, ay), -exponent);
        if (small == 0.0) {
            // The ratio lies below the smallest double: the angle is 0 or pi/2 to the last bit.
            angle = {0.0, 0.0};
        } else {
            angle = ArcTangentOfRatio(small, big);
        }
        if (ay > ax) {
            angle = Subtract(kHalfPiHi, kHalfPiLo, angle);
        }
        if (xNegative) {
            angle = Subtract(kPiHi, kPiLo, angle);
        }
    }
    const double result = angle.hi + angle.lo;
    return yNegative ? -result : result;
}

}  // namespace zubo::game
