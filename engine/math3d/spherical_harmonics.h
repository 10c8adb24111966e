#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// The nine real spherical-harmonic basis values (bands 0 to 2, Condon-Shortley signs) of a unit
// direction, each times the probe lighting's factor 2.956793, in the order l = 1 (m −1, 0, 1), l = 0,
// l = 2 (m −2 to 2).
void EvaluateSH9(const _Vector3<float>& direction, float out[9]);

// The nine coefficients, against the basis above, of an ambient cube (+x, −x, +y, −y, +z, −z): the
// lighting n.x² of the +x or −x value by the sign of n.x, and so on, summed over the three axes.
void ProjectAmbientCubeSH9(const float cube[6], float out[9]);

// The dominant light of three channels' coefficients: its direction from the linear coefficients summed
// over the channels (straight up when they cancel), its colour the coefficients projected on that
// direction over the basis' squared length there, and the ambient left beside it.
void DominantLightFromSH9(const float coefficients[3][9], _Vector3<float>& direction, _Vector3<float>& colour,
                          _Vector3<float>& ambient);

}  // namespace zubo::math3d
