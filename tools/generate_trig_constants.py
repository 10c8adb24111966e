#!/usr/bin/env python3
"""Writes the constants of the battle simulation's own sine, cosine and arc tangent as a C++ include.

Every value is computed here in exact rational or 90-digit decimal arithmetic and rounded once to
the nearest double, so the include is the same on every machine:
- pi and pi/2 as a double plus the double nearest to the rest;
- pi/2 cut into three pieces of 33 significant bits, so that n times a piece is exact for n < 2^20;
- the Taylor coefficients of sine and cosine (1/n!) and of the arc tangent ((-1)^k / (2k + 1));
- the arc tangents of k/64 for k = 16 .. 64, each as a double plus the double nearest to the rest.
"""
import decimal
import fractions
import sys

decimal.getcontext().prec = 90
D = decimal.Decimal


def pi_decimal():
    # Machin's formula: pi = 16 atan(1/5) - 4 atan(1/239).
    return 16 * atan_small(D(1) / 5) - 4 * atan_small(D(1) / 239)


def atan_small(x):
    total, power, k = D(0), x, 0
    limit = D(10) ** -88
    while abs(power) > limit:
        total += power / (2 * k + 1) * (1 if k % 2 == 0 else -1)
        power *= x * x
        k += 1
    return total


def atan_decimal(x):
    # Two halvings bring x <= 1 below 0.2, where the series converges quickly.
    for _ in range(2):
        x = x / (1 + (1 + x * x).sqrt())
    return 4 * atan_small(x)


def nearest_double(value):
    return float(fractions.Fraction(value))


def rest(value, head):
    return nearest_double(D(value) - D(fractions.Fraction(head).numerator) / D(fractions.Fraction(head).denominator))


def cut(value, bits):
    """The leading `bits` significant bits of a positive value, as an exactly representable double."""
    frac = fractions.Fraction(value)
    exponent = 0
    while frac >= 2:
        frac /= 2
        exponent += 1
    while frac < 1:
        frac *= 2
        exponent -= 1
    scaled = int(frac * 2 ** (bits - 1))
    return float(fractions.Fraction(scaled, 2 ** (bits - 1)) * fractions.Fraction(2) ** exponent)


def exact(d):
    f = fractions.Fraction(d)
    return D(f.numerator) / D(f.denominator)


def literal(value):
    return float(value).hex()


def main(out_path):
    pi = pi_decimal()
    half_pi = pi / 2
    lines = ["// Made by tools/generate_trig_constants.py; do not edit.", ""]

    def pair(name, value):
        head = nearest_double(value)
        lines.append(f"constexpr double k{name}Hi = {literal(head)};")
        lines.append(f"constexpr double k{name}Lo = {literal(nearest_double(value - exact(head)))};")

    pair("Pi", pi)
    pair("HalfPi", half_pi)
    remaining = half_pi
    for index in range(1, 4):
        piece = cut(remaining, 33) if index < 3 else nearest_double(remaining)
        lines.append(f"constexpr double kHalfPiPiece{index} = {literal(piece)};")
        remaining -= exact(piece)
    lines.append(f"constexpr double kTwoOverPi = {literal(nearest_double(2 / pi))};")

    factorial = fractions.Fraction(1)
    sine, cosine = [], []
    for n in range(1, 22):
        factorial *= n
        sign = -1 if (n // 2) % 2 == 1 else 1
        if n % 2 == 1 and n > 1:
            sine.append(literal(float(sign / factorial)))
        if n % 2 == 0 and n > 2:
            cosine.append(literal(float(sign / factorial)))
    lines.append("// x^3/3!, x^5/5!, ...: signed coefficients after the leading term.")
    lines.append(f"constexpr double kSineTaylor[] = {{{', '.join(sine)}}};")
    lines.append("// x^4/4!, x^6/6!, ...: signed coefficients after 1 - x^2/2.")
    lines.append(f"constexpr double kCosineTaylor[] = {{{', '.join(cosine)}}};")
    arctangent = [literal(float(fractions.Fraction((-1) ** k, 2 * k + 1))) for k in range(1, 17)]
    lines.append("// x^3/3, x^5/5, ...: signed coefficients after the leading term.")
    lines.append(f"constexpr double kArcTangentTaylor[] = {{{', '.join(arctangent)}}};")

    lines.append("constexpr int kArcTangentTableFirst = 16;  // the table runs over k/64, k = 16 .. 64")
    lines.append("constexpr double kArcTangentTable[][2] = {")
    for k in range(16, 65):
        value = atan_decimal(D(k) / 64)
        head = nearest_double(value)
        lines.append(f"    {{{literal(head)}, {literal(nearest_double(value - exact(head)))}}},")
    lines.append("};")
    with open(out_path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
