#pragma once

#include <cstdint>

namespace zubo::game {

// The battle simulation's seeded generator: one process-wide seed shared by every battlefield, so
// that peers simulating the same battle draw the same sequence. Main (script) thread only.
void InitRandomSeed(int32_t seed);
int32_t RandomSeed();
// Advances the seed and answers seed / 233280 in single precision: [0, 1) for seeds below 230883,
// negative once the seed's arithmetic wraps (the sequence keeps those values).
float Random();
// Random() mapped to (-65536, 65536).
int32_t RandomSigned();

}  // namespace zubo::game
