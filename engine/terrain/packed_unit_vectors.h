#pragma once

#include <cstdint>

namespace zubo::terrain {

// Unit vectors of the chunk files, a 16-bit word a component: c maps to (c * 0.5 + 0.5) * 65535 rounded.
uint16_t PackUnitComponent(float c);
// The vector the three words stand for, normalised.
void UnpackUnitVector(const uint16_t packed[3], float out[3]);

// Water flow vectors hold components of magnitude up to 2, unnormalised.
uint16_t PackFlowComponent(float c);
float UnpackFlowComponent(uint16_t packed);

}  // namespace zubo::terrain
