#pragma once

namespace zubo::game {

// Sine, cosine and arc tangent in plain double additions and multiplications, so that every
// peer, compiler and optimisation level answers the same bits (a system libm may change between
// versions, and compilers fold or merge its calls). Within one unit in the last place of the
// correctly rounded value for arguments up to 1.6e6; larger ones are first taken modulo the
// double nearest 2pi, which keeps them deterministic and bounded but not accurate. Infinities and NaN give NaN; Atan2
// follows C's special cases.
double PortableSin(double x);
double PortableCos(double x);
double PortableAtan2(double y, double x);

}  // namespace zubo::game
